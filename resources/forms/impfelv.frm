# impfelv: choices of the import of issued e-invoices: document type, revenue
# account, the text stripped from the invoice numbers on the left and on the
# right, the automatic payment and its account, the review of new customers.
top      5
left     10
pagehelp ""
size     "7207Acquisizione fatture elettroniche di vendita"
colours  ""
keys     "-9|SaveGets()"

label 0 1 "Tipo documento  :"
field 0 19
  source  "MTDOC"
  picture "@K! XX"
  valid   "FelvCtrlTipo(MTDOC)"
  keys
    "-11#Tipo Documento|FelvTipDoc()"
  end
  help    "Tipo documento delle fatture di vendita (Shift+F2 = elenco)"
end
label 1 1 "Conto di ricavo :"
field 1 19
  source  "CCODTEMP"
  picture "@K 999999"
  valid   "FelvCtrlConto(CCODTEMP, '4')"
  keys
    "-1#Elenco conti|FelvConti('4', 'CCODTEMP')"
    "-21#Ricerca libera|FelvConti('4', 'CCODTEMP')"
  end
  help    "Conto di ricavo delle fatture (F2 = elenco)"
end
label 2 1 "Eliminare dal numero fattura a sinistra i caratteri"
field 2 54
  source  "CPREFNUM"
  picture "@K XXXXXXXXXX"
  help    "Caratteri da togliere all'inizio del numero fattura"
end
label 3 1 "e a destra i caratteri"
field 3 54
  source  "CPOSTNUM"
  picture "@K XXXXXXXXXX"
  help    "Il numero fattura termina dove iniziano questi caratteri"
end
label 4 1 "Generazione pagamento automatico :"
field 4 54
  source  "CPAGA"
  picture "@K! X"
  valid   "CPAGA $ 'SN'"
  help    "S = registra anche il pagamento di ogni fattura"
end
label 5 1 "Conto per pagamento :"
field 5 54
  source  "CCONTO"
  picture "@K 999999"
  when    "CPAGA == 'S'"
  valid   "CPAGA <> 'S' .or. FelvCtrlConto(CCONTO, '1')"
  keys
    "-1#Elenco conti|FelvConti('1', 'CCONTO')"
    "-21#Ricerca libera|FelvConti('1', 'CCONTO')"
  end
  help    "Conto su cui registrare il pagamento (F2 = elenco)"
end
label 6 1 "Revisione scheda anagrafica nuovi clienti:"
field 6 54
  source  "CEDIT"
  picture "@K! X"
  valid   "CEDIT $ 'SN'"
  help    "S = apre la scheda di ogni nuovo cliente"
end
