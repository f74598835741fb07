# allpn: the document type and the period of the list of the attachments of
# journal documents. Values in the privates of ALL_CTRL_PN.
top      7
left     25
size     50 7
header   "Elenco allegati prima nota"
keys
  "-9|SaveGets()"
end

label 1 1 "Tipo documento :"
field 1 18
  source  "mTDoc"
  picture "@!"
  valid   "!Empty(_VAR)"
  help    "Tipo del documento di prima nota"
end
label 3 1 "dalla data     :"
field 3 18
  source  "daData"
  valid   "!Empty(_VAR)"
  help    "Prima data dei documenti"
end
label 4 1 "alla data      :"
field 4 18
  source  "aData"
  valid   "_VAR >= daData"
  help    "Ultima data dei documenti"
end
