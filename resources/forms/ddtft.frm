# ddtft: the reprint of a delivery note already invoiced: type and number.
# Values in the privates of M_PRG622: mTDoc, mNDoc.
top      8
left     25
size     44 5
header   "Ristampa bolla fatturata"
keys
  "-9|SaveGets()"
end

label 1 1 "Ristampa bolla :"
field 1 18
  source  "mTDoc"
  picture "!!"
  valid   "tabe->(DbSeek('C' + _VAR), Found() .and. Left(filler, 1) == 'S')"
  help    "Tipo bolla (classe S)"
end
field 1 22
  source  "mNDoc"
  picture "@K 999999"
  valid   "FmtNDoc(.f.)"
  keys
    "-1|LkpBol(mTDoc)"
  end
  help    "Numero della bolla fatturata"
end
