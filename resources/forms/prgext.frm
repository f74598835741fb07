# prgext: the name of the outside-data importer to run, in the private
# NOMEPRG (upper case, 8 characters).
top      10
left     40
size     "3601Recupero archivi esterni"
keys     "-9|SaveGets()"

label 0 1 "Nome programma :"
field 0 18
  source  "M->NomePrg"
  picture "@!K XXXXXXXX"
  valid   "!Empty(_VAR)"
  help    "Nome della funzione di importazione"
end
