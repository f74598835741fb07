# dadtadt: a period in the current year, the last day not before the first.
# Values in the privates daData and aData of the caller (the totals by
# document type, the withholding reports).
top      8
left     30
size     44 5
header   "Periodo"
keys
  "-9|SaveGets()"
end

label 1 1 "da data :"
field 1 11
  source  "daData"
  valid   "!Empty(_VAR) .and. Year(_VAR) == Val(CODAN)"
  help    "Primo giorno del periodo (anno in corso)"
end
label 2 1 "a data :"
field 2 11
  source  "aData"
  valid   "_VAR >= daData .and. Year(_VAR) == Val(CODAN)"
  help    "Ultimo giorno del periodo (anno in corso)"
end
