# expftel: the range of the e-invoice export, the kind ("A" received, "V"
# issued) and the first and last register numbers. Values in the privates
# of EXPORTFEL: CCLASSE, START, STOP.
top      6
left     9
size     40 4
header   "Esportazione massiva fatture elettroniche"
keys
  "-9|SaveGets()"
end

label 1 1 "dalla fatt. n.   :"
field 1 20
  source  "CCLASSE"
  picture "!"
  valid   "FTelExpValid(1)"
  help    "A = fatture di acquisto, V = fatture di vendita"
end
field 1 22
  source  "START"
  picture "99999"
  valid   "FTelExpValid(2)"
  keys
    "-1#Elenco fatture|LkpProtFel(GetVal('CCLASSE'))"
  end
  help    "Numero di registro della prima fattura da esportare"
end
label 2 1 "alla fatt. n.    :"
field 2 22
  source  "STOP"
  picture "99999"
  valid   "FTelExpValid(3)"
  keys
    "-1#Elenco fatture|LkpProtFel(GetVal('CCLASSE'))"
  end
  help    "Numero di registro dell'ultima fattura da esportare"
end
