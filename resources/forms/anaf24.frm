# anaf24: one F24 form (EDITF24): due date, status, description, the office
# and act codes of the tax-authority debit lines, and the table of the
# section totals drawn by F24Tot(). F4..F8 open the grids of the sections;
# F9 prints the form; F10 checks and saves it (CtrlF24); F3 deletes an
# existing form.
top      3
left     24
size     "="7213Delega F24 n. " + CodF24"
keys     "=If(Esiste, '-2#Elimina|DeleF24()§', '') + '-3#Erario|F24Tot(TabEntry("ef24", "PrepEF24"))§-4#INPS|F24Tot(TabEntry("if24", "PrepIF24"))§-5#Regioni|F24Tot(TabEntry("rf24", "PrepRF24"))§-6#ICI|F24Tot(TabEntry("cf24", "PrepCF24"))§-7#INAIL|F24Tot(TabEntry("lf24", "PrepLF24"))§-8#Stampa delega|PrintF24()§-9|CtrlF24()'"

label 0 1 "Scadenza    :"
field 0 15
  source  "SCADF24"
  picture "@D"
  decode  "F24Tot()"
  valid   "!Empty(_VAR)"
  help    "Data di scadenza della delega"
end
label 0 30 "Status :"
field 0 39
  source  "STATUSF24"
  picture "!"
  valid   "_VAR $ 'PT'"
  help    "P = pronta, T = trasmessa"
end
label 1 1 "Descrizione :"
field 1 15
  source  "DESCF24"
end
label 2 1 "Codice ufficio :"
field 2 18
  source  "SEDATT"
  picture "@!"
  valid   "Empty(_VAR) .or. Len(AllTrim(_VAR)) == 3"
  help    "Codice ufficio delle righe a debito della sezione Erario"
end
label 2 30 "Codice atto :"
field 2 44
  source  "CODATT"
  picture "@!"
  valid   "Empty(SEDATT) .or. !Empty(_VAR)"
  help    "Codice atto (obbligatorio con il codice ufficio)"
end
label 4 1 "Sezione               Debito           Credito             Saldo"
