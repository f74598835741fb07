# asconto: the code of the balance sheet restricted to the records of one
# cost centre (3 digits), padded with zeros by PRG2315. Value in the
# private cSconto of PRG2315.
top      10
left     40
size     40 3
header   "Bilancio per centro di costo"
keys
  "-9|SaveGets()"
end

label 1 1 "Centro di costo :"
field 1 20
  source  "cSconto"
  valid   "!Empty(_VAR)"
  help    "Codice del centro di costo (3 cifre)"
end
