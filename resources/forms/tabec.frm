# tabec: the rows of a bank statement not yet booked, one row per record of
# the edit copy tecr: date, debit and credit (shown only), description,
# account kind and account with its name. F10 books the rows with an
# account; F6 orders them by bank causal or by row.
top      4
left     1
size     -3 18
header   "   Data       Addebiti     Accrediti Descrizione          T Conto  Descrizione conto"
keys
  "5|SaveGets()"
  "24|SaveGets()"
  "18|SaveGets()"
  "3|SaveGets()"
  "-5#Ordina per causale ABI o per riga e/c|ChgOrdEc()"
  "-9#Registra|SaveGets()"
end

field 0 1
  source  "tecr->DATA"
  when    ".f."
end
field 0 12
  source  "tecr->DARE"
  picture "@ZE 99,999,999.99"
  when    ".f."
end
field 0 26
  source  "tecr->AVERE"
  picture "@ZE 99,999,999.99"
  when    ".f."
end
field 0 40
  source  "tecr->DESCR"
  picture "@S20"
  keys
    "-4#Descrizione movimento|EcDescr()"
  end
  help    "Descrizione del movimento (F5 = descrizione estesa)"
end
field 0 61
  source  "tecr->CONTIP"
  picture "*@! A"
  valid   "_VAR $ ' GCF'"
  keys
    "-1#Tipo conto|LkpTipCon()"
  end
  help    "G = conto generale, C = cliente, F = fornitore, vuoto = da assegnare"
end
field 0 63
  source  "tecr->CODICE"
  picture "@K!S6 XXXXXXXXXXXXXXXXXXXX"
  when    "!Empty(GetVal('tecr->CONTIP'))"
  decode  "TVConto(GetVal('tecr->CONTIP'), , 25)"
  valid   "TCtConto(GetVal('tecr->CONTIP'), .F.)"
  keys
    "-1#Elenco conti|TLkpConto(GetVal('tecr->CONTIP'))"
    "-21#Ricerca libera|TLkpConto(GetVal('tecr->CONTIP'))"
    "-31#Saldaconto|EcSalda(GetVal('tecr->CONTIP') + GetVal('tecr->CODICE'))"
  end
  help    "Conto da assegnare al movimento (F2 = elenco, Alt+F2 = saldaconto)"
end
