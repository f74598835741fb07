# veskar: the sales invoice import's choices, in the privates Caus (type of
# the invoices, class V), K (revenue account), Paga ("S": the receipts
# too) and Priv ("S": private customers only); F10 confirms.
top      8
left     30
size     62 4
header   "Importazione fatture di vendita"
keys
  "-9|SaveGets()"
end

label 0 1 "Causale fatture         :"
field 0 27
  source  "Caus"
  picture "@! XX"
  valid   "WhatClasDoc(_VAR) == 'V'"
  help    "Tipo documento delle fatture (classe V)"
end
label 1 1 "Conto ricavi            :"
field 1 27
  source  "K"
  picture "@K 999999"
  decode  "TVConto('G', , 20)"
  valid   "TCtConto('G', .T.)"
  keys
    "-1#Elenco conti|TLkpConto('G')"
  end
  help    "Conto dei ricavi delle fatture"
end
label 2 1 "Registra gli incassi    :"
field 2 27
  source  "Paga"
  picture "@! X"
  valid   "_VAR $ 'SN'"
  help    "S: registra anche l'incasso di ogni fattura"
end
label 3 1 "Solo clienti privati    :"
field 3 27
  source  "Priv"
  picture "@! X"
  valid   "_VAR $ 'SN'"
  help    "S: tralascia le fatture ai clienti con partita IVA"
end
