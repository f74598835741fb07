# vidcns: a custodian or location of the assets (code table kind "B"), run
# by the master driver with COD = "B" + code: the code (shown), the place
# of the asset (DESCR) and the person in charge of it (FILLER). F10 saves;
# an existing record: F3 deletes it unless an asset uses it.
top      8
left     14
pagehelp ""
size     "7205Consegnatari/Ubicazioni"
colours  ""
keys     "=If(!TabEdit(), '', If(Esiste, '-9|Memo_Anag("KOB_SalvaCodTab()")§-2#Cancella|KOB_NoCspTab() .and. Dele_Anag("KOB_NoCspTab()")', '-9|Memo_Anag("KOB_SalvaCodTab()")'))"

label 0 1 "Codice               :"
field 0 24
  source  "SubStr(Cod,2,3)"
  when    ".f."
end
label 1 1 "Ubicazione del bene  :"
field 1 24
  source  "tabe->descr"
  when    "TabEdit()"
  valid   "!Empty(_VAR)"
  help    "Luogo in cui si trova il bene"
end
label 2 1 "Consegnatario        :"
field 2 24
  source  "tabe->filler"
  when    "TabEdit()"
  help    "Persona a cui il bene è affidato"
end
