# viddes: detail form of a destination of a customer (`ana` kind "D", the
# customer's code in AGGANC), run by the master driver on order 5 with
# COD = customer + code. Fields: name lines, municipality, postal code,
# town, province, address, locality, phone and fax, VAT number, fiscal code,
# recipient code, fiscal regime, country, e-mail, PEC, notes. F10 saves
# (SALVAALLCF); an existing destination: F3 deletes it.
top      3
left     12
pagehelp ""
size     "9518Destinatario"
colours  ""
keys     "=If(Esiste, '-9|Memo_Anag("SalvaAllCf()")§-2|Dele_Anag("")', '-9|Memo_Anag("SalvaAllCf()")')"

label 0 1 "Ragione sociale     :"
field 0 23
  source  "ana->ragsoc"
  valid   "!Empty(_VAR)"
end
field 1 23
  source  "ana->ultrag"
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
label 7 1 "Partita IVA         :"
field 7 23
  source  "ana->pariva"
  picture "99999999999"
  valid   "Empty(_VAR) .or. OkPIva('D')"
end
label 8 1 "Codice fiscale      :"
field 8 23
  source  "ana->codfis"
  picture "@!"
  valid   "Empty(_VAR) .or. _OkCf('D')"
end
label 9 1 "Codice IPA/SDI      :"
field 9 23
  source  "ana->codftel"
  picture "@!"
  valid   "Empty(_VAR) .or. Len(Trim(_VAR)) == If(DbGetValue('C'+Left(Cod,6), 'ana->person', 1) == 'A', 6, 7) .and. !(' ' $ Trim(_VAR))"
  help    "Codice destinatario: 6 caratteri se il cliente è una pubblica amministrazione, altrimenti 7"
end
label 10 1 "Regime fiscale :"
field 10 23
  source  "ana->regfisc"
  picture "@!"
  when    "!Empty(viddes[13])"
  valid   "Empty(_VAR) .or. CtrlTabRegFisc()"
  keys
    "-1#Elenco|LkpRegFisc()"
  end
end
label 11 1 "Nazionalità :"
field 11 23
  source  "ana->nazion"
  default "'IT'"
  when    ".f."
end
label 12 1 "Indirizzo e-mail    :"
field 12 23
  source  "ana->email"
end
label 13 1 "Indirizzo P.E.C.    :"
field 13 23
  source  "ana->pec"
  valid   "Vrl_IsEmail(_VAR)"
end
label 14 1 "Note                :"
field 14 23
  source  "ana->note"
end
