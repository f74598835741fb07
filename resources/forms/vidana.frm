# vidana: detail form of a customer, supplier or carrier (`ana`, kind in
# TIPANA), run by the master driver with COD = kind + code. Fields in order:
# name lines, municipality (a code or a name; no source: up to 25 characters
# typed), postal code, town and province (from the municipality), address,
# locality, phone, fax, e-mail, PEC, kind of person, country, VAT number, VAT
# exemption, VAT-communication kind, fiscal code, sub-account flag, recipient
# code, fiscal regime, payment code and text lines, IBAN, notes, summary and
# counterpart accounts. F10 saves (SALVAALLCF); an existing record: F3
# deletes (NOMOV), F8 custom fields, F9 the attached file, F7 the fiscal
# representative of a supplier with flag "R".
top      2
left     12
pagehelp ""
size     "9522Anagrafica"
colours  ""
keys     "=If(Esiste, '-9|Memo_Anag("SalvaAllCf()")§-2|Dele_Anag("NoMov(TipAna+SubStr(Cod,2))")§-7#Personali|GetPers(Cod)§-8#Vedi allegati|KOB_VediAll(TipAna, "  ", SubStr(Cod,2))' + If(TipAna == 'F' .and. ana->sconto == 'R', '§-6#Dati rappresentante fiscale|KOB_VidRap(SubStr(Cod,2))', ''), '-9|Memo_Anag("SalvaAllCf()")')"

label 0 1 "Rag.sociale/Cognome :"
field 0 23
  source  "ana->ragsoc"
  valid   "!Empty(_VAR)"
  help    "Ragione sociale, o cognome della persona fisica"
end
label 1 17 "/Nome"
field 1 23
  source  "ana->ultrag"
  valid   "!(vidana[13] $ 'PF') .or. !Empty(_VAR)"
  help    "Seconda riga della ragione sociale, o nome della persona fisica"
end
label 2 1 "Comune              :"
field 2 23
  default "PadR(ana->codcom,25)"
  picture "@!"
  valid   "KOB_CtrlCom()"
  keys
    "-1#Elenco comuni|LkpComuni()"
  end
  help    "Codice ISTAT o nome del comune o dello stato estero (F2 = elenco)"
end
label 3 1 "CAP Città Provincia :"
field 3 23
  source  "ana->cap"
  picture "99999"
  valid   "Empty(_VAR) .or. Len(AllTrim(_VAR)) == 5"
  help    "Codice di avviamento postale: 5 cifre"
end
field 3 29
  source  "ana->citta"
  when    ".f."
end
field 3 66
  source  "ana->prov"
  when    ".f."
end
label 4 1 "Indirizzo           :"
field 4 23
  source  "ana->indiri"
end
label 5 1 "Loc. (fraz./contr.) :"
field 5 23
  source  "ana->localita"
end
label 6 1 "Telefono e Fax      :"
field 6 23
  source  "ana->telefo"
end
field 6 45
  source  "ana->fax"
end
label 7 1 "Indirizzo e-mail    :"
field 7 23
  source  "ana->email"
end
label 8 1 "Indirizzo PEC       :"
field 8 23
  source  "ana->pec"
  valid   "Vrl_IsEmail(_VAR)"
  help    "Indirizzo di posta elettronica certificata"
end
label 9 1 "Personalità giurid. :"
field 9 23
  source  "ana->person"
  default "'G'"
  picture "!"
  valid   "!Empty(_VAR) .and. _VAR $ 'FGPAE'"
  keys
    "-1#Elenco|LkpPg()"
  end
  help    "G giuridica, F fisica, P privato, A pubblica amministrazione, E altri enti (F2 = elenco)"
end
label 9 30 "Nazionalità :"
field 9 44
  source  "ana->nazion"
  default "'IT'"
  when    ".f."
end
label 10 1 "Partita IVA         :"
field 10 23
  source  "ana->pariva"
  picture "99999999999"
  when    "_PrePIva()"
  valid   "KOB_PartyVat()"
  keys
    "-1#Elenco per partita IVA|LkpPIva()"
  end
  help    "Partita IVA (controllata alla registrazione con F10)"
