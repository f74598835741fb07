# viddesc: a standard description of the assets (code table kind "D"), run
# by the master driver with COD = "D" + code: the code (shown) and the text
# the asset form offers with F2 on its description. F10 saves; an existing
# record: F3 deletes it.
top      8
left     20
pagehelp ""
size     "6604Descrizioni standard"
colours  ""
keys     "=If(!TabEdit(), '', If(Esiste, '-9|Memo_Anag("KOB_SalvaCodTab()")§-2#Cancella|Dele_Anag("")', '-9|Memo_Anag("KOB_SalvaCodTab()")'))"

label 0 1 "Codice               :"
field 0 24
  source  "SubStr(Cod,2,3)"
  when    ".f."
end
label 1 1 "Descrizione standard :"
field 1 24
  source  "tabe->descr"
  when    "TabEdit()"
  valid   "!Empty(_VAR)"
  help    "Descrizione proposta dall'anagrafica cespiti"
end
