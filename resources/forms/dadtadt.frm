# dadtadt: a period in the current year. Values in the privates daData and
# aData of the withholding reports.
top      8
left     30
size     44 5
header   "Periodo"
keys
  "-9|SaveGets()"
end

label 1 1 "dalla data :"
field 1 14
  source  "daData"
  valid   "!Empty(_VAR) .and. Year(_VAR) == Val(CODAN)"
  help    "Primo giorno del periodo (anno in corso)"
end
label 2 1 "alla data  :"
field 2 14
  source  "aData"
  valid   "_VAR >= daData .and. Year(_VAR) == Year(daData)"
  help    "Ultimo giorno del periodo (stesso anno)"
end
