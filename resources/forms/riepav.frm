# riepav: the invoice totals: the period in the current year, the VAT
# register (one digit, blank: all), the document type (blank: all) and the
# layout (1 the list, 2 to 5 the prints; F2 the choices). Values in the
# privates of CONFATT.
top      7
left     20
size     60 9
header   "Totali fatture"
keys
  "-9|SaveGets()"
end

label 1 1 "dalla data      :"
field 1 19
  source  "daData"
  valid   "!Empty(_VAR) .and. Year(_VAR) == Val(CODAN)"
  help    "Primo giorno del periodo (anno in corso)"
end
label 2 1 "alla data       :"
field 2 19
  source  "aData"
  valid   "_VAR >= daData .and. Year(_VAR) == Year(daData)"
  help    "Ultimo giorno del periodo (stesso anno)"
end
label 4 1 "Registro IVA    :"
field 4 19
  source  "NumReg"
  picture "9"
  valid   "Empty(_VAR) .or. _VAR > '0'"
  help    "Numero del registro IVA (vuoto = tutti)"
end
label 5 1 "Tipo documento  :"
field 5 19
  source  "mTDoc"
  picture "@!"
  valid   "Empty(_VAR) .or. WhatClasDoc(_VAR) == ClassDoc"
  help    "Tipo di documento (vuoto = tutti)"
end
label 7 1 "Layout di stampa:"
field 7 19
  source  "TipSta"
  picture "9"
  valid   "_VAR $ '12345'"
  keys
    "-1#Elenco layout|LkpLayout()"
  end
  help    "1 Standard, 2 Numerico, 3 Personalizzato, 4 Standard + CF + PIVA, 5 Standard + PIVA (F2 elenco)"
end
