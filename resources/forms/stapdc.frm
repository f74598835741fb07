# stapdc: the range of the chart of accounts printed: group kinds and
# codes (F2 on a kind: the pick list of the group kinds, the kind's name
# shown beside it). Values in the privates of PRG35.
top      7
left     20
size     60 8
header   "Stampa piano dei conti"
keys
  "-9|SaveGets()"
end

label 1 1 "dal tipo   :"
field 1 14
  source  "daTipo"
  picture "9"
  decode  "DispTipo()"
  valid   "_VAR $ '12345'"
  keys
    "-1#Elenco tipi|LkpTipGru()"
  end
  help    "1 Patr. attivo, 2 Patr. passivo, 3 Costo, 4 Ricavo, 5 Supplementari (F2 elenco)"
end
label 2 1 "al tipo    :"
field 2 14
  source  "aTipo"
  picture "9"
  decode  "DispTipo()"
  valid   "_VAR $ '12345' .and. _VAR >= daTipo"
  keys
    "-1#Elenco tipi|LkpTipGru()"
  end
  help    "1 Patr. attivo, 2 Patr. passivo, 3 Costo, 4 Ricavo, 5 Supplementari (F2 elenco)"
end
label 4 1 "dal codice :"
field 4 14
  source  "daCodice"
  picture "@K 999999"
  help    "Primo conto stampato (almeno 01)"
end
label 5 1 "al codice  :"
field 5 14
  source  "aCodice"
  picture "@K 999999"
  valid   "_VAR >= daCodice"
  help    "Ultimo conto stampato"
end
