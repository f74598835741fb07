# dadtadt: the period of the totals by type: both dates in the current
# year, the last not before the first. Values in the privates of M_PRG24
# and M_PRG25 (daData, aData).
top      8
left     30
size     44 5
header   "Totali per causale"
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
