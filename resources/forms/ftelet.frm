# ftelet: the data of an electronic invoice that the journal document does
# not hold: identification kind, document kind, ProgressivoInvio and sending
# date, a copy from another invoice, note, administration reference, line
# description, payment conditions, method, amount, IBAN and BIC, stamp duty,
# reason text, the linked invoice, the order or contract with its codes and
# the file to attach. The variables (FEL_*, PROT_INVIO, FROMDOC) are
# declared by the generation before the form runs, together with the
# document (MTDOC, MNDOC, MDATA, MTOTFT) and the party's kind (FEL_PERSONA).
# The form assigns its variables only when it is confirmed: an expression
# that looks at another field reads what is typed there with GetVal().
# F10 checks every field and confirms.
top      3
left     5
size     "7425Dati fattura elettronica"
colours  ""
keys
  "-9#Conferma|SaveGets()"
end

label 0 1 "Tipo fattura (B/C)    :"
field 0 25
  source  "FEL_TIPFT"
  picture "!"
  when    "FEL_PERSONA == 'F'"
  valid   "KOB_FELCTRLTIPFT()"
  help    "B: cliente identificato dalla partita IVA, C: dal codice fiscale"
end
label 0 40 "Tipo documento    :"
field 0 60
  source  "FEL_TIPDOC"
  picture "@! XXXX"
  when    "GetVal('FEL_TIPDOC') != 'TD20'"
  valid   "CTRLTIPDOCFEL()"
  keys
    "-1|LKPTDOCFEL()"
  end
  help    "Tipo del documento (F2 elenco)"
end
label 1 1 "Protocollo di invio   :"
field 1 25
  source  "PROT_INVIO"
  default "NEXTNUMERICPROT()"
  picture "99999"
  valid   "CTRLPROTFEL()"
  help    "Progressivo di invio del file"
end
label 1 40 "Data trasmissione :"
field 1 60
  source  "FEL_DINVIO"
  valid   "!Empty(_VAR) .and. _VAR >= MDATA"
  help    "Data di trasmissione, non precedente alla data del documento"
end
label 2 1 "Copia da documento    :"
field 2 25
  source  "FROMDOC"
  picture "@! XXXXXXXX"
  when    "KOB_FELNUOVA()"
  valid   "GETFELDATA()"
  keys
    "-1|LKPFEL()"
  end
  help    "Tipo e numero del documento da cui copiare i dati (F2 elenco)"
end
label 3 1 "Note                  :"
field 3 25
  source  "FEL_NOTE"
  help    "Note conservate nel registro delle fatture elettroniche"
end
label 4 1 "Rif. amministrazione  :"
field 4 25
  source  "FEL_RIFAMM"
  help    "Riferimento amministrazione del cedente"
end
label 5 1 "Descriz.dettaglio     :"
field 5 25
  source  "FEL_DETTAGLIO"
  picture "@S48"
  help    "Descrizione della riga per le fatture da prima nota"
end
label 6 1 "Condizioni pagamento  :"
field 6 25
  source  "FEL_CPAG"
  picture "@! XXXX"
  valid   "CTRLCPAG()"
  keys
    "-1|LKPCPAGFEL()"
  end
  help    "Condizioni di pagamento (F2 elenco)"
end
label 7 1 "Modalità di pagamento :"
field 7 25
  source  "FEL_PAG"
  default "iif(Empty(GetVal('FEL_CPAG')) .or. GetVal('FEL_CPAG') == 'TP00', Space(4), 'MP05')"
  picture "@! XXXX"
  when    "!Empty(GetVal('FEL_CPAG'))"
  valid   "KOB_FELCTRLPAG()"
  keys
    "-1|LKPPAGFEL()"
  end
  help    "Modalità di pagamento (F2 elenco)"
end
label 8 1 "Importo pagamento     :"
field 8 25
  source  "FEL_IMPORTO"
  picture "@E 999,999,999.99"
  help    "Importo da pagare"
end
label 9 1 "Codice IBAN           :"
field 9 25
  source  "FEL_IBAN"
  default "KOB_FELIBANAZ()"
  picture "@!"
  when    "GetVal('FEL_CPAG') != 'TP00'"
  valid   "KOB_FELCTRLIBAN()"
  keys
    "-1|LKPIBAN(.f.)"
    "-3|TABIBAN()"
  end
  help    "IBAN di un conto della ditta (F2 elenco, F4 gestione conti)"
