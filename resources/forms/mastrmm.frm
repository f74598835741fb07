# mastrmm: the ledgers of a range of articles into one output: first and
# last article, the class flags, the warehouse type, goods group and
# category, the period. Values in the privates of MULTIMASTRM.
top      5
left     20
size     60 14
header   "Mastrini di magazzino multipli"
keys
  "-9|SaveGets()"
end

label 1 1 "dall'articolo      :"
field 1 22
  source  "daCodice"
  picture "@K!"
  help    "Primo articolo"
end
label 2 1 "all'articolo       :"
field 2 22
  source  "aCodice"
  picture "@K!"
  valid   "_VAR >= daCodice"
  help    "Ultimo articolo"
end
label 3 1 "considero C        :"
field 3 22
  source  "mFlagC"
  picture "!"
  valid   "_VAR $ 'SN'"
  help    "S = bolle di carico e fatture di acquisto"
end
label 4 1 "considero S        :"
field 4 22
  source  "mFlagS"
  picture "!"
  valid   "_VAR $ 'SN'"
  help    "S = bolle di scarico e fatture di vendita"
end
label 5 1 "considero OC       :"
field 5 22
  source  "mFlagO"
  picture "!"
  valid   "_VAR $ 'SN'"
  help    "S = ordini clienti"
end
label 6 1 "considero OF       :"
field 6 22
  source  "mFlagQ"
  picture "!"
  valid   "_VAR $ 'SN'"
  help    "S = ordini fornitori"
end
label 7 1 "Tipo mag           :"
field 7 22
  source  "mTipMag"
  picture "!"
  valid   "_VAR $ ' GDLPR'"
  keys
    "-1#Tipi magazzino|LkpTipMag()"
  end
  help    "Tipo magazzino dei documenti (vuoto = tutti)"
end
label 8 1 "gruppo merceolog.  :"
field 8 22
  source  "mGruppo"
  picture "@K!"
  help    "Gruppo merceologico (vuoto = tutti)"
end
label 9 1 "categoria          :"
field 9 22
  source  "mCatego"
  picture "@K!"
  help    "Categoria (vuoto = tutte)"
end
label 10 1 "dalla data         :"
field 10 22
  source  "daData"
  valid   "!Empty(_VAR) .and. Year(_VAR) == Val(CODAN)"
  help    "Primo giorno del periodo"
end
label 11 1 "alla data          :"
field 11 22
  source  "aData"
  valid   "_VAR >= daData .and. Year(_VAR) == Val(CODAN)"
  help    "Ultimo giorno del periodo"
end
