# iddfxml: the identifier the agency gave a sent invoice-data file, typed
# when no receipt is stored, in the private cIdFile; F10 confirms.
top      10
left     30
size     60 3
header   "Identificativo file"
keys
  "-9|SaveGets()"
end

label 0 1 "Identificativo del file da annullare :"
field 0 40
  source  "cIdFile"
  picture "999999999999999"
  valid   "!Empty(_VAR)"
  help    "Identificativo assegnato dal sistema al file trasmesso"
end
