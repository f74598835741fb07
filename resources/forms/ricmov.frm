# ricmov: journal document key form (type, number and date of the document,
# optional journal or warehouse template). Values in the array ricmov.
top      2
left     1
pagehelp ""
size     27 6
colours  ""
keys
  "-8#Allega file|GetPdf()"
  "-9|RicMov()"
  "-29#Duplica documento|RicMov()"
end

label 0 1 "Documento :"
field 0 13
  source  "mTDoc"
  default ""
  when    ""
  picture "!!"
  decode  ""
  valid   "PstTDoc()"
  keys
    "-1|LkpDocPn()"
    "-11#Tipo Documento|LkpTab("C")"
    "-4#Movimento successivo|NxMovPn()"
  end
  help    "Tipo documento A/V/P"
end
field 0 16
  source  "mNDoc"
  picture "@K!"
  valid   "PstNDoc()"
  keys
    "-1|LkpDocPn()"
    "-4#Movimento successivo|NxMovPn()"
  end
  help    "Numero documento"
end

label 1 1 "Data      :"
field 1 13
  source  "mData"
  valid   "ForzaDatPn()"
  keys
    "-1|LkpDocPn()"
    "-4#Movimento successivo|NxMovPn()"
  end
  help    "Data operazione"
end

label 2 1 "Causale :"
field 2 13
  source  "mTipCausPn"
  default ""C""
  when    "Maga"
  picture "@! A"
  valid   "CtrlTipCausPn()"
  help    "Tipo (C=contabilità, M=magazzino)"
end
field 2 15
  source  "mCausPn"
  when    "_LGet(10) .and. !Empty(GetVal('mTipCausPn'))"
  picture "@K!"
  decode  "DispCauPn(GetVal('mTipCausPn'))"
  valid   "CtrlCausPn(GetVal('mTipCausPn'))"
  keys
    "-1#Elenco causali|LkpCaus(mClasDoc,GetVal('mTipCausPn'))"
    "-2#Cancella causale|DelCaus(GetVal('mTipCausPn'))"
  end
  help    "Codice causale"
end
