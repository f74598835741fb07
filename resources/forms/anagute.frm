# anagute: the user card (detail form of codute, run by the master driver
# with COD = "$" + code and ESISTE). Items of the form array, in order: code,
# name, password, rights 1 to 16, help flag, status, last login, last logout.
# Supervisors (SUPVIS) change name, rights and status; rights 15 and 16 only
# the supervisor "000". F10 saves; on an existing card a supervisor also has
# F3 to delete and, when available, the copy to the other companies.
top      4
left     20
pagehelp ""
size     "8419Anagrafe utenti"
colours  ""
keys     "=If(Esiste .and. SupVis, TastiUte, '-9|Memo_Anag("SaveUte()")')"

label 0 1 "Codice    :"
field 0 13
  default "SubStr(Cod,2)"
  when    ".f."
end
label 1 1 "Username  :"
field 1 13
  default "Left(tabe->descr,20)"
  when    "SupVis"
  picture "@!"
  valid   "!Empty(_VAR)"
  help    "Nome dell'utente"
end
label 2 1 "Password  :"
field 2 13
  default "GetPwd()"
  when    "PwdEdit()"
  picture "p@!"
  help    "Nuova password (vuota: resta quella registrata)"
end
label 4 1 "Abilitazioni:"
label 5 1 " 1 :"
field 5 6
  default "BitVal(15)"
  when    "URights(1)"
  picture "!"
  valid   "_VAR $ 'SN'"
  help    "S = abilitato, N = non abilitato"
end
label 5 9 "Supervisione"
label 6 1 " 2 :"
field 6 6
  default "BitVal(14)"
  when    "URights(2)"
  picture "!"
  valid   "_VAR $ 'SN'"
  help    "S = abilitato, N = non abilitato"
end
label 7 1 " 3 :"
field 7 6
  default "BitVal(13)"
  when    "URights(3)"
  picture "!"
  valid   "_VAR $ 'SN'"
  help    "S = abilitato, N = non abilitato"
end
label 8 1 " 4 :"
field 8 6
  default "BitVal(12)"
  when    "URights(4)"
  picture "!"
  valid   "_VAR $ 'SN'"
  help    "S = abilitato, N = non abilitato"
end
label 9 1 " 5 :"
field 9 6
  default "BitVal(11)"
  when    "URights(5)"
  picture "!"
  valid   "_VAR $ 'SN'"
  help    "S = abilitato, N = non abilitato"
end
label 10 1 " 6 :"
field 10 6
  default "BitVal(10)"
  when    "URights(6)"
  picture "!"
  valid   "_VAR $ 'SN'"
  help    "S = abilitato, N = non abilitato"
end
label 11 1 " 7 :"
field 11 6
  default "BitVal(9)"
  when    "URights(7)"
  picture "!"
  valid   "_VAR $ 'SN'"
  help    "S = abilitato, N = non abilitato"
end
label 12 1 " 8 :"
field 12 6
  default "BitVal(8)"
  when    "URights(8)"
  picture "!"
  valid   "_VAR $ 'SN'"
  help    "S = abilitato, N = non abilitato"
end
label 5 43 " 9 :"
field 5 48
  default "BitVal(7)"
  when    "URights(9)"
  picture "!"
  valid   "_VAR $ 'SN'"
  help    "S = abilitato, N = non abilitato"
end
label 6 43 "10 :"
field 6 48
  default "BitVal(6)"
  when    "URights(10)"
  picture "!"
  valid   "_VAR $ 'SN'"
  help    "S = abilitato, N = non abilitato"
end
label 7 43 "11 :"
field 7 48
  default "BitVal(5)"
  when    "URights(11)"
  picture "!"
  valid   "_VAR $ 'SN'"
  help    "S = abilitato, N = non abilitato"
end
label 8 43 "12 :"
field 8 48
  default "BitVal(4)"
  when    "URights(12)"
  picture "!"
  valid   "_VAR $ 'SN'"
  help    "S = abilitato, N = non abilitato"
end
label 9 43 "13 :"
field 9 48
  default "BitVal(3)"
  when    "URights(13)"
  picture "!"
  valid   "_VAR $ 'SN'"
  help    "S = abilitato, N = non abilitato"
end
label 10 43 "14 :"
field 10 48
  default "BitVal(2)"
  when    "URights(14)"
  picture "!"
  valid   "_VAR $ 'SN'"
  help    "S = abilitato, N = non abilitato"
end
label 11 43 "15 :"
field 11 48
  default "BitVal(1)"
  when    "URights(15)"
  picture "!"
  valid   "_VAR $ 'SN'"
  help    "S = abilitato, N = non abilitato"
end
label 12 43 "16 :"
field 12 48
  default "BitVal(0)"
  when    "URights(16)"
  picture "!"
  valid   "_VAR $ 'SN'"
  help    "S = abilitato, N = non abilitato"
end
label 14 1 "Help su tasti e campi :"
field 14 25
  default "SubStr(tabe->filler,34,1)"
  picture "!"
  valid   "_VAR $ ' SN'"
  help    "N = nasconde l'help di tasti e campi"
end
label 15 1 "Attivo  :"
field 15 25
  default "SubStr(tabe->filler,1,1)"
  when    "SupVis"
  picture "!"
  valid   "_VAR $ ' *N'"
  help    "* = collegato, N = sospeso"
end
label 17 1 "Ultimo accesso :"
field 17 18
  default "DToC(SToD(SubStr(tabe->filler,2,8)))+' '+SubStr(tabe->filler,10,8)"
  when    ".f."
end
label 18 1 "Ultima uscita  :"
field 18 18
  default "DToC(SToD(SubStr(tabe->filler,18,8)))+' '+SubStr(tabe->filler,26,8)"
  when    ".f."
end
