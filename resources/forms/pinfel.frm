# pinfel: the PIN of the signing device, asked when an e-invoice is signed
# and handed to the signing command on its standard input only (never
# stored). The text lives in the private cPinFirma (16 characters), created
# by the caller; left empty, the signing command asks for it on its own.
# F10 confirms; Esc leaves the invoice unsigned.
top      10
left     36
size     "5604Firma della fattura elettronica"
colours  ""
keys
  "-9#Conferma|SaveGets()"
end

label 1 1 "PIN del dispositivo di firma :"
field 1 32
  source  "cPinFirma"
  picture "pXXXXXXXXXXXXXXXX"
  help    "PIN del dispositivo di firma (vuoto: lo chiede il programma di firma)"
end
