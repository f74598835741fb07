# bcompaz: the period and the companies of the multi-company balance sheet.
# Values in the privates of BCOMPAZ: daData, aData, cAz1..cAz5 (company
# codes; the first is the current company), cCart1..cCart5 (their folder
# names, filled by CtrlCodAz) and cSint ("S" synthetic, by ledger).
top      6
left     30
size     60 11
header   "Bilancio multiaziendale"
keys
  "-9|SaveGets()"
end

label 1 1 "Da data     :"
field 1 15
  source  "daData"
  valid   "!Empty(_VAR)"
  help    "Primo giorno del periodo"
end
label 2 1 "a data     :"
field 2 15
  source  "aData"
  valid   "_VAR >= daData .and. Year(_VAR) == Year(daData)"
  help    "Ultimo giorno del periodo (stesso anno)"
end
label 3 1 "Azienda 1   :"
field 3 15
  source  "cAz1"
  when    ".f."
end
field 3 20
  source  "cCart1"
  when    ".f."
end
label 4 1 "Azienda 2   :"
field 4 15
  source  "cAz2"
  valid   "CtrlCodAz(2)"
  help    "Codice dell'azienda (vuoto = colonna vuota)"
end
field 4 20
  source  "cCart2"
  when    ".f."
end
label 5 1 "Azienda 3   :"
field 5 15
  source  "cAz3"
  valid   "CtrlCodAz(3)"
  help    "Codice dell'azienda (vuoto = colonna vuota)"
end
field 5 20
  source  "cCart3"
  when    ".f."
end
label 6 1 "Azienda 4   :"
field 6 15
  source  "cAz4"
  valid   "CtrlCodAz(4)"
  help    "Codice dell'azienda (vuoto = colonna vuota)"
end
field 6 20
  source  "cCart4"
  when    ".f."
end
label 7 1 "Azienda 5   :"
field 7 15
  source  "cAz5"
  valid   "CtrlCodAz(5)"
  help    "Codice dell'azienda (vuoto = colonna vuota)"
end
field 7 20
  source  "cCart5"
  when    ".f."
end
label 8 1 "Sintetico   :"
field 8 15
  source  "cSint"
  picture "!"
  valid   "_VAR $ 'SN'"
  help    "S = una riga per mastro, N = una riga per conto"
end
