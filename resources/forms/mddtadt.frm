# mddtadt: the situation of one warehouse by article and supplier:
# warehouse number, warehouse type, article and period. Values in the
# privates of STSITMAGD (mNMag, mTipMag, mArt, daData, aData).
top      7
left     30
size     44 8
header   "Articolo/Fornitori"
keys
  "-9|SaveGets()"
end

label 1 1 "Mag. n. :"
field 1 12
  source  "mNMag"
  picture "99"
  help    "Numero del magazzino (vuoto = tutti)"
end
label 2 1 "Tipo mag:"
field 2 12
  source  "mTipMag"
  picture "!"
  valid   "_VAR $ ' GDLPR'"
  keys
    "-1#Tipi magazzino|LkpTipMag()"
  end
  help    "Tipo magazzino dei documenti (vuoto = tutti)"
end
label 3 1 "Articolo:"
field 3 12
  source  "mArt"
  picture "@K!"
  help    "Articolo (vuoto = tutti)"
end
label 4 1 "da data :"
field 4 12
  source  "daData"
  valid   "!Empty(_VAR) .and. Year(_VAR) == Val(CODAN)"
  help    "Primo giorno del periodo"
end
label 5 1 "a data :"
field 5 12
  source  "aData"
  valid   "_VAR >= daData .and. Year(_VAR) == Val(CODAN)"
  help    "Ultimo giorno del periodo"
end
