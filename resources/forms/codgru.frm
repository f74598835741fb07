# codgru: code form of the groups of the chart of accounts (2 digits, 1 is
# group 01); Enter opens the detail form "vidgru", new or existing.
top      6
left     40
pagehelp ""
size     "3601Gruppi"
colours  ""
keys     ""

label 0 1 "Gruppo :"
field 0 10
  default "Space(2)"
  picture "99"
  valid   "KOB_CtrlPdcCod(2)"
  keys
    "13|If(KOB_CtrlPdcCod(2), Gest_Anag(PadR(_VAR,6), "vidgru", 1, .t.), .t.)"
    "-1#Elenco gruppi|LkpGruppi()"
  end
  help    "Codice del gruppo, 2 cifre (F2 = elenco)"
end
