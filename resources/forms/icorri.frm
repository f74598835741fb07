# icorri: the month, the receipts document type, the cash account and the
# receipts customer of the daily receipts entry, in the privates Mese, Caus,
# cCassa and cCodCli; F10 confirms.
top      7
left     30
size     62 4
header   "Corrispettivi giornalieri"
keys
  "-9|SaveGets()"
end

label 0 1 "Corrispettivi del mese  :"
field 0 27
  source  "Mese"
  picture "99"
  valid   "_VAR >= 1 .and. _VAR <= 12"
end
label 1 1 "Tipo di documento       :"
field 1 27
  source  "Caus"
  picture "@! XX"
  valid   "TipoCorri(_VAR)"
end
label 2 1 "Conto cassa             :"
field 2 27
  source  "cCassa"
  picture "@K 999999"
  decode  "TVConto('G', , 30)"
  valid   "TCtConto('G', .T.)"
  keys
    "-1#Elenco conti|TLkpConto('G')"
  end
end
label 3 1 "Conto clienti corrisp.  :"
field 3 27
  source  "cCodCli"
  picture "@K!"
  decode  "TVConto('C', , 30)"
  valid   "TCtConto('C', .T.)"
  keys
    "-1#Elenco clienti|LkpAna('C')"
  end
end
