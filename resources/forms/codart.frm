# codart: code form of the articles: a code of 6 characters, a new one
# accepted, or the beginning of a description; Enter opens "vidart". F2
# the list by code or description, Ctrl+F2 the descriptions containing
# the text, F4 a new article (0: the next free code).
top      5
left     40
pagehelp ""
size     "2601Articoli"
colours  ""
keys     ""

label 0 1 "Codice :"
field 0 10
  default "Space(6)"
  picture "@K! XXXXXX"
  valid   "CtrlCod('N', .t., 'art->codice', '', 'art->codice+" "+art->denomi', 'Codice Descrizione', 'Selezione articolo')"
  keys
    "13#Seleziona|If(CtrlCod('N', .t., 'art->codice', '', 'art->codice+" "+art->denomi', 'Codice Descrizione', 'Selezione articolo'), Gest_Anag(_VAR, 'vidart', 1, .t.), .t.)"
    "-1#Elenco|LkpArt()"
    "-21#Ricerca libera|LkpArt()"
    "-3#Nuovo|TGstArcConto('M', '')"
  end
  help    "Codice dell'articolo o inizio della descrizione (F2 = elenco, F4 = nuovo)"
end
