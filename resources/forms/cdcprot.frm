# cdcprot: the cost centre (a code of the code table's kind "L"), the
# protocol range and the period of the protocol print. Values in the
# privates of CA_CDCPROT.
top      6
left     25
size     70 9
header   "Stampa di controllo protocollo"
keys
  "-9|SaveGets()"
end

label 1 1 "Centro di costo   :"
field 1 21
  source  "Cdc"
  picture "@K 999"
  valid   "!Empty(_VAR)"
  help    "Codice del centro di costo (progetto)"
end
label 3 1 "dal protocollo    :"
field 3 21
  source  "daProt"
  picture "9999"
  help    "Primo protocollo stampato"
end
label 4 1 "al protocollo     :"
field 4 21
  source  "aProt"
  picture "9999"
  valid   "Val(_VAR) >= Val(daProt)"
  help    "Ultimo protocollo stampato (non inferiore al primo)"
end
label 6 1 "solo movimenti dal:"
field 6 21
  source  "daData"
  valid   "!Empty(_VAR) .and. Year(_VAR) == Val(CODAN)"
  help    "Prima data (anno in corso)"
end
label 7 1 "al                :"
field 7 21
  source  "aData"
  valid   "_VAR >= daData .and. Year(_VAR) == Year(daData)"
  help    "Ultima data (stesso anno)"
end
