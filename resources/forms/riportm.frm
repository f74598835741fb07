# riportm: the warehouse journal of quantities: period, warehouse number,
# warehouse type and the quantities carried in and out. Values in the
# privates of M_PRG311.
top      7
left     30
size     50 9
header   "Giornale di magazzino"
keys
  "-9|SaveGets()"
end

label 1 1 "da data       :"
field 1 18
  source  "daData"
  valid   "!Empty(_VAR) .and. Year(_VAR) == Val(CODAN)"
  help    "Primo giorno del periodo"
end
label 2 1 "a data       :"
field 2 18
  source  "aData"
  valid   "_VAR >= daData .and. Year(_VAR) == Val(CODAN)"
  help    "Ultimo giorno del periodo"
end
label 3 1 "N.Magazz. :"
field 3 18
  source  "mNMag"
  picture "99"
  help    "Numero del magazzino (vuoto = tutti)"
end
label 4 1 "Tipo mag:"
field 4 18
  source  "mTipMag"
  picture "!"
  valid   "_VAR $ ' GDLPR'"
  keys
    "-1#Tipi magazzino|LkpTipMag()"
  end
  help    "Tipo magazzino dei documenti (vuoto = tutti)"
end
label 5 1 "riporto carico :"
field 5 18
  source  "PrgD"
  picture "@Z 9,999,999.99"
  help    "Quantità caricata riportata"
end
label 6 1 "riporto scarico:"
field 6 18
  source  "PrgA"
  picture "@Z 9,999,999.99"
  help    "Quantità scaricata riportata"
end
