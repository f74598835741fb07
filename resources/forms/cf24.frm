# cf24: grid of the section "K" lines of an F24 form over `tf24` (prepare
# step PrepCF24): the body code (4 characters), tax code, instalment, year, debit,
# credit. F10 saves, F3 deletes a row, Shift+F3 empties the section.
top      5
left     4
pagehelp ""
size     "6012Ente Tributo Rateaz.  Anno           Debito        Credito"
colours  ""
keys     "5|SaveGets()§24|SaveGets()§18|SaveGets()§3|SaveGets()§-2|.T.§-12|.T.§-9|SaveGets()"

field 0 1
  source  "tf24->sede"
  picture "@!"
  valid   "F24RigaVuota() .or. (Len(AllTrim(_VAR)) == 4)"
  help    "Codice ente (4 caratteri)"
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
  decode  "TotF24('K')"
  valid   "_VAR >= 0"
end
field 0 46
  source  "tf24->credito"
  picture "@ZE 999,999,999.99"
  decode  "TotF24('K')"
  valid   "_VAR >= 0"
end
