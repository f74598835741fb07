# mastrsm: the warehouse ledger of an article, account or party: kind and
# code, the warehouse number (articles) or sub-account (others), the class
# flags and warehouse type (articles only), the period. Values in the
# privates of M_PRG121.
top      5
left     20
size     60 14
header   "Mastrino di magazzino"
keys
  "-9|SaveGets()"
end

label 1 1 "Conto   :"
field 1 14
  source  "TipCon"
  picture "!"
  valid   "TipCon $ 'MGCF'"
  help    "M = articolo, G = piano dei conti, C = cliente, F = fornitore"
end
field 1 16
  source  "CodCon"
  picture "@K!"
  valid   "!Empty(_VAR)"
  help    "Codice dell'articolo o del conto"
end
field 2 14
  source  "SotCon"
  when    "_PresContoM()"
  picture "@K!"
  help    "Numero del magazzino (articoli) o sottoconto (vuoto = tutti)"
end
label 3 1 "considero C :"
field 3 14
  source  "mFlagC"
  when    "TipCon == 'M'"
  picture "!"
  valid   "_VAR $ 'SN'"
  help    "S = bolle di carico e fatture di acquisto"
end
label 4 1 "considero S :"
field 4 14
  source  "mFlagS"
  when    "TipCon == 'M'"
  picture "!"
  valid   "_VAR $ 'SN'"
  help    "S = bolle di scarico e fatture di vendita"
end
label 5 1 "considero OC:"
field 5 14
  source  "mFlagO"
  when    "TipCon == 'M'"
  picture "!"
  valid   "_VAR $ 'SN'"
  help    "S = ordini clienti"
end
label 6 1 "considero OF:"
field 6 14
  source  "mFlagQ"
  when    "TipCon == 'M'"
  picture "!"
  valid   "_VAR $ 'SN'"
  help    "S = ordini fornitori"
end
field 7 14
  source  "mTipMag"
  when    "_PreTipMag()"
  picture "!"
  valid   "_VAR $ ' GDLPR'"
  keys
    "-1#Tipi magazzino|LkpTipMag()"
  end
  help    "Tipo magazzino dei documenti (vuoto = tutti)"
end
label 8 1 "da data :"
field 8 14
  source  "daData"
  valid   "!Empty(_VAR) .and. Year(_VAR) == Val(CODAN)"
  help    "Primo giorno del periodo"
end
label 9 1 "a data  :"
field 9 14
  source  "aData"
  valid   "_VAR >= daData .and. Year(_VAR) == Val(CODAN)"
  help    "Ultimo giorno del periodo"
end
