# vidstd: a record of the code table holding only a text (standard
# descriptions "D", custodians and locations "B"), run by the master driver
# with COD = kind + code. F10 saves; an existing record: F3 deletes it.
top      8
left     20
pagehelp ""
size     "6003Tabella"
colours  ""
keys     "=If(!TabEdit(), '', If(Esiste, '-9|Memo_Anag("KOB_SalvaCodTab()")§-2#Cancella|Dele_Anag("")', '-9|Memo_Anag("KOB_SalvaCodTab()")'))"

label 0 1 "Codice      :"
field 0 15
  source  "SubStr(Cod,2,3)"
  when    ".f."
end
label 1 1 "Descrizione :"
field 1 15
  source  "tabe->descr"
  when    "TabEdit()"
  valid   "!Empty(_VAR)"
end
