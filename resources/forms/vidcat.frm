# vidcat: a depreciation category (code table kind "Q"), run by the master
# driver with COD = "Q" + code. Fields: code (shown), name, coefficient and
# the asset, expense and fund accounts packed in FILLER. F10 saves
# (SALVACAT); an existing category: F3 deletes it unless an asset uses it
# (KOB_NoCspTab, before the question and after it).
top      6
left     20
pagehelp ""
size     "7208Categorie di ammortamento"
colours  ""
keys     "=If(!TabEdit(), '', If(Esiste, '-9|Memo_Anag("SalvaCat()")§-2#Cancella|KOB_NoCspTab() .and. Dele_Anag("KOB_NoCspTab()")', '-9|Memo_Anag("SalvaCat()")'))"

label 0 1 "Categoria           :"
field 0 23
  source  "SubStr(Cod,2,3)"
  when    ".f."
end
label 1 1 "Descrizione         :"
field 1 23
  source  "tabe->descr"
  when    "TabEdit()"
  valid   "!Empty(_VAR)"
end
label 2 1 "Aliquota ammortam.  :"
field 2 23
  source  "Val(SubStr(tabe->filler,1,5))"
  when    "TabEdit()"
  picture "@ZE 999.99"
  valid   "_VAR > 0"
end
label 3 1 "Conto bene          :"
field 3 23
  source  "SubStr(tabe->filler,6,6)"
  when    "TabEdit()"
  picture "@K 999999"
  decode  "TVConto('G', , 30)"
  valid   "TCtConto('G', .T.)"
  keys
    "-1#Elenco conti|TLkpConto('G')"
  end
end
label 4 1 "Conto ammortamento  :"
field 4 23
  source  "SubStr(tabe->filler,12,6)"
  when    "TabEdit()"
  picture "@K 999999"
  decode  "TVConto('G', , 30)"
  valid   "TCtConto('G', .T.)"
  keys
    "-1#Elenco conti|TLkpConto('G')"
  end
end
label 5 1 "Conto fondo         :"
field 5 23
  source  "SubStr(tabe->filler,18,6)"
  when    "TabEdit()"
  picture "@K 999999"
  decode  "TVConto('G', , 30)"
  valid   "TCtConto('G', .T.)"
  keys
    "-1#Elenco conti|TLkpConto('G')"
  end
end
