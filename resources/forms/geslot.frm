# geslot: a lot of an article: its expiry date and its stock; F10 saves the
# lot record, F8 renames the lot.
top      8
left     30
pagehelp ""
size     "4004Codice lotto"
colours  ""
keys     "-7#Rinomina|RinominaLotto()"

label 0 1 "Scadenza :"
field 0 12
  source  "lot->SCADENZA"
  valid   "!Empty(_VAR)"
  help    "Data di scadenza del lotto"
end
field 0 30
  source  "lot->CODART"
  picture "h"
end
field 0 31
  source  "lot->CODLOT"
  picture "h"
end
label 1 1 "Giacenza :"
field 1 12
  source  "lot->QUANT"
  picture "@E 999,999,999.99"
  when    ".f."
end