end
label 10 37 "Cod.Es.IVA :"
field 10 50
  source  "ana->aliquo"
  picture "@! XXXXX"
  valid   "Empty(_VAR) .or. Val(_VAR) == 0 .and. Trim(_VAR) == '0' .or. PstPiva()"
  keys
    "-1#Elenco codici IVA|LkpIva()"
  end
  help    "Codice IVA di esenzione proposto (F2 = elenco)"
end
label 10 58 "Com.IVA :"
field 10 68
  source  "ana->comiva"
  picture "9"
  valid   "_VAR $ ' 0123456789'"
  keys
    "-1#Elenco|LkpComIva()"
  end
  help    "Tipo operazione della comunicazione IVA (F2 = elenco)"
end
label 11 1 "Codice fiscale      :"
field 11 23
  source  "ana->codfis"
  picture "@!"
  when    "_PreCf()"
  valid   "_OkCf()"
  keys
    "-1#Elenco per codice fiscale|LkpCf()"
  end
  help    "Codice fiscale (controllato alla registrazione con F10)"
end
label 11 42 "Sottoconto :"
field 11 55
  source  "ana->sconto"
  default "'N'"
  picture "!"
  valid   "!Empty(_VAR) .and. _VAR $ 'SNCFGDR123456789'"
  help    "N nessuno; D il cliente ha destinatari; R il fornitore ha un rappresentante fiscale"
end
label 12 1 "Codice IPA/SDI      :"
field 12 23
  source  "ana->codftel"
  picture "@!"
  when    "vidana[19] != 'D'"
  valid   "Empty(_VAR) .or. Len(Trim(_VAR)) == If(vidana[13] == 'A', 6, 7) .and. !(' ' $ Trim(_VAR))"
  help    "Codice destinatario: 6 caratteri per la pubblica amministrazione, altrimenti 7"
end
label 12 33 "Regime fiscale :"
field 12 50
  source  "ana->regfisc"
  default "'RF01'"
  picture "@!"
  when    "vidana[19] != 'D'"
  valid   "CtrlTabRegFisc() .and. (vidana[13] != 'A' .or. !Empty(_VAR))"
  keys
    "-1#Elenco|LkpRegFisc()"
  end
  help    "Regime fiscale (F2 = elenco)"
end
label 13 1 "Tipo pagamento      :"
field 13 23
  source  "ana->tippag"
  default "'001'"
  picture "999"
  valid   "KOB_CtrlTipPag()"
  keys
    "-1#Elenco pagamenti|LkpTab('P')"
    "-3#Gestione pagamento|TGstTab('P', 'vidpag')"
  end
  help    "Codice di pagamento (F2 = elenco, F4 = gestione)"
end
label 14 1 "Modalità di pagam.  :"
field 14 23
  source  "ana->modpag"
end
field 15 23
  source  "ana->modpa2"
end
label 16 1 "Codice IBAN         :"
field 16 23
  source  "ana->iban"
  picture "@!"
  valid   "Empty(_VAR) .or. Left(_VAR,2) != 'IT' .or. CtrlIban(_VAR)"
end
label 17 1 "Note                :"
field 17 23
  source  "ana->note"
end
label 18 1 "Codice conto riepil.:"
field 18 23
  source  "ana->agganc"
  default "KOB_GetCaut(If(TipAna == 'C', 13, 11))"
  picture "999999"
  decode  "TVConto('G')"
  valid   "TCTConto('G', .t.) .and. TVConto('G')"
  keys
    "-1#Elenco conti|TLkpConto('G')"
    "-21#Ricerca libera|TLkpConto('G')"
  end
  help    "Conto riepilogativo del piano dei conti (F2 = elenco)"
end
label 19 1 "Codice contropartita:"
field 19 23
  source  "ana->cparte"
  picture "999999"
  decode  "TVConto('G')"
  valid   "TCTConto('G', .f.) .and. TVConto('G')"
  keys
    "-1#Elenco conti|TLkpConto('G')"
    "-21#Ricerca libera|TLkpConto('G')"
  end
  help    "Contropartita proposta sulla prima riga delle fatture (F2 = elenco)"
end
