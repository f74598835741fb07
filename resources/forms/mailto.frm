# mailto: the message of a report sent by e-mail. The fields edit the
# privates RECEIVER, RCVCC, RCVCCN (40 characters) and MODELLO (255, shown
# in 60) that EMAILREPORT creates; F10 confirms, Esc gives up.
top      8
left     20
pagehelp ""
size     74 5
header   "INVIA EMAIL"
colours  ""
keys
  "-9#Conferma|SaveGets()"
end

label 0 1 "A    :"
field 0 12
  source  "RECEIVER"
  valid   "Vrl_IsEmail(_VAR, .F.)"
  help    "Indirizzo email del destinatario (obbligatorio)"
end

label 1 1 "Cc   :"
field 1 12
  source  "RCVCC"
  valid   "Vrl_IsEmail(_VAR, .T.)"
  help    "Indirizzo in copia (facoltativo)"
end

label 2 1 "Ccn  :"
field 2 12
  source  "RCVCCN"
  valid   "Vrl_IsEmail(_VAR, .T.)"
  help    "Indirizzo in copia nascosta (facoltativo)"
end

label 3 1 "modello :"
field 3 12
  source  "MODELLO"
  picture "@S60"
  keys
    "-1#Imposta modello|GetTemplate()"
  end
  help    "File di testo con oggetto (nome del file) e messaggio (contenuto)"
end
