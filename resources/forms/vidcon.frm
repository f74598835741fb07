# vidcon: detail form of an account of the chart (`pdc`, code of 6 digits),
# run by the master driver with COD = the code. Fields in order: code,
# group's name and ledger's name (shown), name, second name line,
# sub-account flag, standard-chart code, VAT code, IRAP flag, cash-flow
# flag, outside package's code, type and class (shown: the group's pass to
# an account whose own are empty when it is saved). F10 saves
# (KOB_SALVAPDC); on an existing account F3 deletes it when nothing names
# it (KOB_NOREFCONTO); F9 "Personali" the custom fields, called by name.
top      4
left     10
pagehelp ""
size     "9616Conti"
colours  ""
keys     "=If(Esiste, '-9|Memo_Anag("KOB_SalvaPdc(6)")§-2|Dele_Anag("KOB_NoRefConto()")§-8#Personali|GetPers("G"+Cod)', '-9|Memo_Anag("KOB_SalvaPdc(6)")§-8#Personali|GetPers("G"+Cod)')"

label 0 1 "Conto         :"
field 0 17
  source  "Cod"
  when    ".f."
end
label 1 1 "Gruppo        :"
field 1 17
  source  "Left(KOB_NomePdc(Left(Cod,2)),40)"
  when    ".f."
end
label 2 1 "Mastro        :"
field 2 17
  source  "Left(KOB_NomePdc(Left(Cod,4)),40)"
  when    ".f."
end
label 4 1 "Denominazione :"
field 4 17
  source  "pdc->denomi"
  valid   "!Empty(_VAR)"
  help    "Denominazione del conto"
end
field 5 17
  source  "pdc->denom2"
  help    "Seconda riga della denominazione"
end
label 6 1 "Sottoconto    :"
field 6 17
  source  "If(Empty(pdc->sconto), 'N', pdc->sconto)"
  picture "!"
  valid   "!Empty(_VAR) .and. _VAR $ 'SNCFGDT123456789'"
  help    "N nessuno, G C F conto, cliente o fornitore, T codice analitico, 1-9 raggruppamento, S D"
end
label 7 1 "Cod. standard :"
field 7 17
  source  "pdc->codfin"
  picture "XXXXXX"
  valid   "KOB_CtrlPcs()"
  keys
    "-1#Piano standard|LkpPcs()"
    "-21#Ricerca per nome|LkpPcs()"
  end
  help    "Conto del piano dei conti standard dello stesso tipo (F2 = elenco)"
end
label 8 1 "Aliquota Iva  :"
field 8 17
  source  "pdc->aliquo"
  picture "@! XXXXX"
  valid   "Empty(_VAR) .or. Val(_VAR) == 0 .and. Trim(_VAR) == '0' .or. PstPiva()"
  keys
    "-1#Elenco codici IVA|LkpIva()"
  end
  help    "Codice IVA proposto sulle righe del conto (F2 = elenco)"
end
label 9 1 "C/Ec. IRAP    :"
field 9 17
  source  "pdc->birap"
  picture "!"
  valid   "_VAR $ ' SN'"
  help    "S = conto rilevante ai fini IRAP"
end
label 9 30 "Cash-flow :"
field 9 42
  source  "pdc->cflow"
  picture "!"
  valid   "_VAR $ ' SN'"
  help    "S = conto del rendiconto finanziario"
end
label 10 1 "Conto pilota  :"
field 10 17
  source  "Left(pdc->riclas,6)"
  picture "XXXXXX"
  valid   "KOB_CtrlGenya()"
  keys
    "-1#Piano pilota|LkpGenya()"
    "-21#Ricerca per nome|LkpGenya()"
  end
  help    "Conto del piano dei conti esterno (F2 = elenco)"
end
label 12 1 "Tipo          :"
field 12 17
  source  "PdcTipo(If(Empty(pdc->tipo), DbGetValue(Left(Cod,2)+Space(4), 'pdc->tipo'), pdc->tipo))"
  when    ".f."
end
label 13 1 "Cod.rend.fin. :"
field 13 17
  source  "PdcRefin(If(Empty(pdc->refina), DbGetValue(Left(Cod,2)+Space(4), 'pdc->refina'), pdc->refina))"
  when    ".f."
end
