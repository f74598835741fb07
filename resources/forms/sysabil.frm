# sysabil: the texts of rights 2 to 16, one field each, from the private
# array aAbil; F10 writes them back with SaveAbil().
top      4
left     40
pagehelp ""
size     "3915Abilitazioni procedura"
colours  ""
keys
  "-9#Salva|SaveAbil()"
end

label 0 1 "2."
field 0 5
  source  "aAbil[1]"
  help    "Descrizione dell'abilitazione 2"
end
label 1 1 "3."
field 1 5
  source  "aAbil[2]"
  help    "Descrizione dell'abilitazione 3"
end
label 2 1 "4."
field 2 5
  source  "aAbil[3]"
  help    "Descrizione dell'abilitazione 4"
end
label 3 1 "5."
field 3 5
  source  "aAbil[4]"
  help    "Descrizione dell'abilitazione 5"
end
label 4 1 "6."
field 4 5
  source  "aAbil[5]"
  help    "Descrizione dell'abilitazione 6"
end
label 5 1 "7."
field 5 5
  source  "aAbil[6]"
  help    "Descrizione dell'abilitazione 7"
end
label 6 1 "8."
field 6 5
  source  "aAbil[7]"
  help    "Descrizione dell'abilitazione 8"
end
label 7 1 "9."
field 7 5
  source  "aAbil[8]"
  help    "Descrizione dell'abilitazione 9"
end
label 8 1 "10."
field 8 5
  source  "aAbil[9]"
  help    "Descrizione dell'abilitazione 10"
end
label 9 1 "11."
field 9 5
  source  "aAbil[10]"
  help    "Descrizione dell'abilitazione 11"
end
label 10 1 "12."
field 10 5
  source  "aAbil[11]"
  help    "Descrizione dell'abilitazione 12"
end
label 11 1 "13."
field 11 5
  source  "aAbil[12]"
  help    "Descrizione dell'abilitazione 13"
end
label 12 1 "14."
field 12 5
  source  "aAbil[13]"
  help    "Descrizione dell'abilitazione 14"
end
label 13 1 "15."
field 13 5
  source  "aAbil[14]"
  help    "Descrizione dell'abilitazione 15"
end
label 14 1 "16."
field 14 5
  source  "aAbil[15]"
  help    "Descrizione dell'abilitazione 16"
end
