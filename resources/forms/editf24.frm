# editf24: the code of the F24 form to edit (PRG15, private NCOD): an
# existing form or a new one; F2 picks one of the forms; F10 edits it.
top      8
left     50
size     24 1
header   "Erario (F24)"
keys
  "-9|SaveGets()"
end

label 0 1 "Codice :"
field 0 10
  source  "NCOD"
  picture "99"
  valid   "Val(_VAR) > 0"
  keys
    "-1#Selezione delega|LkpF24()"
  end
  help    "Numero della delega (F2 = elenco delle deleghe)"
end
