# ricmove: header of a sales invoice, values in the array ricmove: customer,
# delivery destination, description, total, amount paid (shown), withholding
# kind, payment code (proposed from the customer), first due date, warehouse
# flag. F10 (ImmTPnFt) checks the fields and opens the VAT grid. F6 prints
# again the delivery notes a stored invoice came from (in companies with the
# warehouse). F7 (Importa
# NSO) is taken on the customer field before a customer is typed: the order
# brings it.
top      10
left     1
pagehelp ""
size     "6012Fattura di vendita"
colours  ""
keys     "=If(Esiste, iif(DocMag == ' ', '', '-5#Stampa documenti di origine|PrintBolTrasf()§') + '-7#Vedi pagamenti|(Kob_Later("DISPPAGAUT"), .F.)§-8#Vedi allegati|Kob_Later("LINKEDFILESVIEW")§-9|ImmTPnFt()', '-6#Importa NSO|Kob_Later("IMPORTNSO")§-9|ImmTPnFt()')"

label 0 1 "Cliente :"
field 0 11
  source  "mCodice"
  default "mExCliFor"
  picture "@K!"
  decode  "TVConto('C', , 40)"
  valid   "_EXITKEY == -6 .or. (TCtConto('C', .T.) .and. Kob_PropCodPag())"
  keys
    "-1#Elenco clienti|LkpAna('C')"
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
label 2 1 "Descriz.:"
field 2 11
  source  "mDescr"
  picture "@!"
  when    "!(Chr(160) $ mDescr)"
  help    "Campo facoltativo"
end
label 3 1 "Totale  :"
field 3 11
  source  "mTotFt"
  picture "@ZE 999,999,999.99"
  help    "Totale facoltativo per quadratura documento"
end
label 4 1 "Pagato  :"
field 4 11
  default "Kob_Pagato()"
  picture "@ZE 999,999,999.99"
  when    ".f."
  help    "Importo già pagato"
end
label 5 1 "Ritenuta:"
field 5 11
  source  "DocRit"
  picture "!"
  valid   "Kob_CtrlDocRit()"
  keys
    "-1#Elenco tipi ritenuta|LkpRiten()"
  end
  help    "tipo ritenuta d'acconto"
end
label 6 1 "Cod.pag.:"
field 6 11
  source  "mCodPag"
  picture "@K! NNN"
  valid   "Kob_CtrlCodPag()"
  keys
    "-1#Elenco pagamenti|LkpTab('P')"
    "-3#Gestione pagamento|TGstTab('P', 'vidpag')"
  end
  help    "Codice di pagamento"
end
label 7 1 "Scadenza:"
field 7 11
  source  "mDScade"
  valid   "Kob_CtrlDScade()"
  help    "Prima scadenza di pagamento del documento"
end
label 8 1 "Magazz. :"
field 8 11
  source  "DocMag"
  picture "!"
  when    "Kob_WhenDocMag()"
  valid   "Kob_CtrlDocMag()"
  help    "S = abilita movimenti magazzino"
end
