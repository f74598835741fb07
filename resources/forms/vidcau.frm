# vidcau: detail form of a document type (code table kind "C"), run by the
# master driver with COD = "C" + code. Fields in order: code (shown), name,
# class, VAT register, warehouse number, one number per day, numbering
# span, warehouse type, sign, self-invoice kind. What a class does not admit
# cannot be typed and is written blank (SALVACAUS); FILLER 7-9 are kept.
top      5
left     20
pagehelp ""
size     "7614Tipi di documento"
colours  ""
keys     "=If(!TabEdit(), '', If(Esiste, '-9|Memo_Anag("SalvaCaus()")§-2|Dele_Anag("")', '-9|Memo_Anag("SalvaCaus()")'))"

label 0 1 "Tipo documento      :"
field 0 23
  source  "SubStr(Cod,2,2)"
  when    ".f."
end
label 1 1 "Descrizione         :"
field 1 23
  source  "tabe->descr"
  when    "TabEdit()"
  valid   "!Empty(_VAR)"
  help    "Descrizione del tipo di documento"
end
label 2 1 "Classe documento    :"
field 2 23
  source  "SubStr(tabe->filler,1,1)"
  when    "TabEdit()"
  picture "!"
  valid   "!Empty(_VAR) .and. _VAR $ 'AVCSPIZOQ'"
  help    "A acquisti, V vendite, P prima nota, C carico, S DDT, I articoli, O ordine cliente, Q ordine fornitore, Z"
end
label 3 1 "Registro IVA        :"
field 3 23
  source  "SubStr(tabe->filler,2,1)"
  when    "TabEdit() .and. GetVal(3) $ 'AV'"
  picture "9"
  valid   "!GetVal(3) $ 'AV' .or. _VAR == ' ' .or. IsDigit(_VAR)"
  help    "Numero del registro IVA (solo acquisti e vendite)"
end
label 4 1 "Magazzino           :"
field 4 23
  source  "SubStr(tabe->filler,3,2)"
  when    "TabEdit() .and. !GetVal(3) $ 'PZ'"
  picture "XX"
  valid   "GetVal(3) $ 'PZ' .or. KOB_CtrlMagCau()"
  help    "Numero del magazzino, ? = da chiedere, vuoto = nessuno"
end
label 5 1 "Numero unico giorno :"
field 5 23
  source  "SubStr(tabe->filler,5,1)"
  when    "TabEdit() .and. GetVal(3) == 'P'"
  picture "!"
  valid   "GetVal(3) != 'P' .or. _VAR $ ' SN'"
  help    "Valorizzare a "S" per l'incasso corrispettivi del giorno"
end
label 6 1 "Numerazione         :"
field 6 23
  source  "If(Empty(SubStr(tabe->filler,10,1)), 'A', SubStr(tabe->filler,10,1))"
  when    "TabEdit()"
  picture "!"
  valid   "_VAR == 'A' .or. (_VAR == 'M' .and. GetVal(3) == 'P' .and. GetVal(6) != 'S')"
  help    "A = annuale, M = mensile (solo prima nota non corrispettivi)"
end
label 7 1 "Tipo magazzino      :"
field 7 23
  source  "SubStr(tabe->filler,11,1)"
  when    "TabEdit() .and. !GetVal(3) $ 'PZ'"
  picture "!"
  valid   "GetVal(3) $ 'PZ' .or. _VAR $ ' GDLPR'"
  keys
    "-1#Elenco tipi magazzino|LkpTipMag()"
  end
  help    "G generale, D deposito, L lavorazione, P prezzo da definire, R rifatturazione (F2 = elenco)"
end
label 8 1 "Segno               :"
field 8 23
  source  "SubStr(tabe->filler,12,1)"
  when    "TabEdit() .and. !GetVal(3) $ 'PZ'"
  picture "X"
  valid   "GetVal(3) $ 'PZ' .or. _VAR $ ' -'"
  help    "- = importi col segno opposto (note di credito)"
end
label 9 1 "Tipo autofattura    :"
field 9 23
  source  "SubStr(tabe->filler,13,1)"
  when    "TabEdit() .and. GetVal(3) == 'A'"
  picture "!"
  valid   "GetVal(3) != 'A' .or. _VAR $ ' SNFIEPR'"
  keys
    "-1#Elenco tipi autofattura|LkpAutoFt()"
  end
  help    "Solo acquisti: tipo di autofattura o integrazione (F2 = elenco)"
end
