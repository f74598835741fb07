# tcorri: grid of the days of a month over the temporary table `cor`
# (prepare step TCORRI): the day shown, the amount typed; the month's total
# kept on the bottom line by DispCorrMese. F10 saves, F12 imports the
# closures of the cash registers.
top      4
left     44
pagehelp ""
size     "3618    Data                 Importo|#  Totale mese:"
colours  ""
keys     "5|SaveGets()§24|SaveGets()§18|SaveGets()§3|SaveGets()§31|SaveGets()§30|SaveGets()§-9|SaveGets()§-11#Importa da XML|ImportCorri()"

field 0 3
  source  "cor->data"
  when    ".f."
end
field 0 15
  source  "cor->importo"
  picture "@ZE 99,999,999,999.99"
  decode  "DispCorrMese()"
  valid   "_VAR >= 0"
end
