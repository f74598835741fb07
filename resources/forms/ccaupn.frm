# ccaupn: the rows of the document being edited saved as a journal
# template: its code and description.
top      10
left     30
size     50 4
header   "Memorizza causale"
keys
  "-9|SaveGets()"
end

label 0 1 "Codice      :"
field 0 15
  source  "mCodCau"
  picture "9999"
  valid   "Kob_CtrlCodCau()"
  keys
    "-1#Elenco causali|LkpCaus(mClasDoc,'C')"
  end
  help    "Codice della causale"
end
label 1 1 "Descrizione :"
field 1 15
  source  "mDesCau"
  picture "@!"
  valid   "!Empty(_VAR)"
  help    "Descrizione della causale"
end
