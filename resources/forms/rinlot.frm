# rinlot: the new code of a lot.
top      10
left     30
pagehelp ""
size     "4003Rinomina lotto"
colours  ""
keys     ""

label 0 1 "Nuovo codice :"
field 0 16
  source  "NewLot"
  picture "@!"
  valid   "Kob_NuovoLotto()"
  help    "Nuovo codice del lotto"
end
