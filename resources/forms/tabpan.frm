# tabpan: grid of the custom-field definitions of one kind (TIPANA) over the
# temporary copy `tmppan` (prepare step PREPPAN): name (up to 8 letters and
# digits), label, type (C text, N number, D date), length of a text. F10
# saves, F3 deletes a row, Shift+F3 empties the list.
top      5
left     20
pagehelp ""
size     "5614Codice   Etichetta                Tipo  Lung.|#Campi personalizzati"
colours  ""
keys     "5|SaveGets()§24|SaveGets()§-2|.T.§-12|.T.§-9|SaveGets()"

field 0 1
  source  "tmppan->nome"
  picture "@! XXXXXXXX"
  valid   "KOB_PanNome()"
  help    "Nome del campo: fino a 8 lettere e cifre"
end
field 0 10
  source  "tmppan->etic"
  valid   "!Empty(_VAR)"
  help    "Etichetta mostrata accanto al valore"
end
field 0 37
  source  "tmppan->tipo"
  picture "!"
  valid   "_VAR $ 'CND' .and. !Empty(_VAR)"
  help    "C testo, N numero, D data"
end
field 0 43
  source  "tmppan->lung"
  picture "99"
  when    "tabpan[3] == 'C'"
  valid   "tabpan[3] != 'C' .or. _VAR > 0"
  help    "Lunghezza del testo"
end