end
label 9 54 "BIC :"
field 9 60
  source  "FEL_BIC"
  default "PREBIC(GetVal('FEL_IBAN'))"
  picture "@!"
  valid   "CTRLBIC(GetVal('FEL_IBAN'))"
  help    "BIC della banca (8 o 11 caratteri)"
end
label 10 1 "Bolli                 :"
field 10 25
  source  "FEL_FBOLLI"
  picture "!"
  valid   "!Empty(_VAR) .and. _VAR $ 'FSN'"
  keys
    "-1|LKPBOLFEL()"
  end
  help    "N nessun bollo, S soggetto a bollo, F bollo a carico della ditta (F2 elenco)"
end
label 10 40 "Importo :"
field 10 50
  source  "FEL_IBOLLI"
  picture "@E 999.99"
  when    "GetVal('FEL_FBOLLI') $ 'FS'"
  valid   "_VAR >= 0"
  help    "Importo del bollo"
end
label 11 1 "Causale               :"
field 11 25
  source  "FEL_CAUSALE"
  picture "@S48"
  help    "Causale del documento"
end
label 12 1 "Rif. doc. collegato   :"
field 12 25
  source  "FEL_DOCLINK[3]"
  default "Str(Year(Date()), 4)"
  picture "9999"
  valid   "!Empty(_VAR) .and. Val(_VAR) <= Year(Date())"
  help    "Anno della fattura collegata"
end
field 12 30
  source  "FEL_DOCLINK[1]"
  picture "@! XX"
  valid   "KOB_FELCTRLTIPLINK()"
  keys
    "-1|KOB_FELLKPTIPLINK()"
  end
  help    "Tipo documento della fattura collegata (F2 elenco)"
end
field 12 33
  source  "FEL_DOCLINK[2]"
  picture "@! XXXXXX"
  valid   "KOB_FELCTRLNUMLINK()"
  keys
    "-1|LKPDOCV(GetVal('FEL_DOCLINK[1]'))"
  end
  help    "Numero della fattura collegata (F2 elenco)"
end
label 12 41 "del"
field 12 45
  source  "FEL_DOCLINK[4]"
  when    "Val(GetVal('FEL_DOCLINK[3]')) < Year(Date())"
  valid   "Empty(_VAR) .or. Year(_VAR) == Val(GetVal('FEL_DOCLINK[3]'))"
  help    "Data della fattura collegata di un anno precedente"
end
label 13 1 "Tipo ordine           :"
field 13 25
  source  "FEL_TIPORD"
  picture "9"
  valid   "!Empty(_VAR) .and. _VAR $ '12345'"
  keys
    "-1|LKPTIPOORDINE()"
  end
  help    "1 nessuno, 2 ordine, 3 contratto, 4 convenzione, 5 ordine NSO (F2 elenco)"
end
label 14 1 "ID documento          :"
field 14 25
  source  "FEL_IDDOC"
  when    "GetVal('FEL_TIPORD') > '1'"
  valid   "GetVal('FEL_TIPORD') == '1' .or. !Empty(_VAR)"
  help    "Identificativo dell'ordine o del contratto"
end
label 14 48 "Data ordine :"
field 14 62
  source  "FEL_DATAORD"
  valid   "GetVal('FEL_TIPORD') != '5' .or. !Empty(_VAR)"
  help    "Data dell'ordine"
end
label 15 1 "Codice CIG            :"
field 15 25
  source  "FEL_CIG"
  when    "GetVal('FEL_TIPORD') > '1'"
  help    "Codice identificativo di gara"
end
label 16 1 "Codice CUP            :"
field 16 25
  source  "FEL_CUP"
  when    "GetVal('FEL_TIPORD') > '1'"
  help    "Codice unico di progetto"
end
label 17 1 "Cod.Commessa/Convenz. :"
field 17 25
  source  "FEL_CCC"
  picture "@S48"
  when    "GetVal('FEL_TIPORD') > '1'"
  valid   "GetVal('FEL_TIPORD') != '5' .or. !Empty(_VAR)"
  help    "Codice commessa o convenzione"
end
label 18 1 "Nome file allegato    :"
field 18 25
  source  "FEL_AFN"
  picture "@S48"
  valid   "KOB_FELCTRLAFN()"
  keys
    "-1#Gestione risorse|LKPFILE(60)"
  end
  help    "File da allegare, dalla cartella degli allegati da inviare (F2 elenco)"
end
label 19 1 "Descrizione allegato  :"
field 19 25
  source  "FEL_ADF"
  picture "@S48"
  when    "!Empty(GetVal('FEL_AFN'))"
  valid   "KOB_FELCTRLADF()"
  help    "Descrizione dell'allegato"
end
