# vidgru: detail form of a group of the chart (`pdc`, code of 2 digits), run
# by the master driver with COD = the code padded to 6. Fields in order:
# code (shown), name, account type (1-5), financial-statement class; the
# type and the class pass to the ledgers and accounts created under it.
# F10 saves (KOB_SALVAPDC); on an existing group F3 deletes it when it has
# no ledgers (NOFIGLI).
top      6
left     20
pagehelp ""
size     "7606Gruppi"
colours  ""
keys     "=If(Esiste, '-9|Memo_Anag("KOB_SalvaPdc(2)")§-2|Dele_Anag("NoFigli()")', '-9|Memo_Anag("KOB_SalvaPdc(2)")')"

label 0 1 "Gruppo        :"
field 0 17
  source  "Left(Cod,2)"
  when    ".f."
end
label 1 1 "Denominazione :"
field 1 17
  source  "pdc->denomi"
  valid   "!Empty(_VAR)"
  help    "Denominazione del gruppo"
end
label 2 1 "Tipo          :"
field 2 17
  source  "pdc->tipo"
  picture "9"
  decode  "DispTipo()"
  valid   "_VAR $ '12345' .and. !Empty(_VAR)"
  keys
    "-1#Elenco tipi|LkpTipGru()"
  end
  help    "1 attivo, 2 passivo, 3 costo, 4 ricavo, 5 conti supplementari (F2 = elenco)"
end
label 3 1 "Cod.rend.fin. :"
field 3 17
  source  "pdc->refina"
  picture "@! XX"
  decode  "DispRefin()"
  valid   "!Empty(PdcRefin(_VAR))"
  keys
    "-1#Elenco voci|LkpRefin()"
  end
  help    "Voce del rendiconto finanziario (F2 = elenco)"
end
