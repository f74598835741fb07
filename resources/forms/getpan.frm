# getpan: grid of the custom-field values of one record over the temporary
# copy `tmppan` (prepare step GETPAN): name and label shown, the value's
# cell set by _PREVAL for the row's type (text, number, date) and stored
# back by KOB_PANSTORE. No row can be added. F10 saves.
top      5
left     10
pagehelp ""
size     "7814Codice   Etichetta                Valore|#Dati personalizzati"
colours  ""
keys     "5|SaveGets()§24|SaveGets()§-9|SaveGets()"

field 0 1
  source  "tmppan->nome"
  picture "@! XXXXXXXX"
  when    ".f."
end
field 0 10
  source  "tmppan->etic"
  when    ".f."
end
field 0 36
  default "KOB_PanShow()"
  picture "@S40"
  when    "_PreVal()"
  valid   "KOB_PanStore()"
  help    "Valore del campo"
end
