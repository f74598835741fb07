# vidcc: a bank statement: its workbook, its company bank account, its note
# and where the workbook keeps the account number, the first row and the
# five columns. Values in the privates of IMPORTEC (mEcFile, mEcConto,
# mEcNote, mEcNumCc, mEcRiga, mEcColData .. mEcColDescr, mEcSaldo).
# F10 saves (MEMIMPEC); F3 deletes an existing statement (ELIMINAEC).
top      4
left     5
size     90 17
header   "Estratto conto bancario"
keys     "=If(mEcEsiste, '-9#Memorizza|SaveGets()§-2#Elimina|EliminaEc()', '-9#Memorizza|SaveGets()')"

label 1 1 "Nome file di importazione      :"
field 1 34
  source  "mEcFile"
  picture "@S50"
  when    "ForzaSceltaXlsx()"
  valid   "!Empty(_VAR)"
  keys
    "-1#Selezione file|ScegliEc()"
  end
  help    "File XLSX dell'estratto conto (F2 = selezione file)"
end
label 2 1 "Codice IBAN c/c da importare   :"
field 2 34
  source  "mEcConto"
  picture "@K 999"
  when    "!mEcEsiste"
  decode  "EcIban(_VAR)"
  valid   "CtrlContoEc(_VAR)"
  keys
    "-1#Elenco conti|LkpTab('N')"
  end
  help    "Conto corrente aziendale (F2 = elenco)"
end
label 4 1 "Note :"
field 4 8
  source  "mEcNote"
  picture "@S40"
  valid   "!Empty(_VAR)"
  help    "Note dell'estratto conto"
end
label 6 1 "Rif. cella n. c/c  :"
field 6 22
  source  "mEcNumCc"
  picture "@! A9"
  valid   "!Empty(_VAR)"
  help    "Cella che contiene il numero del conto corrente (es. B3)"
end
label 7 1 "Riga inizio import :"
field 7 22
  source  "mEcRiga"
  picture "99"
  valid   "_VAR > 0"
  help    "Prima riga dei movimenti"
end
label 9 1 "Colonna  Data                        :"
field 9 41
  source  "mEcColData"
  picture "*@! A"
  valid   "CtrlColEc(1)"
  help    "Lettera della colonna delle date"
end
label 10 1 "Colonna  Addebiti                    :"
field 10 41
  source  "mEcColDare"
  picture "*@! A"
  valid   "CtrlColEc(2)"
  help    "Lettera della colonna degli addebiti (vuota con importi con segno)"
end
label 11 1 "Colonna  Accrediti/Importi con segno :"
field 11 41
  source  "mEcColAvere"
  picture "*@! A"
  valid   "CtrlColEc(3)"
  help    "Lettera della colonna degli accrediti o degli importi con segno"
end
label 12 1 "Colonna  Causale                     :"
field 12 41
  source  "mEcColCaus"
  picture "*@! A"
  valid   "CtrlColEc(4)"
  help    "Lettera della colonna della causale"
end
label 13 1 "Colonna  Descrizione                 :"
field 13 41
  source  "mEcColDescr"
  picture "*@! A"
  valid   "CtrlColEc(5)"
  help    "Lettera della colonna della descrizione"
end
label 15 1 "Saldo inizio periodo  :"
field 15 25
  source  "mEcSaldo"
  picture "@ZE 99,999,999,999,999.99"
  help    "Saldo di inizio periodo, per il messaggio finale"
end
