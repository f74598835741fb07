# vidrap: detail form of the fiscal representative of a foreign supplier
# (`ana` kind "R", the supplier's code in AGGANC, code "999999"), run by the
# master driver on order 5 with COD = supplier + "999999". Fields: name
# lines, municipality, postal code, town, province, address, VAT number,
# fiscal code, kind of person, country, e-mail, notes. F10 saves.
top      4
left     12
pagehelp ""
size     "9514Dati rappresentante fiscale"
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
label 5 1 "Partita IVA         :"
field 5 23
  source  "ana->pariva"
  picture "99999999999"
  valid   "Empty(_VAR) .or. OkPIva('R')"
end
label 6 1 "Codice fiscale      :"
field 6 23
  source  "ana->codfis"
  picture "@!"
  when    "_PreCf()"
  valid   "_OkCf('R')"
end
label 7 1 "Personalità giurid. :"
field 7 23
  source  "ana->person"
  default "'G'"
  picture "!"
  valid   "!Empty(_VAR) .and. _VAR $ 'FGPAE'"
  keys
    "-1#Elenco|LkpPg()"
  end
end
label 8 1 "Nazionalità :"
field 8 23
  source  "ana->nazion"
  default "'IT'"
  when    ".f."
end
label 9 1 "Indirizzo e-mail    :"
field 9 23
  source  "ana->email"
end
label 10 1 "Note                :"
field 10 23
  source  "ana->note"
end
