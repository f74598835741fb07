# vidiva: detail form of a VAT code (code table kind "I"), run by the master
# driver with COD = "I" + code. Fields in order: code (shown), name, rate,
# suspension, e-invoice nature, fiscal regime. Codes 50 and above are
# non-taxable treatments: name required, rate 0. F10 saves (SALVALIQ); on
# an existing code F3 deletes unless the year's journal uses it. Shown
# read-only (TABEDIT false) to a user without the right to change codes.
# Each field is loaded from its source, so that a save refused because the
# record changed elsewhere shows the stored values.
top      6
left     20
pagehelp ""
size     "7007Codice IVA"
colours  ""
keys     "=If(!TabEdit(), '', If(Esiste, '-9|Memo_Anag("SalvaLiq()")§-2|Dele_Anag("NoMovAliva()")', '-9|Memo_Anag("SalvaLiq()")'))"

label 0 1 "Codice IVA          :"
field 0 23
  source  "SubStr(Cod,2,3)"
  when    ".f."
end
label 1 1 "Descrizione         :"
field 1 23
  source  "tabe->descr"
  when    "TabEdit()"
  valid   "Val(SubStr(Cod,2,3)) < 50 .or. !Empty(_VAR)"
  help    "Descrizione del codice IVA (obbligatoria per i codici da 50 in su)"
end
label 2 1 "Aliquota %          :"
field 2 23
  source  "Val(SubStr(tabe->filler,1,5))"
  when    "TabEdit() .and. Val(SubStr(Cod,2,3)) < 50"
  picture "99.99"
  valid   "Val(SubStr(Cod,2,3)) >= 50 .or. _VAR > 0"
  help    "Aliquota in percentuale (zero per i codici da 50 in su)"
end
label 3 1 "Sospensione         :"
field 3 23
  source  "SubStr(tabe->filler,6,1)"
  when    "TabEdit()"
  picture "!"
  valid   "_VAR $ ' SN'"
  help    "S = IVA in sospensione, N = no"
end
label 4 1 "Natura (fatt. el.)  :"
field 4 23
  source  "SubStr(tabe->filler,7,5)"
  when    "TabEdit()"
  picture "@! XXXXX"
  valid   "CtrlTabNatura()"
  keys
    "-1#Elenco nature|LkpCecf()"
  end
  help    "Natura dell'operazione per la fattura elettronica (F2 = elenco)"
end
label 5 1 "Regime fiscale      :"
field 5 23
  source  "SubStr(tabe->filler,12,4)"
  when    "TabEdit()"
  picture "@! XXXX"
  valid   "CtrlTabRegFisc()"
  keys
    "-1#Elenco regimi|LkpRegFisc()"
  end
  help    "Regime fiscale per la fattura elettronica (F2 = elenco)"
end
