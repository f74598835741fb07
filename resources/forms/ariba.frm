# ariba: the range of invoices of the bank-receipt withdrawal and due-date
# list. Values in the privates of M_PRG572: mTipo, mDaNum, mANum.
top      8
left     30
size     44 5
header   "Ri.Ba. emesse"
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
