# rigmove: the VAT grid of an invoice, one row per record of the edit copy
# tmov: account kind, account (its name beside it), sub-account, analytic
# protocol, VAT code, taxable amount and VAT; description hidden. The
# totals line is drawn under the grid (TDisTotVe).
top      5
left     1
size     -3 14
header   " T Conto  Descr. Conto              S/C.to  Prot. % Iva       Imponibile        Iva"
keys
  "5|LineUpV()"
  "24|LineDnV()"
  "18|SaveGets()"
  "3|SaveGets()"
  "31|SaveGets()"
  "30|SaveGets()"
  "-2#Cancella riga|TDelRigVe()"
  "-4#Inserisci riga|.T."
  "-12#Cancella documento|Kob_Later('DELMVPN')"
  "-6#Ultimo utente|DispUtePn()"
  "-7#Testa fattura|Kob_TestaFatt()"
  "-8#Fattura elettronica|Kob_FelKey()"
  "-9#Memorizza|TabCtrlVe(.F.)"
  "-39#Pagamento automatico|TabCtrlVe(.T.)"
  "-19#Duplica documento|CpyCau()"
end

field 0 1
  source  "tmov->CONTIP"
  picture "*@! A"
  when    "_BytConto('GCF')"
  valid   "TCtTConto('GCF')"
  decode  "TDisTotVe()"
  help    "G = conto generale, C = cliente, F = fornitore"
end
field 0 3
  source  "tmov->CODICE"
  picture "@K!"
  decode  "TVConto(GetVal('tmov->CONTIP'), , 25)"
  valid   "Kob_RigaLibera() .or. TCtConto(GetVal('tmov->CONTIP'), .T.)"
  keys
    "-1#Elenco conti|TLkpConto(GetVal('tmov->CONTIP'))"
    "-3#Gestione archivio|TGstArcConto(GetVal('tmov->CONTIP'), '')"
    "-21#Ricerca libera|TLkpConto(GetVal('tmov->CONTIP'))"
  end
  help    "Codice del conto"
end
field 0 36
  source  "tmov->SCONTO"
  picture "@K! XXXXXX"
  when    "_TBypSc()"
  valid   "OkSConto()"
  keys
    "-1#Elenco sottoconti|TLkpSc()"
  end
  help    "Sottoconto"
end
field 0 43
  source  "tmov->CODDEL"
  picture "h@R /9999"
  valid   "OkProtAna()"
  keys
    "-1#Elenco protocolli|LkpProtAna()"
  end
  help    "Protocollo di contabilità analitica"
end
field 0 50
  source  "tmov->ALIQUO"
  picture "@K!"
  when    "_PrIva()"
  decode  "DispEsenz()"
  valid   "PstPIva()"
  keys
    "-1#Elenco codici IVA|LkpIva()"
  end
  help    "Codice IVA"
end
field 0 56
  source  "tmov->IMPORTO"
  picture "@ZE 999,999,999.99"
  decode  "SommaVe()"
  valid   "ClcIva()"
  keys
    "10#Scorporo IVA|Scorporo()"
    "301#Ricalcolo IVA|ClcIva(.T.)"
  end
  help    "Imponibile (Ctrl+Invio: scorporo dell'IVA dal lordo)"
end
field 0 75
  source  "tmov->IVA"
  picture "@EZ 999,999.99"
  when    "_BypIva()"
  valid   "PstIvaVe()"
  keys
    "13|LineDnV()"
  end
  help    "Imposta"
end
field 0 111
  source  "tmov->DESCR"
  picture "h"
end
