# ef24: grid of the tax-authority lines of an F24 form over `tf24` (prepare
# step PrepEF24): tax code, instalment, year, debit, credit; the section's
# totals beside the grid (TotF24). F10 saves, F3 deletes a row, Shift+F3
# empties the section. An empty row (F24RigaVuota) is let go with Up, Down,
# F3, F10 or Esc, and is not stored.
top      5
left     4
pagehelp ""
size     "5612Tributo Rateaz.  Anno           Debito        Credito"
colours  ""
keys     "5|SaveGets()§24|SaveGets()§18|SaveGets()§3|SaveGets()§-2|.T.§-12|.T.§-9|SaveGets()"

field 0 1
  source  "tf24->tributo"
  picture "@!"
  valid   "F24RigaVuota() .or. (!Empty(_VAR))"
  help    "Codice tributo"
end
field 0 9
  source  "tf24->rateaz"
  picture "@!"
  help    "Rateazione"
end
field 0 18
  source  "tf24->anno"
  picture "9999"
  valid   "Empty(_VAR) .or. Val(_VAR) <= Year(Date()) + 1"
  help    "Anno di riferimento (al massimo l'anno prossimo)"
end
field 0 25
  source  "tf24->debito"
  picture "@ZE 999,999,999.99"
  decode  "TotF24('E')"
  valid   "_VAR >= 0"
end
field 0 40
  source  "tf24->credito"
  picture "@ZE 999,999,999.99"
  decode  "TotF24('E')"
  valid   "_VAR >= 0"
end
