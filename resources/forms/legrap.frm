# legrap: the legal representative of the company (F5 of "vidazie"). Values
# in the privates of the company settings form.
top      8
left     10
pagehelp ""
size     96 13
header   "Dati del legale rappresentante"
colours  ""
keys
  "-9|SaveGets()"
end

label 0 1 "Carica               :"
field 0 24
  source  "legcarica"
  default ""01""
  picture "99"
  valid   "Val(_VAR) >= 1 .and. Val(_VAR) <= 15 .and. (_VAR := StrZero(Val(_VAR), 2), .t.)"
  keys
    "-1#Elenco cariche|LkpLegRapCarica()"
  end
  help    "Codice carica del legale rappresentante (01..15)"
end

label 1 1 "Cognome              :"
field 1 24
  source  "legcognome"
  picture "@!"
  valid   "!Empty(_VAR)"
  help    "Cognome del legale rappresentante"
end
label 2 1 "Nome                 :"
field 2 24
  source  "legnome"
  picture "@!"
  valid   "!Empty(_VAR)"
  help    "Nome del legale rappresentante"
end

label 4 1 "Comune di residenza  :"
field 4 24
  source  "legcomres"
  picture "@K! XXXXXX"
  decode  "Vrl_DispOutAt(AzDesCom(_VAR, .f.))"
  valid   "AzCtrlCom()"
  keys
    "-1#Elenco comuni|AzLkpCom()"
  end
  help    "Codice del comune di residenza"
end
label 5 1 "CAP                  :"
field 5 24
  source  "legcapres"
  picture "99999"
  valid   "Empty(_VAR) .or. Len(AllTrim(_VAR)) == 5"
  help    "Codice di avviamento postale di residenza"
end
label 6 1 "Indirizzo            :"
field 6 24
  source  "legindiri"
  picture "@!"
  help    "Indirizzo di residenza"
end
label 7 1 "Località             :"
field 7 24
  source  "leglocres"
  picture "@!"
  valid   "!Empty(_VAR)"
  help    "Località di residenza"
end
label 8 1 "Codice fiscale       :"
field 8 24
  source  "legcodfis"
  picture "@!"
  valid   "Empty(_VAR) .or. (Len(AllTrim(_VAR)) == 16 .and. CtrlCF(_VAR))"
  help    "Codice fiscale del legale rappresentante"
end

label 10 1 "Data di nascita      :"
field 10 24
  source  "legdnasc"
  help    "Data di nascita"
end
label 11 1 "Comune di nascita    :"
field 11 24
  source  "legcomnas"
  picture "@K! XXXXXX"
  decode  "Vrl_DispOutAt(AzDesCom(_VAR, .f.))"
  valid   "AzCtrlCom()"
  keys
    "-1#Elenco comuni|AzLkpCom()"
  end
  help    "Codice del comune di nascita"
end
label 12 1 "CAP                  :"
field 12 24
  source  "legcapnas"
  picture "99999"
  valid   "Empty(_VAR) .or. Len(AllTrim(_VAR)) == 5"
  help    "Codice di avviamento postale del comune di nascita"
end
label 12 32 "Località di nascita :"
field 12 54
  source  "leglocnas"
  picture "@S35"
  help    "Località di nascita"
end
