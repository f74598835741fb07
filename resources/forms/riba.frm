# riba: the range of invoices, the creditor's bank account and SIA code and
# the output file of a bank-receipt issue. Values in the privates of
# M_PRG571: mTipo, mDaNum, mANum, mIban, mSia, mFile. The IBAN is that of a
# company bank account (F2 the list of the accounts, F4 their table).
top      7
left     20
size     72 8
header   "Emissione Ri.Ba."
keys
  "-9|SaveGets()"
end

label 1 1 "dalla fatt. n.   :"
field 1 20
  source  "mTipo"
  picture "@!"
  valid   "WhatClasDoc(_VAR) == 'V'"
  help    "Tipo documento delle fatture (classe V)"
end
field 1 24
  source  "mDaNum"
  picture "@K 999999"
  help    "Prima fattura"
end
label 2 1 "alla fatt. n.   :"
field 2 24
  source  "mANum"
  picture "@K 999999"
  help    "Ultima fattura"
end
label 3 1 "Codice IBAN      :"
field 3 20
  source  "mIban"
  picture "@K! NNNNNNNNNNNNNNNNNNNNNNNNNNN"
  valid   "CtrlIbanRiba(_VAR)"
  keys
    "-1#Elenco conti|LkpIban(.f.)"
    "-3#Conti bancari|TabIban()"
  end
  help    "IBAN del conto aziendale su cui presentare le Ri.Ba. (F2 = elenco, F4 = conti bancari)"
end
label 4 1 "Codice SIA       :"
field 4 20
  source  "mSia"
  picture "@!"
  help    "Codice SIA dell'azienda"
end
label 5 1 "File magnetico   :"
field 5 20
  source  "mFile"
  picture "@S50"
  valid   "!Empty(_VAR)"
  help    "File da consegnare alla banca"
end
