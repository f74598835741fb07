# rigmovm: the grid of a journal document with article rows, one row per
# record of the edit copy tmag: kind (account, article, description),
# code with its name, side, quantity, lot, unit price, amount and
# description. The totals line is drawn under the grid. An empty row may be
# left with Up, Down or F10 (the save drops it); Enter or Tab on the
# description of a complete row goes on to the next row (POSTDESP).
top      5
left     1
size     -3 14
header   " T Conto  Descr. conto         D/A  Quantità  Lotto            Prezzo un.       Importo   Descrizione"
keys
  "5|SaveGets()"
  "24|SaveGets()"
  "-2#Canc.riga|TDelRigPn()"
  "-4#Ins.riga|.T."
  "-9#Memorizza|TabCtrlPnM()"
  "-19#Duplica doc.|CpyCauM()"
  "-12#Cancella documento|DelMvPnM()"
end

field 0 1
  source  "tmag->CONTIP"
  picture "*@! A"
  valid   "GetVal('tmag->CONTIP') $ 'GMD' .or. (RigEmpty() .and. (_EXITKEY == 24 .or. _EXITKEY == 5 .or. _EXITKEY == -9))"
  keys
    "-1#Tipo conto / riga|LkpTipConM()"
  end
  help    "G = conto generale, M = articolo, D = descrizione"
end
field 0 3
  source  "tmag->CODICE"
  picture "@K!"
  when    "GetVal('tmag->CONTIP') $ 'GM'"
  decode  "TVConto(GetVal('tmag->CONTIP'), , 20)"
  valid   "TCtConto(GetVal('tmag->CONTIP'), .T.)"
  keys
    "-1#Elenco|TLkpConto(GetVal('tmag->CONTIP'))"
  end
  help    "Codice del conto o dell'articolo"
end
field 0 32
  source  "tmag->DA"
  picture "*@! A"
  when    "GetVal('tmag->CONTIP') != 'D'"
  valid   "GetVal('tmag->DA') $ 'DA'"
  help    "D = dare, A = avere"
end
field 0 36
  source  "tmag->QUANT"
  picture "@EZ 99999.99"
  when    "GetVal('tmag->CONTIP') == 'M'"
  valid   "CalcImp()"
  help    "Quantità"
end
field 0 46
  source  "tmag->CODLOT"
  picture "@K!"
  when    "lLotti .and. GetVal('tmag->CONTIP') == 'M'"
  valid   "Kob_LottoArticolo()"
  keys
    "-1#Elenco lotti|LkpLotti(GetVal('tmag->CODICE'))"
  end
  help    "Lotto"
end
field 0 62
  source  "tmag->PREZZO"
  picture "@EZ 9,999,999.999999"
  when    "GetVal('tmag->CONTIP') == 'M'"
  valid   "CalcImp()"
  help    "Prezzo unitario"
end
field 0 80
  source  "tmag->IMPORTO"
  picture "@EZ 999,999,999.99"
  valid   "CalcImp()"
  help    "Importo"
end
field 0 97
  source  "tmag->DESCR"
  picture "@S14"
  keys
    "13|PostDesP()"
    "9|PostDesP()"
  end
  help    "Descrizione"
end
