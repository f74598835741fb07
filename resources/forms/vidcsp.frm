# vidcsp: the asset (`csp`), run by the master driver with COD = the code.
# Fields in order: code (shown), description and second line, protocol
# number and date, supplier, cost, deductible percentage, non-depreciable
# part, depreciable value (shown), inventory and sub-number, category and
# its three accounts (shown), earlier fund, entry into service, type,
# correction, disposal date, realisable value, custodian. The protocol
# and inventory numbers are kept with six digits ("000012"); the cost is
# above 0. The protocol date fills an empty entry into service (not for
# type "N"). F10 saves
# (SALVAQUOTA) unless the year is definitive (ADEF); F5 prints the card;
# an existing asset: F9 its attachment, F3 deletes it (DELECSP).
top      2
left     6
pagehelp ""
size     "9619Anagrafica cespiti"
colours  ""
keys     "=If(Adef, '-4#Scheda|Scheda()', If(Esiste, '-9|Memo_Anag("SalvaQuota()")§-4#Scheda|Scheda()§-8#Vedi allegati|KOB_VediAll("S", "  ", Cod)§-2#Elimina|DeleCsp()', '-9|Memo_Anag("SalvaQuota()")§-4#Scheda|Scheda()'))"

label 0 1 "Codice               :"
field 0 24
  source  "Cod"
  when    ".f."
end
label 1 1 "Descrizione          :"
field 1 24
  source  "csp->denomi"
  when    "!Adef"
  valid   "!Empty(_VAR)"
  keys
    "-1#Descrizioni standard|LkpDescr()"
    "-21#Ricerca libera|LkpDescr("AllTrim(Upper(_VAR)) $ Upper(tabe->descr)")"
    "-5#Copia da altro cespite|LkpCopy()"
  end
  help    "Descrizione del cespite (F2 = descrizioni standard, F6 = copia da altro cespite)"
end
field 2 24
  source  "csp->desagg"
  when    "!Adef"
end
label 3 1 "N° protocollo        :"
field 3 24
  source  "csp->numprot"
  when    "!Adef"
  picture "999999"
  valid   "Val(_VAR) != 0 .and. (_VAR := StrZero(Val(_VAR), 6), .t.)"
  keys
    "-1#Selezione fatture|GetCspProt()"
  end
  help    "Protocollo della fattura di acquisto (F2 = selezione fatture)"
end
label 3 40 "Data prot. :"
field 3 53
  source  "csp->dataprot"
  when    "!Adef"
  valid   "!Empty(_VAR) .and. (!Empty(GetVal(18)) .or. GetVal(19) == 'N' .or. ForceRepl("csp->datini", _VAR, .t.))"
end
label 4 1 "Fornitore            :"
field 4 24
  source  "csp->codfor"
  when    "!Adef"
  picture "@K!"
  decode  "TVConto('F', , 30)"
  valid   "TCtConto('F', .T.)"
  keys
    "-1#Elenco fornitori|LkpAna('F')"
    "-31#Ricerca per Partita IVA|LkpPIva('F')"
    "302#Ricerca per Codice fiscale|LkpCf('F')"
    "-21#Ricerca libera|LkpAna('F')"
  end
end
label 5 1 "Costo storico        :"
field 5 24
  source  "csp->storico"
  when    "!Adef"
  picture "@E 9,999,999,999.99"
  valid   "KOB_CtrlCosto() .and. CalcStor()"
end
label 5 45 "% ded.fisc. :"
field 5 59
  source  "csp->dedfis"
  when    "!Adef"
  default "100"
  picture "@E 999.99"
  valid   "_VAR > 0 .and. CalcStor()"
end
label 6 1 "di cui non ammort.   :"
field 6 24
  source  "csp->valnonamm"
  when    "!Adef"
  picture "@E 9,999,999,999.99"
  valid   "_VAR >= 0 .and. CalcStor()"
end
label 6 45 "Valore ammortiz. :"
field 6 64
  source  "csp->valamm"
  when    ".f."
  picture "@E 9,999,999,999.99"
end
label 7 1 "N° inventario        :"
field 7 24
  source  "csp->invent"
  when    "!Adef"
  default "Cod"
  picture "999999"
  valid   "Empty(_VAR) .or. (_VAR := StrZero(Val(_VAR), 6), .t.)"
  keys
    "-1#Elenco inventari|LkpNumInv()"
  end
end
label 7 40 "Sub N°invent. :"
field 7 55
  source  "csp->subinv"
  when    "!Adef"
  default "'001'"
  picture "999"
  valid   "CtrlNumInv()"
end
label 8 1 "Categoria            :"
field 8 24
  source  "csp->catego"
  when    "!Adef"
  picture "@K 999"
  valid   "KOB_CtrlCodTab('Q') .and. DispAmmConti()"
  keys
    "-1#Elenco categorie|LkpTab('Q')"
    "-3#Categoria|TGstTab('Q', 'vidcat', 3)"
  end
end
label 9 1 "Conto bene           :"
field 9 24
  default "_PreAggPdc(1)"
  when    ".f."
end
label 10 1 "Conto ammortamento   :"
field 10 24
  default "_PreAggPdc(2)"
  when    ".f."
end
label 11 1 "Conto fondo          :"
field 11 24
  default "_PreAggPdc(3)"
  when    ".f."
end
label 12 1 "F.do ammort. precedente :"
field 12 27
  source  "csp->fondini"
  when    "!Adef .and. !Empty(GetVal(5)) .and. Year(GetVal(5)) < Val(CODAN)"
  picture "@E 9,999,999,999.99"
end
label 13 1 "Data entrata in funzione:"
field 13 27
  source  "csp->datini"
  when    "!Adef"
  default "GetVal(5)"
end
label 14 1 "Tipo ammortamento    :"
field 14 24
  source  "csp->calcamm"
  when    "!Adef"
  default "'S'"
  picture "!"
  valid   "CtrlTipAmm()"
  keys
    "-1#Tipi di ammortamento|LkpTipAmm()"
  end
  help    "S ordinario, N escluso, P primo anno al 50%, C coefficiente correttivo (F2 = elenco)"
end
label 14 40 "Coeff. correttivo :"
field 14 60
  source  "csp->coeffcor"
  when    "!Adef .and. GetVal(19) == 'C'"
  picture "999.99"
  valid   "GetVal(19) != 'C' .or. (_VAR >= 50 .and. _VAR <= 200)"
end
label 15 1 "Data dismissione/cessione:"
field 15 28
  source  "csp->datfin"
  when    "!Adef"
end
label 15 45 "Pres.realizzo :"
field 15 61
  source  "csp->realizzo"
  when    "!Adef"
  picture "@E 9,999,999,999.99"
end
label 16 1 "Ubic./Consegn.       :"
field 16 24
  source  "csp->consegna"
  when    "!Adef"
  picture "@K 999"
  valid   "Empty(_VAR) .or. KOB_CtrlCodTab('B')"
  keys
    "-1#Elenco consegnatari|LkpTab('B')"
    "-3#Consegnatario|TGstTab('B', 'vidcns', 3)"
  end
end
