# rigmov: the journal grid, one row per record of the edit copy tmov:
# account kind, account (its name beside it), sub-account, analytic
# protocol, side, amount and description; due date and counterpart hidden.
# The totals line is drawn under the grid.
top      5
left     1
size     -3 14
header   " T Conto  Descr. Conto              S/C.to  Prot. D/A       Importo   Descrizione"
keys
  "5|LineUp()"
  "24|LineDnP()"
  "18|SaveGets()"
  "3|SaveGets()"
  "31|SaveGets()"
  "30|SaveGets()"
  "-2#Cancella riga|TDelRigPn()"
  "-4#Inserisci riga|.T."
  "-12#Cancella documento|Kob_Later('DELMVPN')"
  "-6#Ultimo utente|DispUtePn()"
  "-8#Vedi allegati|Kob_Later('PDFVIEW')"
  "-9#Memorizza|TabCtrlPn()"
  "-19#Salva come causale|CpyCau()"
end

field 0 1
  source  "tmov->CONTIP"
  picture "*@! A"
  valid   "TCtTConto('GCFD')"
  keys
    "-1#Tipo conto|LkpTipCon()"
    "271|StopLine()"
  end
  help    "G = conto generale, C = cliente, F = fornitore, D = descrizione"
end
field 0 3
  source  "tmov->CODICE"
  picture "@K!"
  when    "GetVal('tmov->CONTIP') $ 'CFG'"
  decode  "TVConto(GetVal('tmov->CONTIP'), , 25)"
  valid   "Kob_RigaLibera() .or. TCtConto(GetVal('tmov->CONTIP'), .T.)"
  keys
    "-1#Elenco conti|TLkpConto(GetVal('tmov->CONTIP'))"
    "-3#Gestione archivio|TGstArcConto(GetVal('tmov->CONTIP'), '')"
    "-21#Ricerca libera|TLkpConto(GetVal('tmov->CONTIP'))"
    "-11#Mastrino|Kob_Later('MASTRINO', GetVal('tmov->CONTIP') + GetVal('tmov->CODICE'))"
    "300#Duplica campo|TDoppia()"
    "271|StopLine()"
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
    "300#Duplica campo|TDoppia()"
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
  source  "tmov->DA"
  picture "*@! A"
  when    "_TDaSegno()"
  valid   "Kob_CtrlSegno()"
  help    "D = dare, A = avere"
end
field 0 53
  source  "tmov->IMPORTO"
  picture "@EZ 999,999,999.99"
  when    "_FlagPart()"
  decode  "TDisTotPn()"
  keys    "=If(Esiste .and. (MTDoc == 'BA' .or. MTDoc == 'AP'), '-1#Dettaglio partite|LkpRigHelp()', '-1#Saldaconto|Kob_Later("LKPFATT", GetVal("tmov->CONTIP") + GetVal("tmov->CODICE"))§-5#CFlow|GetCParte()') + '§300#Duplica campo|TDoppia()'"
  help    "Importo"
end
field 0 70
  source  "tmov->DESCR"
  keys
    "300#Duplica campo|TDoppia()"
    "13|PostDesP()"
    "9|PostDesP()"
  end
  help    "Descrizione"
end
field 0 111
  source  "tmov->DSCADE"
  picture "h"
end
field 0 112
  source  "tmov->CPARTE"
  picture "h"
end
