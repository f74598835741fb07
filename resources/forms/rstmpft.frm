# rstmpft: the reprint of sales invoices: type, first and last number and
# an optional goods group. Values in the privates of M_RSTMPFT.
top      8
left     25
size     50 7
header   "Ristampa fatture"
keys
  "-9|SaveGets()"
end

label 1 1 "dalla fatt. n.:"
field 1 17
  source  "mTDoc"
  picture "!!"
  valid   "tabe->(DbSeek('C' + _VAR), Found() .and. Left(filler, 1) == 'V')"
  help    "Tipo fattura di vendita"
end
field 1 21
  source  "daFat"
  picture "@K 999999"
  valid   "FmtNDoc(.f.)"
  keys
    "-1|LkpDoc(mTDoc, _VAR)"
  end
  help    "Primo numero"
end
label 2 1 "alla fatt. n.:"
field 2 21
  source  "aFat"
  picture "@K 999999"
  valid   "FmtNDoc(.f.)"
  keys
    "-1|LkpDoc(mTDoc, _VAR)"
  end
  help    "Ultimo numero"
end
label 3 1 "Gruppo merceologico :"
field 3 23
  source  "mGruppo"
  picture "@K XXX"
  help    "Gruppo merceologico (vuoto = tutti)"
end
