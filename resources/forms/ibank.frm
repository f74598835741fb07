# ibank: the bank statement import's choices, in the privates CauBanc
# (journal document type), CodBanc (the bank's account) and Sospesi (the
# suspense account of rows whose counter account is missing); F10 confirms.
top      8
left     24
size     70 3
header   "Importazione estratto conto bancario"
keys
  "-9|SaveGets()"
end

label 0 1 "Causale movimenti  :"
field 0 22
  source  "CauBanc"
  picture "@! XX"
  valid   "WhatClasDoc(_VAR) != ' '"
  help    "Tipo documento delle registrazioni"
end
label 1 1 "Conto banca        :"
field 1 22
  source  "CodBanc"
  picture "@K 999999"
  decode  "TVConto('G', , 30)"
  valid   "TCtConto('G', .T.)"
  keys
    "-1#Elenco conti|TLkpConto('G')"
  end
  help    "Conto della banca"
end
label 2 1 "Conto sospesi      :"
field 2 22
  source  "Sospesi"
  picture "@K 999999"
  decode  "TVConto('G', , 30)"
  valid   "TCtConto('G', .T.)"
  keys
    "-1#Elenco conti|TLkpConto('G')"
  end
  help    "Conto dei movimenti senza contropartita riconosciuta"
end
