# datift: the period of an invoice-data communication, in the privates
# cTipo ("M" months only for years after 2018, "T" quarters, "S" semesters)
# and nPeriodo; F10 confirms.
top      10
left     50
size     30 4
header   "Dati fatture"
keys
  "-9|SaveGets()"
end

label 0 1 "Tipo (M/T/S)  :"
field 0 17
  source  "cTipo"
  picture "!"
  valid   "_VAR $ 'TS' .or. (_VAR == 'M' .and. Val(CODAN) > 2018)"
  help    "M = mese (dal 2019), T = trimestre, S = semestre"
end
label 1 1 "Periodo       :"
field 1 17
  source  "nPeriodo"
  picture "99"
  valid   "_VAR >= 1 .and. _VAR <= if(cTipo == 'S', 2, if(cTipo == 'T', 4, 12))"
  help    "Numero del periodo"
end
