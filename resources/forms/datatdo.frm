# datatdoc (kept under the key of its first eight letters): the delivery
# notes of a period and of one document type. Values in the privates of
# CONBOLL (daData, aData, TipDoc).
top      8
left     30
size     44 6
header   "Totale bolle"
keys
  "-9|SaveGets()"
end

label 1 1 "da data   :"
field 1 14
  source  "daData"
  valid   "!Empty(_VAR)"
  help    "Primo giorno del periodo"
end
label 2 1 "a data    :"
field 2 14
  source  "aData"
  valid   "_VAR >= daData"
  help    "Ultimo giorno del periodo"
end
label 3 1 "Documento :"
field 3 14
  source  "TipDoc"
  picture "@K!"
  valid   "!Empty(_VAR)"
  help    "Tipo documento delle bolle"
end
