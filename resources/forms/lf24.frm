# lf24: grid of the work-accident lines of an F24 form over `tf24` (prepare
# step PrepLF24): office (5 digits, above 1000), insurance position (8
# digits, above 0), check digits, reference number (6 digits, above 0),
# reason, debit, credit. F10 saves, F3 deletes a row, Shift+F3 empties the
# section.
top      5
left     4
pagehelp ""
size     "6112Sede  Pos.Ass./cc N.Rif. Caus.        Debito        Credito"
colours  ""
keys     "5|SaveGets()§24|SaveGets()§18|SaveGets()§3|SaveGets()§-2|.T.§-12|.T.§-9|SaveGets()"

field 0 1
  source  "tf24->sede"
  picture "99999"
  valid   "F24RigaVuota() .or. (Val(_VAR) > 1000)"
  help    "Codice sede (5 cifre)"
end
field 0 7
  source  "tf24->matrinps"
  picture "99999999"
  valid   "F24RigaVuota() .or. (Val(_VAR) > 0)"
  help    "Numero di posizione assicurativa (8 cifre)"
end
field 0 16
  source  "tf24->tributo"
  picture "99"
  valid   "F24RigaVuota() .or. (Len(AllTrim(_VAR)) == 2)"
  help    "Codice di controllo (2 cifre)"
end
field 0 19
  source  "tf24->perini"
  picture "999999"
  valid   "F24RigaVuota() .or. (Val(_VAR) > 0)"
  help    "Numero di riferimento (6 cifre)"
end
field 0 26
  source  "tf24->perfin"
  picture "!"
  help    "Causale"
end
field 0 32
  source  "tf24->debito"
  picture "@ZE 999,999,999.99"
  decode  "TotF24('L')"
  valid   "_VAR >= 0"
end
field 0 47
  source  "tf24->credito"
  picture "@ZE 999,999,999.99"
  decode  "TotF24('L')"
  valid   "_VAR >= 0"
end
