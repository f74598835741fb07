# datass: the date of the adjusting entries, a day of the year in use;
# value in dData.
top      10
left     40
size     "3003Scritture di assestamento"
keys     "-9|SaveGets()"

label 0 1 "Assestamento al :"
field 0 19
  source  "dData"
  picture "@D"
  help    "Data delle scritture di assestamento"
end
