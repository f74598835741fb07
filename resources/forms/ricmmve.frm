# ricmmve: header of a delivery note or customer order: customer, delivery
# destination, agent, description, total, amount paid, payment code and
# first due date. F3 on the customer picks a delivery destination (LkpDCli),
# F8 shows the customer's commercial data (vidafa). F10 (ImmMagFt) checks
# the fields and opens the warehouse grid.
top      10
left     1
pagehelp ""
size     "6812Documento di vendita"
colours  ""
keys
  "-7#Dati commerciali|Kob_VidAfa()"
  "-9|ImmMagFt()"
end

label 0 1 "Cliente :"
field 0 11
  source  "mCodice"
  default "mExCliFor"
  picture "@K!"
  decode  "TVConto('C', , 40)"
  valid   "TCtConto('C', .T.) .and. GetAgente()"
  keys
    "-1#Elenco clienti|LkpAna('C')"
    "-2#Destinat.|LkpDCli()"
    "-3#Anagrafe clienti|TGstArcConto('C', '')"
    "-31#Ricerca per Partita IVA|LkpPIva('C')"
    "302#Ricerca per Codice fiscale|LkpCf('C')"
    "-21#Ricerca libera|LkpAna('C')"
  end
  help    "Codice del cliente"
end
label 1 1 "S/Conto :"
field 1 11
  source  "mSConto"
  picture "@K! XXXXXX"
  when    "GetSconto('C', GetVal('mCodice')) == 'D'"
  decode  "DispDestin()"
  valid   "CtrlDestin()"
  keys
    "-1#Elenco destinazioni|LkpDest(GetVal('mCodice'), .T.)"
    "-3#Anagrafe destinazioni|LkpDest(GetVal('mCodice'), .F.)"
  end
  help    "Destinazione di consegna"
end
label 2 1 "Agente  :"
field 2 11
  source  "mAgente"
  picture "@K!"
  valid   "CtrlAgente()"
  keys
    "-1#Elenco agenti|LkpAgente()"
  end
  help    "Agente (un fornitore), facoltativo"
end
label 3 1 "Descriz.:"
field 3 11
  source  "mDescr"
  picture "@!"
  help    "Campo facoltativo"
end
label 4 1 "Totale  :"
field 4 11
  source  "mTotFt"
  picture "@ZE 999,999,999.99"
  help    "Totale facoltativo per quadratura documento"
end
label 5 1 "Pagato  :"
field 5 11
  source  "mLordo"
  picture "@ZE 999,999,999.99"
  help    "Importo già pagato"
end
label 6 1 "Cod.Pag.:"
field 6 11
  source  "mCodPag"
  picture "999"
  when    "_GetRiba()"
  valid   "AggScad()"
  keys
    "-1#Elenco pagamenti|LkpTab('P')"
  end
  help    "Codice di pagamento"
end
label 7 1 "Scadenza:"
field 7 11
  source  "mDScade"
  when    ".f."
  help    "Prima scadenza"
end
