# cdcctrl: the cost centre (a code of the code table's kind "L") and the
# period of the control print. Values in the privates of CA_CDCCTRL.
top      6
left     25
size     70 6
header   "Stampa di controllo centro di costo"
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
label 3 1 "solo movimenti dal:"
field 3 21
  source  "daData"
  valid   "!Empty(_VAR) .and. Year(_VAR) == Val(CODAN)"
  help    "Prima data (anno in corso)"
end
label 4 1 "al                :"
field 4 21
  source  "aData"
  valid   "_VAR >= daData .and. Year(_VAR) == Year(daData)"
  help    "Ultima data (stesso anno)"
end
