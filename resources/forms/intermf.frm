# intermf: the intermediary as a natural person. Values in the privates of
# PRG572: mCOGNOME, mNOME, mSESSO, mDNASC, mLNASC, mPNASC, mLRESID, mPRESID,
# mCAP, mINDIRI.
top      6
left     20
size     80 11
header   "Intermediario persona fisica"
keys
  "-9|SaveGets()"
end

label 1 1 "Cognome             :"
field 1 23
  source  "mCOGNOME"
  picture "@!"
  valid   "!Empty(_VAR)"
end
label 2 1 "Nome                :"
field 2 23
  source  "mNOME"
  picture "@!"
  valid   "!Empty(_VAR)"
end
label 3 1 "Sesso (M/F)         :"
field 3 23
  source  "mSESSO"
  picture "!"
  valid   "_VAR $ 'MF'"
end
label 4 1 "Data di nascita     :"
field 4 23
  source  "mDNASC"
end
label 5 1 "Comune di nascita   :"
field 5 23
  source  "mLNASC"
  picture "@!"
end
label 5 65 "Prov.:"
field 5 72
  source  "mPNASC"
  picture "!!"
end
label 6 1 "Comune di residenza :"
field 6 23
  source  "mLRESID"
  picture "@!"
end
label 6 65 "Prov.:"
field 6 72
  source  "mPRESID"
  picture "!!"
end
label 7 1 "C.A.P.              :"
field 7 23
  source  "mCAP"
  picture "99999"
  valid   "Empty(_VAR) .or. Len(AllTrim(_VAR)) == 5"
end
label 8 1 "Indirizzo           :"
field 8 23
  source  "mINDIRI"
  picture "@!"
end
