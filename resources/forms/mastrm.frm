# mastrm: the multiple ledger: the range of codes of the kind chosen from
# the menu (TipCon), the period, carrying forward and the document-class
# filter. Values in the privates of MULTIMASTR.
top      5
left     10
size     60 10
header   "Mastrini multipli"
keys
  "-9|SaveGets()"
end

label 1 1 "dal codice :"
field 1 14
  source  "daCodice"
  picture "@K 999999"
  help    "Primo codice (vuoto = dal primo)"
end
label 2 1 "al codice  :"
field 2 14
  source  "aCodice"
  picture "@K 999999"
  valid   "_VAR >= daCodice"
  help    "Ultimo codice"
end
label 3 1 "dalla data :"
field 3 14
  source  "daData"
  valid   "!Empty(_VAR) .and. Year(_VAR) == Val(CODAN)"
  help    "Primo giorno del periodo"
end
label 4 1 "alla data  :"
field 4 14
  source  "aData"
  valid   "_VAR >= daData .and. Year(_VAR) == Val(CODAN)"
  help    "Ultimo giorno del periodo"
end
label 5 1 "con riporti:"
field 5 14
  source  "RipOr"
  picture "!"
  valid   "_VAR $ 'SN'"
  help    "S = riporta dare e avere precedenti"
end
label 6 1 "Filtro     :"
field 6 14
  source  "Filtro"
  picture "!"
  valid   "_VAR $ 'NAVP'"
  help    "N = nessuno, A/V/P = classe documento"
end
