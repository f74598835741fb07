# trasfaz: the company and year the chart migration writes to, in the
# privates DANNO, DAZIE and DDESAZ (the code must exist in that year).
top      9
left     30
size     "6204Migrazione piano dei conti"
keys     "-9|SaveGets()"

label 0 1 "Esercizio      :"
field 0 18
  source  "M->DAnno"
  picture "@K 9999"
  valid   "AllDigits(_VAR, 4) .and. Val(_VAR) > 2001 .and. (M->DAnno := _VAR, .T.)"
end

label 1 1 "Codice azienda :"
field 1 18
  source  "M->DAzie"
  picture "@K 999"
  valid   "CtrlAzie(M->DAnno, .T.)"
  keys
    "-1|LkpAzieD(.T., ThisApp():cDatPath, M->DAnno)"
  end
end

label 2 1 "Nome azienda   :"
field 2 18
  source  "M->DDesAz"
  picture "@!K NNNNNNNN"
  valid   "CtrlDesAz()"
  keys
    "-1|LkpAzieD(.F., ThisApp():cDatPath, M->DAnno)"
  end
end
