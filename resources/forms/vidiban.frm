# vidiban: detail form of a company bank account (code table kind "N"), run
# by the master driver with COD = "N" + code. Fields in order: code (shown),
# IBAN, document type of imported statements, bank account of the chart,
# BIC. The bank's and the branch's names (shared table `abi`) are shown
# under the IBAN. F10 saves (SAVEIBAN).
top      5
left     10
pagehelp ""
size     "9011Conto bancario"
colours  ""
keys     "=If(!TabEdit(), '', If(Esiste, '-9|Memo_Anag("SaveIban()")§-2|Dele_Anag("")', '-9|Memo_Anag("SaveIban()")'))"

label 0 1 "Codice              :"
field 0 23
  source  "SubStr(Cod,2,3)"
  when    ".f."
end
label 1 1 "Codice IBAN         :"
field 1 23
  source  "Left(tabe->descr,27)"
  when    "TabEdit()"
  picture "@! NNNNNNNNNNNNNNNNNNNNNNNNNNN"
  decode  "KOB_DispAbi()"
  valid   "!Empty(_VAR) .and. (Left(_VAR,2) != 'IT' .or. CtrlIban(_VAR))"
  help    "IBAN del conto corrente"
end
label 6 1 "Tipo doc. estratti  :"
field 6 23
  source  "SubStr(tabe->filler,1,2)"
  when    "TabEdit()"
  picture "@! XX"
  valid   "KOB_CtrlCauP()"
  keys
    "-1#Elenco tipi|LkpTab('C', "SubStr(tabe->filler,1,1)=='P'")"
  end
  help    "Tipo di documento (prima nota) degli estratti conto importati (F2 = elenco)"
end
label 7 1 "Conto contabile     :"
field 7 23
  source  "SubStr(tabe->filler,3,6)"
  when    "TabEdit()"
  picture "999999"
  valid   "KOB_CtrlConto()"
  keys
    "-1#Elenco conti|LkpConti()"
  end
  help    "Conto del piano dei conti della banca (F2 = elenco)"
end
label 8 1 "BIC                 :"
field 8 23
  source  "If(Empty(SubStr(tabe->filler,9,11)), PreBic(GetVal(2)), SubStr(tabe->filler,9,11))"
  when    "TabEdit()"
  picture "@! XXXXXXXXXXX"
  valid   "CtrlBic(GetVal(2))"
  help    "Codice BIC della banca: 8 o 11 caratteri"
end
