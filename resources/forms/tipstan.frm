# tipstan: whether the list of customers or suppliers is printed with the
# second line of contacts. Value in the private Estesa of STACLIFOR.
top      9
left     30
size     40 4
header   "Stampa anagrafiche"
keys
  "-9|SaveGets()"
end

label 1 1 "Stampa estesa (S/N) :"
field 1 23
  source  "Estesa"
  picture "!"
  valid   "_VAR $ 'SN'"
  help    "S = anche e-mail, PEC, IBAN, telefono e fax"
end
