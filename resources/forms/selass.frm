# selass: the adjusting entries to generate ("S" yes, "N" no), in the order
# they run; values in the array aSel.
top      8
left     40
size     "4006Selezione operazioni"
keys     "-9|SaveGets()"

label 0 1 "Ammortamento"
field 0 36
  source  "aSel[1]"
  picture "!"
  valid   "_VAR $ 'SN'"
  help    "S=genera, N=salta"
end
label 1 1 "Rilevazione IVA indetraibile"
field 1 36
  source  "aSel[2]"
  picture "!"
  valid   "_VAR $ 'SN'"
  help    "S=genera, N=salta"
end
label 2 1 "Rilevazione ricavi sospesi"
field 2 36
  source  "aSel[3]"
  picture "!"
  valid   "_VAR $ 'SN'"
  help    "S=genera, N=salta"
end
label 3 1 "Rilevazione utile/perdita"
field 3 36
  source  "aSel[4]"
  picture "!"
  valid   "_VAR $ 'SN'"
  help    "S=genera, N=salta"
end
