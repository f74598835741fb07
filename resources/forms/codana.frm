# codana: code form of customers, suppliers and carriers (kind in TIPANA):
# a code of 6 digits, a new one accepted, or the beginning of a name; Enter
# opens the detail form "vidana". F2 the list by code or name, Alt+F2 by VAT
# number, Alt+C by fiscal code, Ctrl+F2 the names containing the text; F4 a
# new party (0: the next free code); F9 chooses a file to attach when the
# party is saved.
top      5
left     40
pagehelp ""
size     "2601Anagrafica"
colours  ""
keys
  "-8#Allega file|GetPdf()"
end

label 0 1 "Codice :"
field 0 10
  default "Space(6)"
  picture "@K XXXXXX"
  valid   "CtrlCod('N', .t., 'ana->codice', TipAna, 'ana->codice+" "+ana->ragsoc', 'Codice Ragione sociale', 'Selezione conto')"
  keys
    "13#Seleziona|If(CtrlCod('N', .t., 'ana->codice', TipAna, 'ana->codice+" "+ana->ragsoc', 'Codice Ragione sociale', 'Selezione conto'), Gest_Anag(TipAna+_VAR, 'vidana', 1, .t.), .t.)"
    "-1#Elenco|LkpAna(TipAna)"
    "-31#Ricerca per Partita IVA|LkpPIva(TipAna)"
    "302#Ricerca per Codice fiscale|LkpCf(TipAna)"
    "-21#Ricerca libera|LkpAna(TipAna)"
    "-3#Nuovo|TGstArcConto(TipAna, '')"
  end
  help    "Codice di 6 cifre o inizio della ragione sociale (F2 = elenco, F4 = nuovo)"
end
