# fromdt: the period of the due-date schedule: the first date in the
# current year, the last not before it. Values in the privates of
# SCADENZARIO.
top      8
left     30
size     44 5
header   "Scadenzario"
keys
  "-9|SaveGets()"
end

label 1 1 "da data :"
field 1 11
  source  "daData"
  valid   "!Empty(_VAR) .and. Year(_VAR) == Val(CODAN)"
  help    "Prima scadenza elencata (anno in corso)"
end
label 2 1 "a data  :"
field 2 11
  source  "aData"
  valid   "_VAR >= daData"
  help    "Ultima scadenza elencata"
end
