# intermg: the intermediary as a company. Values in the privates of PRG572:
# mRAGSOC, mSEDE, mPSEDE, mCAPSEDE, mISEDE, mDOMFIS, mPDOMFIS, mCAPDOMFIS,
# mIDOMFIS.
top      6
left     20
size     88 9
header   "Intermediario società"
keys
  "-9|SaveGets()"
end

label 1 1 "Denominazione       :"
field 1 23
  source  "mRAGSOC"
  picture "@!"
  valid   "!Empty(_VAR)"
end
label 2 1 "Sede legale         :"
field 2 23
  source  "mSEDE"
  picture "@!"
end
label 2 65 "Prov.:"
field 2 72
  source  "mPSEDE"
  picture "!!"
end
label 3 1 "C.A.P. sede         :"
field 3 23
  source  "mCAPSEDE"
  picture "99999"
end
label 4 1 "Indirizzo sede      :"
field 4 23
  source  "mISEDE"
  picture "@!"
end
label 5 1 "Domicilio fiscale   :"
field 5 23
  source  "mDOMFIS"
  picture "@!"
end
label 5 65 "Prov.:"
field 5 72
  source  "mPDOMFIS"
  picture "!!"
end
label 6 1 "C.A.P. domicilio    :"
field 6 23
  source  "mCAPDOMFIS"
  picture "99999"
end
label 7 1 "Indirizzo domicilio :"
field 7 23
  source  "mIDOMFIS"
  picture "@!"
end
