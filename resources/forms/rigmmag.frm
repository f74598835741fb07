# rigmmag: the warehouse grid, one row per record of the edit copy tmag:
# kind (article, account, description), code with its name, VAT code,
# quantity, lot, unit price, taxable amount and VAT. The lot's heading only
# when lots are managed; F10 checks the rows' VAT and the total (TabCtrlVe);
# Shift+F3 deletes a stored note or order.
top      5
left     1
size     "='-314' + If(lLotti, ' T Codice Descrizione             % Iva  Quantità  Lotto              Prezzo un.     Imponibile        Iva', ' T Codice Descrizione             % Iva  Quantità                     Prezzo un.     Imponibile        Iva')"
keys     "='5|SaveGets()§24|SaveGets()§-2#Canc.riga|SaveGets()§-4#Ins.riga|.T.§-6#Dati trasporto|Kob_DatiTrasporto()§-7#Testata|Kob_TestataM()§-8#Stampa|SavePrint()§-9#Memorizza|TabCtrlVe(.F.)§-19#Duplica doc.|CpyCauM()' + If(EdiRec > 0 .and. mClasDoc $ 'OQCS', '§-12#Cancella documento|DelMvPnM()', '')"

field 0 1
  source  "tmag->CONTIP"
  picture "*@! A"
  valid   "Kob_RigaLiberaM() .or. GetVal('tmag->CONTIP') $ 'MGD'"
  keys
    "-1#Tipo conto / riga|LkpTipConM()"
  end
  help    "M = articolo, G = conto generale, D = descrizione"
end
field 0 3
  source  "tmag->CODICE"
  picture "@K!"
  when    "GetVal('tmag->CONTIP') $ 'MG'"
  decode  "TVConto(GetVal('tmag->CONTIP'), , 20)"
  valid   "Kob_RigaLiberaM() .or. TCtConto(GetVal('tmag->CONTIP'), .T.)"
  keys
    "-1#Elenco|TLkpConto(GetVal('tmag->CONTIP'))"
  end
  help    "Codice dell'articolo o del conto"
end
field 0 32
  source  "tmag->ALIQUO"
  picture "@K!"
  when    "GetVal('tmag->CONTIP') $ 'MG' .and. _PrIva()"
  valid   "Kob_RigaLiberaM() .or. (PstPIva())"
  help    "Codice IVA"
end
field 0 38
  source  "tmag->QUANT"
  picture "@EZ 99999.99"
  when    "GetVal('tmag->CONTIP') == 'M' .and. CtrlGiac()"
  valid   "Kob_RigaLiberaM() .or. (CalcImp() .and. CtrlGiac())"
  keys
    "-3#Periodo|GetPeriodo()"
  end
  help    "Quantità"
end
field 0 48
  source  "tmag->CODLOT"
  picture "@K!"
  when    "lLotti .and. GetVal('tmag->CONTIP') == 'M' .and. CtrlGiacLot()"
  valid   "Kob_RigaLiberaM() .or. (Kob_LottoArticolo() .and. CtrlGiacLot())"
  keys
    "-1#Elenco lotti|LkpLotti(GetVal('tmag->CODICE'))"
  end
  help    "Lotto"
end
field 0 64
  source  "tmag->PREZZO"
  picture "@EZ 9,999,999.999999"
  when    "GetVal('tmag->CONTIP') == 'M' .and. _Listino()"
  valid   "Kob_RigaLiberaM() .or. (CalcImp())"
  help    "Prezzo unitario"
end
field 0 83
  source  "tmag->IMPORTO"
  picture "@EZ 999,999,999.99"
  when    "GetVal('tmag->CONTIP') $ 'MG'"
  valid   "Kob_RigaLiberaM() .or. (CalcImp() .and. ClcIva())"
  keys
    "10#Scorporo IVA|Scorporo()"
    "301#Ricalcolo IVA|ClcIva(.T.)"
  end
  help    "Imponibile (Ctrl+Invio: scorporo dell'IVA dal lordo)"
end
field 0 99
  source  "tmag->IVA"
  picture "@EZ 999,999.99"
  when    "GetVal('tmag->CONTIP') $ 'MG' .and. _BypIva()"
  valid   "PstIvaVe()"
  help    "Imposta"
end
field 1 3
  source  "tmag->DESCR"
  when    "GetVal('tmag->CONTIP') == 'D'"
  keys
    "13|PostRDes()"
    "9|PostRDes()"
  end
  help    "Descrizione"
end
