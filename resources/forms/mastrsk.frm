# mastrsk: the stock-book card of an article: the article, the warehouse
# number, the period, the carried amounts and the warehouse type. Values in
# the privates of M_PRG322 and M_PRG323.
top      6
left     20
size     60 10
header   "Scheda di magazzino"
keys
  "-9|SaveGets()"
end

label 1 1 "Articolo:"
field 1 14
  source  "CodCon"
  picture "@K!"
  valid   "!Empty(_VAR)"
  help    "Codice dell'articolo"
end
label 2 1 "Magaz.n.:"
field 2 14
  source  "SotCon"
  picture "@K!"
  help    "Numero del magazzino (vuoto = tutti)"
end
label 3 1 "da data :"
field 3 14
  source  "daData"
  valid   "!Empty(_VAR) .and. Year(_VAR) == Val(CODAN)"
  help    "Primo giorno del periodo"
end
label 4 1 "a data  :"
field 4 14
  source  "aData"
  valid   "_VAR >= daData .and. Year(_VAR) == Val(CODAN)"
  help    "Ultimo giorno del periodo"
end
label 5 1 "con riporti :"
field 5 14
  source  "RipOr"
  picture "!"
  valid   "_VAR $ 'SN'"
  help    "S = riporta carichi e scarichi precedenti al periodo"
end
label 6 1 "solo tipo   :"
field 6 14
  source  "mTipMag"
  picture "!"
  valid   "_VAR $ ' GDLPR'"
  keys
    "-1#Tipi magazzino|LkpTipMag()"
  end
  help    "Tipo magazzino dei documenti (vuoto = tutti)"
end
