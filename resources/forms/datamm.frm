# datamm: the date of the depreciation run, a date of the current year (the
# private DAMM, proposed as 31 December).
top      10
left     40
size     36 3
keys
  "-9#Conferma|SaveGets()"
end

label 0 1 "Ammortamento al :"
field 0 20
  source  "DAMM"
  valid   "!Empty(_VAR) .and. Year(_VAR) == Val(CODAN)"
  help    "Data di calcolo degli ammortamenti (anno in corso)"
end
