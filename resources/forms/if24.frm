# if24: grid of the social-security lines of an F24 form over `tf24`
# (prepare step PrepIF24): office (4 digits), contribution reason,
# registration number, period from and to ("mm/yyyy", zero or a month of a
# year after 2000 and not after the current one; the end not before the
# start), debit, credit. F10 saves, F3 deletes a row, Shift+F3 empties the
# section.
top      5
left     2
pagehelp ""
size     "7612Sede Contr.     Matricola      Per.da   Per.a        Debito        Credito"
colours  ""
keys     "5|SaveGets()§24|SaveGets()§18|SaveGets()§3|SaveGets()§-2|.T.§-12|.T.§-9|SaveGets()"

field 0 1
  source  "tf24->sede"
  picture "9999"
  valid   "F24RigaVuota() .or. (Len(AllTrim(_VAR)) == 4)"
  help    "Codice sede (4 cifre)"
end
field 0 6
  source  "tf24->tributo"
  picture "@!"
  valid   "F24RigaVuota() .or. (!Empty(_VAR))"
  help    "Causale contributo"
end
field 0 17
  source  "tf24->matrinps"
  picture "@!S13"
  valid   "F24RigaVuota() .or. (!Empty(_VAR))"
  help    "Matricola INPS / codice fiscale / filiale azienda"
end
field 0 32
  source  "tf24->perini"
  picture "@R 99/9999"
  valid   "Val(_VAR) == 0 .or. (Val(Left(_VAR, 2)) >= 1 .and. Val(Left(_VAR, 2)) <= 12 .and. Val(Right(_VAR, 4)) > 2000 .and. Val(Right(_VAR, 4)) <= Year(Date()))"
  help    "Periodo da (mm/aaaa)"
end
field 0 41
  source  "tf24->perfin"
  picture "@R 99/9999"
  valid   "Val(_VAR) == 0 .or. (Val(Left(_VAR, 2)) >= 1 .and. Val(Left(_VAR, 2)) <= 12 .and. Val(Right(_VAR, 4)) > 2000 .and. Val(Right(_VAR, 4)) <= Year(Date()) .and. Right(_VAR, 4) + Left(_VAR, 2) >= Right(if24[4], 4) + Left(if24[4], 2))"
  help    "Periodo a (mm/aaaa, non prima del periodo da)"
end
field 0 48
  source  "tf24->debito"
  picture "@ZE 9,999,999.99"
  decode  "TotF24('I')"
  valid   "_VAR >= 0"
end
field 0 63
  source  "tf24->credito"
  picture "@ZE 9,999,999.99"
  decode  "TotF24('I')"
  valid   "_VAR >= 0"
end
