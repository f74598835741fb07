# ctrrtn: the period of the withholding control summary and whether only
# the withholdings paid are listed. Values in the privates of STRIEPRITEN.
top      8
left     30
size     44 6
header   "Riepilogo ritenute"
keys
  "-9|SaveGets()"
end

label 1 1 "dalla data  :"
field 1 15
  source  "daData"
  valid   "!Empty(_VAR) .and. Year(_VAR) == Val(CODAN)"
  help    "Primo giorno del periodo (anno in corso)"
end
label 2 1 "alla data   :"
field 2 15
  source  "aData"
  valid   "_VAR >= daData .and. Year(_VAR) == Year(daData)"
  help    "Ultimo giorno del periodo (stesso anno)"
end
label 3 1 "solo pagate :"
field 3 15
  source  "SoloPag"
  picture "!"
  valid   "_VAR $ 'SN'"
  help    "S = ritenute dei pagamenti, N = ritenute delle fatture"
end
