# mastrcd: the goods a party moved: the party (blank: every party of the
# kind), its sub-account, the warehouse, the warehouse type, the article
# and the document type, each optional. Values in the privates of MAGART
# (TipCF the kind, CodCF, SotCon, NMag, TipMag, CodArt, TipMov).
top      6
left     30
size     50 9
header   "Movimenti di magazzino per cliente/fornitore"
keys
  "-9|SaveGets()"
end

label 1 1 "Cli / For :"
field 1 13
  source  "CodCF"
  picture "@K 999999"
  help    "Codice del cliente o fornitore (vuoto = tutti)"
end
label 2 1 "S/Conto   :"
field 2 13
  source  "SotCon"
  picture "@K 999999"
  help    "Sottoconto (vuoto = tutti)"
end
label 3 1 "N.Magazz. :"
field 3 13
  source  "NMag"
  picture "99"
  help    "Numero del magazzino (vuoto = tutti)"
end
label 4 1 "Tipo mag. :"
field 4 13
  source  "TipMag"
  picture "!"
  valid   "_VAR $ ' GDLPR'"
  keys
    "-1#Tipi magazzino|LkpTipMag()"
  end
  help    "Tipo magazzino dei documenti (vuoto = tutti)"
end
label 5 1 "Articolo  :"
field 5 13
  source  "CodArt"
  picture "@K!"
  help    "Articolo (vuoto = tutti)"
end
label 6 1 "Tipo mov. :"
field 6 13
  source  "TipMov"
  picture "!!"
  help    "Tipo documento (vuoto = tutti)"
end
