# impcc: the protocol of the bank statement to import or to reopen. Value
# in the private mProtEc of IMPORTEC; F10 opens the statement.
top      8
left     30
size     40 3
header   "Importazione estratto conto"
keys
  "-9#Apri estratto|SaveGets()"
end

label 1 1 "Protocollo e/c n. :"
field 1 21
  source  "mProtEc"
  picture "@K 999"
  valid   "!Empty(_VAR)"
  keys
    "-1#Elenco estratti|LkpEc()"
  end
  help    "Protocollo dell'estratto conto (F2 = elenco)"
end
