# bsconto: the code of the balance sheet restricted to the records of one
# sub-account (6 digits), padded with zeros by PRG2315. Value in the
# private cSconto of PRG2315.
top      10
left     40
size     40 3
header   "Bilancio per sottoconto"
keys
  "-9|SaveGets()"
end

label 1 1 "Sottoconto :"
field 1 20
  source  "cSconto"
  valid   "!Empty(_VAR)"
  help    "Codice del sottoconto (6 cifre)"
end
