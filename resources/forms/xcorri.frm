# xcorri: the month, the document types, the cash account, the receipts
# customer and the sales account of the import of daily closures, in the
# privates Mese, Caus, cCauVend, cCassa, cCodCli and cCodVend; F10 confirms.
top      7
left     30
size     66 7
header   "Importazione corrispettivi da XML"
keys
  "-9|SaveGets()"
end

label 0 1 "Corrispettivi del mese  :"
field 0 27
  source  "Mese"
  picture "99"
  valid   "_VAR >= 1 .and. _VAR <= 12"
end
label 1 1 "Tipo doc. corrispettivi :"
field 1 27
  source  "Caus"
  when    ".f."
end
label 2 1 "Tipo doc. vendite       :"
field 2 27
  source  "cCauVend"
  when    ".f."
end
label 3 1 "Conto cassa             :"
field 3 27
  source  "cCassa"
  picture "@K 999999"
  decode  "TVConto('G', , 30)"
  valid   "TCtConto('G', .T.)"
  keys
    "-1#Elenco conti|TLkpConto('G')"
  end
end
label 4 1 "Cliente corrispettivi   :"
field 4 27
  source  "cCodCli"
  picture "@K!"
  decode  "TVConto('C', , 30)"
  valid   "TCtConto('C', .T.)"
  keys
    "-1#Elenco clienti|LkpAna('C')"
  end
end
label 5 1 "Conto vendite corrisp.  :"
field 5 27
  source  "cCodVend"
  picture "@K 999999"
  decode  "TVConto('G', , 30)"
  valid   "TCtConto('G', .T.)"
  keys
    "-1#Elenco conti|TLkpConto('G')"
  end
end
