# msdiimp: how many months of received invoices the import fetches from the
# intermediary's service (NMESI), back from the registration date.
top      12
left     40
pagehelp ""
size     "4003Acquisizione dal canale SDI"
colours  ""
keys     "-9|SaveGets()"

label 1 2 "Numero mesi da acquisire:"
field 1 28
  source  "NMESI"
  picture "99"
  valid   "NMESI > 0"
  help    "Mesi di fatture ricevute da acquisire (F10 per confermare)"
end
