# dtdtbc: the period of the trial balance and whether the closing entries
# are included ("S", "N"; for company 777 also "T", "W" for the second
# entry series). Values in the privates of PRG21: daData, aData, BilChiu.
top      8
left     30
size     44 7
header   "Situazione contabile"
keys
  "-9|SaveGets()"
end

label 1 1 "da data     :"
field 1 15
  source  "daData"
  valid   "!Empty(_VAR) .and. Year(_VAR) == Val(CODAN)"
  help    "Primo giorno del periodo (anno in corso)"
end
label 2 1 "a data      :"
field 2 15
  source  "aData"
  valid   "_VAR >= daData .and. Year(_VAR) == Year(daData)"
  help    "Ultimo giorno del periodo (stesso anno)"
end
label 3 1 "includo BC :"
field 3 15
  source  "BilChiu"
  picture "!"
  valid   "_VAR $ iif(lAz777, 'SNTW', 'SN')"
  help    "S = includo le scritture di chiusura, N = escluse"
end
