# vddt: the range of documents printed by STAMPADOC: type, first and last
# number. Values in the privates of STAMPADOC: mTDoc, daFat, aFat.
top      8
left     25
size     50 6
header   "Stampa documenti"
keys
  "-9|SaveGets()"
end

label 1 1 "dal documento     :"
field 1 21
  source  "mTDoc"
  picture "!!"
  valid   "tabe->(DbSeek('C' + _VAR), Found() .and. Left(filler, 1) $ 'AVCS')"
  help    "Tipo documento (classe A, V, C o S)"
end
field 1 25
  source  "daFat"
  picture "@K 999999"
  valid   "FmtNDoc(.f.)"
  keys
    "-1|LkpDoc(mTDoc, _VAR)"
  end
  help    "Primo numero (vuoto = dal primo)"
end
label 2 1 "al documento     :"
field 2 25
  source  "aFat"
  picture "@K 999999"
  valid   "FmtNDoc(.f.)"
  keys
    "-1|LkpDoc(mTDoc, _VAR)"
  end
  help    "Ultimo numero (vuoto = uguale al primo)"
end
