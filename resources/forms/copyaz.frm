# copyaz: the copy of a company's tables into another company and year:
# source data root, year, code and folder name in the privates SDRIVE,
# SANNO, SAZIE and SDESAZ, the destination in DDRIVE, DANNO, DAZIE and
# DDESAZ. F10 runs the copy (COPYAZ), which ends the form.
top      6
left     30
size     "6810Copia archivi azienda"
keys     "-9#Copia|CopyAz()"

label 0 1 "Drive sorgente :"
field 0 18
  source  "M->SDrive"
  picture "@K"
  valid   "!Empty(_VAR)"
  help    "Cartella dati dell'azienda da copiare"
end

label 1 1 "Esercizio      :"
field 1 18
  source  "M->SAnno"
  picture "@K 9999"
  valid   "AllDigits(_VAR, 4) .and. Val(_VAR) > 2001 .and. (M->SAnno := _VAR, .T.)"
end

label 2 1 "Codice azienda :"
field 2 18
  source  "M->SAzie"
  picture "@K 999"
  valid   "CtrlAzie(M->SAnno, .T., M->SDrive)"
  keys
    "-1|LkpAzieD(.T., M->SDrive, M->SAnno)"
  end
end

label 3 1 "Nome azienda   :"
field 3 18
  source  "M->SDesAz"
  picture "@!K NNNNNNNN"
  valid   "!Empty(_VAR)"
  keys
    "-1|LkpAzieD(.F., M->SDrive, M->SAnno)"
  end
end

label 5 1 "Drive destinaz.:"
field 5 18
  source  "M->DDrive"
  picture "@K"
  valid   "!Empty(_VAR)"
  help    "Cartella dati dell'azienda di destinazione"
end

label 6 1 "Esercizio      :"
field 6 18
  source  "M->DAnno"
  picture "@K 9999"
  valid   "AllDigits(_VAR, 4) .and. Val(_VAR) > 2001 .and. (M->DAnno := _VAR, .T.)"
end

label 7 1 "Codice azienda :"
field 7 18
  source  "M->DAzie"
  picture "@K 999"
  valid   "CtrlAzie(M->DAnno, .F., M->DDrive)"
  keys
    "-1|LkpAzieD(.T., M->DDrive, M->DAnno)"
  end
end

label 8 1 "Nome azienda   :"
field 8 18
  source  "M->DDesAz"
  picture "@!K NNNNNNNN"
  valid   "CtrlDesAz()"
  keys
    "-1|LkpAzieD(.F., M->DDrive, M->DAnno)"
  end
end
