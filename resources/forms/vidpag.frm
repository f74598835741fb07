# vidpag: detail form of a payment term (code table kind "P"), run by the
# master driver with COD = "P" + code. Fields in order: code (shown), name,
# due-date base, days, instalments, interbank flag, company bank account,
# e-invoice payment method. F10 saves (SALVAPAG): with 0 days no base and no
# instalments are kept; without the interbank flag no bank account.
top      5
left     20
pagehelp ""
size     "7612Modalità di pagamento"
colours  ""
keys     "=If(!TabEdit(), '', If(Esiste, '-9|Memo_Anag("SalvaPag()")§-2|Dele_Anag("")', '-9|Memo_Anag("SalvaPag()")'))"

label 0 1 "Codice              :"
field 0 23
  source  "SubStr(Cod,2,3)"
  when    ".f."
end
label 1 1 "Descrizione         :"
field 1 23
  source  "tabe->descr"
  when    "TabEdit()"
  valid   "!Empty(_VAR)"
  help    "Descrizione della modalità di pagamento"
end
label 2 1 "Decorrenza          :"
field 2 23
  source  "SubStr(tabe->filler,1,1)"
  when    "TabEdit()"
  picture "9"
  valid   "_VAR $ ' 12'"
  help    "1 = data fattura, 2 = fine mese"
end
label 3 1 "Giorni              :"
field 3 23
  source  "Val(SubStr(tabe->filler,2,3))"
  when    "TabEdit()"
  picture "999"
  valid   "_VAR >= 0 .and. _VAR < 366 .and. (_VAR == 0 .or. GetVal(3) $ '12')"
  help    "Giorni dalla decorrenza alla prima scadenza (0 = pagamento immediato)"
end
label 4 1 "Numero rate         :"
field 4 23
  source  "SubStr(tabe->filler,5,1)"
  when    "TabEdit() .and. GetVal(4) > 0"
  picture "9"
  valid   "If(GetVal(4) > 0, _VAR $ '123456789' .and. !Empty(_VAR), _VAR $ ' 0')"
  help    "Numero delle rate, da 1 a 9"
end
label 5 1 "Ri.Ba.              :"
field 5 23
  source  "SubStr(tabe->filler,6,1)"
  when    "TabEdit()"
  picture "!"
  valid   "_VAR $ ' SN'"
  help    "S = pagamento con ricevuta bancaria"
end
label 6 1 "Conto bancario      :"
field 6 23
  source  "SubStr(tabe->filler,7,3)"
  when    "TabEdit() .and. GetVal(6) == 'S'"
  picture "999"
  valid   "GetVal(6) != 'S' .or. KOB_CtrlBanca()"
  keys
    "-1#Elenco conti bancari|LkpIban(.t.)"
  end
  help    "Conto bancario dell'azienda per le ricevute bancarie (F2 = elenco)"
end
label 7 1 "Modalità fatt. el.  :"
field 7 23
  source  "SubStr(tabe->filler,10,4)"
  when    "TabEdit()"
  picture "@! XXXX"
  valid   "KOB_CtrlModPag()"
  keys
    "-1#Elenco modalità|LkpPagFel()"
  end
  help    "Modalità di pagamento della fattura elettronica (F2 = elenco)"
end
