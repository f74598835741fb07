# riporti: the period of the journal book (current year), the debit and
# credit carried in from earlier parts of the book, whether pages are
# numbered and the last page printed in final form. Values in the
# privates of LIBGIO.
top      6
left     30
size     54 10
header   "Libro giornale"
keys
  "-9|SaveGets()"
end

label 1 1 "da data                :"
field 1 26
  source  "daData"
  valid   "!Empty(_VAR) .and. Year(_VAR) == Val(CODAN)"
  help    "Primo giorno stampato (anno in corso)"
end
label 2 1 "a data                 :"
field 2 26
  source  "aData"
  valid   "_VAR >= daData .and. Year(_VAR) == Year(daData)"
  help    "Ultimo giorno stampato (stesso anno)"
end
label 4 1 "riporto dare           :"
field 4 26
  source  "PrgD"
  picture "@ZE 99,999,999,999.99"
  help    "Dare delle parti del libro già stampate"
end
label 5 1 "riporto avere          :"
field 5 26
  source  "PrgA"
  picture "@ZE 99,999,999,999.99"
  help    "Avere delle parti del libro già stampate"
end
label 7 1 "Stampo numerazione     :"
field 7 26
  source  "Numera"
  picture "!"
  valid   "_VAR $ 'SN'"
  help    "S = numera le pagine, N = senza numeri"
end
label 8 1 "Ultima pagina stampata :"
field 8 26
  source  "PagGio"
  picture "@ZE 9,999"
  help    "Numero dell'ultima pagina stampata in definitivo"
end
