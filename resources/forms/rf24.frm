# rf24: grid of the section "J" lines of an F24 form over `tf24` (prepare
# step PrepRF24): the region (2 digits, 01-21), tax code, instalment, year, debit,
# credit. F10 saves, F3 deletes a row, Shift+F3 empties the section.
top      5
left     4
pagehelp ""
size     "6012Reg. Tributo Rateaz.  Anno           Debito        Credito"
colours  ""
keys     "5|SaveGets()§24|SaveGets()§18|SaveGets()§3|SaveGets()§-2|.T.§-12|.T.§-9|SaveGets()"

field 0 1
  source  "tf24->sede"
  picture "99"
  default "'14'"
  valid   "F24RigaVuota() .or. (Val(_VAR) >= 1 .and. Val(_VAR) <= 21 .and. Len(AllTrim(_VAR)) == 2)"
  help    "Codice regione (01-21)"
end
field 0 6
  source  "tf24->tributo"
  picture "@!"
  valid   "F24RigaVuota() .or. (!Empty(_VAR))"
  help    "Codice tributo"
end
field 0 14
  source  "tf24->rateaz"
  picture "@!"
  help    "Rateazione"
end
field 0 23
  source  "tf24->anno"
  picture "9999"
  help    "Anno di riferimento"
end
field 0 31
  source  "tf24->debito"
  picture "@ZE 999,999,999.99"
  decode  "TotF24('J')"
  valid   "_VAR >= 0"
end
field 0 46
  source  "tf24->credito"
  picture "@ZE 999,999,999.99"
  decode  "TotF24('J')"
  valid   "_VAR >= 0"
end
