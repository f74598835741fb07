# vidmas: detail form of a ledger of the chart (`pdc`, code of 4 digits),
# run by the master driver with COD = the code padded to 6. Fields in order:
# code (shown), the group's name (shown), name, type and class (shown: the
# group's pass to a ledger whose own are empty when it is saved). F10 saves
# (KOB_SALVAPDC); on an existing ledger F3 deletes it when it has no
# accounts (NOFIGLI).
top      6
left     20
pagehelp ""
size     "7607Mastri"
colours  ""
keys     "=If(Esiste, '-9|Memo_Anag("KOB_SalvaPdc(4)")§-2|Dele_Anag("NoFigli()")', '-9|Memo_Anag("KOB_SalvaPdc(4)")')"

label 0 1 "Mastro        :"
field 0 17
  source  "Left(Cod,4)"
  when    ".f."
end
label 1 1 "Gruppo        :"
field 1 17
  source  "Left(KOB_NomePdc(Left(Cod,2)),40)"
  when    ".f."
end
label 2 1 "Denominazione :"
field 2 17
  source  "pdc->denomi"
  valid   "!Empty(_VAR)"
  help    "Denominazione del mastro"
end
label 3 1 "Tipo          :"
field 3 17
  source  "PdcTipo(If(Empty(pdc->tipo), DbGetValue(Left(Cod,2)+Space(4), 'pdc->tipo'), pdc->tipo))"
  when    ".f."
end
label 4 1 "Cod.rend.fin. :"
field 4 17
  source  "PdcRefin(If(Empty(pdc->refina), DbGetValue(Left(Cod,2)+Space(4), 'pdc->refina'), pdc->refina))"
  when    ".f."
end
