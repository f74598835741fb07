# vriten: the withholding of an invoice ("Prospetto ritenuta d'acconto"):
# tax code, the amounts of the fee with whether each bears VAT and income
# tax, the VAT, the withholding rate and the part of the fee subject to
# income tax, the withholding and the other withholdings. Every amount
# redraws the totals (AggTotRit): RitTotale, RitImpIva, RitImponib,
# RitNetto. F10 confirms; F3 leaves the form so that the invoice loses its
# withholding.
top      4
left     20
size     "7818Prospetto ritenuta d'acconto"
colours  ""
keys
  "-9#Conferma|SaveGets()"
  "-2#Cancella ritenuta|Kob_CancRit()"
end

label 0 1 "Codice Tributo :"
field 0 18
  source  "CodRit"
  picture "9999"
  valid   "Val(_VAR) > 1000"
  help    "Codice tributo della ritenuta"
end
label 1 46 "IVA   IRPEF"
label 2 1 "Compenso lordo ..........."
field 2 28
  source  "Lordo"
  picture "@ZE 999,999,999.99"
  valid   "_VAR != 0 .and. AggTotRit()"
  help    "Compenso lordo"
end
label 2 47 "si     si"
label 3 1 "Contributo sogg. ritenuta."
field 3 29
  source  "Inps4"
  picture "@ZE 99,999,999.99"
  valid   "AggTotRit()"
  help    "Contributo soggetto a ritenuta"
end
label 3 47 "si     si"
label 4 1 "Contr. non sogg. ritenuta."
field 4 29
  source  "Rimb2"
  picture "@ZE 99,999,999.99"
  valid   "AggTotRit()"
  help    "Contributo non soggetto a ritenuta"
end
label 4 47 "si     no"
label 5 1 "Rimborso spese forfettarie"
field 5 29
  source  "RimbForf"
  picture "@ZE 99,999,999.99"
  valid   "AggTotRit()"
  help    "Rimborso spese forfettarie"
end
label 5 47 "si     si"
label 6 1 "Rimborso spese documentate"
field 6 29
  source  "RimbDocum"
  picture "@ZE 99,999,999.99"
  valid   "AggTotRit()"
  help    "Rimborso spese documentate"
end
label 6 47 "no     no"
label 7 1 "Totale :"
field 7 28
  source  "RitTotale"
  picture "@ZE 999,999,999.99"
  when    ".f."
end
label 9 1 "IVA ("
field 9 7
  source  "mAliq"
  picture "@Z 99"
  valid   "_ClcIvaRit()"
  help    "Aliquota IVA"
end
label 9 10 "%)"
field 9 28
  source  "mIva"
  picture "@ZE 999,999,999.99"
  when    "_ClcRi()"
  valid   "AggTotRit()"
  help    "Imposta"
end
field 9 50
  source  "RitImpIva"
  picture "@ZE 999,999,999.99"
  when    ".f."
end
label 11 1 "Ritenuta ("
field 11 12
  source  "mAlRit"
  picture "@ZE 99.99"
  valid   "_VAR >= 0 .and. _ClcRr()"
  help    "Aliquota della ritenuta"
end
label 11 18 "%) Impon."
field 11 28
  source  "PercIrpef"
  picture "999"
  valid   "_VAR >= 1 .and. _VAR <= 100 .and. _ClcRr()"
  help    "Percentuale del compenso soggetta a IRPEF"
end
label 11 32 "%"
field 11 34
  source  "RitAcc"
  picture "@ZE 999,999,999.99"
  valid   "AggTotRit()"
  help    "Ritenuta d'acconto"
end
field 11 54
  source  "RitImponib"
  picture "@ZE 999,999,999.99"
  when    ".f."
end
label 13 1 "Altre ritenute (INPS L.335/95, ENASARCO, ecc.) :"
field 13 51
  source  "RitInps"
  picture "@ZE 99,999,999.99"
  valid   "AggTotRit()"
  help    "Altre ritenute: INPS, ENASARCO, casse di previdenza"
end
label 15 1 "Netto a pagare :"
field 15 28
  source  "RitNetto"
  picture "@ZE 999,999,999.99"
  when    ".f."
end
