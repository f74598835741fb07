# bismoaq: the header of a purchase invoice edited again from its VAT grid
# (F8), over the values already typed; values in the array bismoaq:
# supplier, supplier's invoice date and number (NoDupFatt), description,
# total, amount paid (shown), withholding kind, first due date (_CalcScad),
# warehouse flag. F10 (MemBis) checks the fields, keeps them and builds the
# rows again.
top      10
left     1
pagehelp ""
size     "6012Testa fattura di acquisto"
colours  ""
keys     "-9|MemBis()"

label 0 1 "Fornit. :"
field 0 11
  source  "mCodice"
  default "mExCliFor"
  picture "@K!"
  decode  "TVConto('F', , 30)"
  valid   "TCtConto('F', .T.)"
  keys
    "-1#Elenco fornitori|LkpAna('F')"
    "-3#Anagrafe fornitori|TGstArcConto('F', '')"
    "-31#Ricerca per Partita IVA|LkpPIva('F')"
    "302#Ricerca per Codice fiscale|LkpCf('F')"
    "-21#Ricerca libera|LkpAna('F')"
  end
  help    "Codice del fornitore"
end
label 1 1 "Data ft.:"
field 1 11
  source  "mDDocum"
  default "mData"
  valid   "Kob_CtrlDDocum()"
  help    "Data della fattura del fornitore"
end
label 1 22 "N.:"
field 1 26
  source  "cNumFat"
  picture "@!"
  valid   "NoDupFatt(GetVal('mCodice'), GetVal('cNumFat'), GetVal('mDDocum'))"
  help    "Numero della fattura del fornitore"
end
label 2 1 "Descr.  :"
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
label 6 1 "Scadenza:"
field 6 11
  source  "mDScade"
  default "_CalcScad(mDDocum)"
  valid   "Kob_CtrlDScade()"
  help    "Prima scadenza di pagamento del documento"
end
label 7 1 "Magaz. :"
field 7 11
  source  "DocMag"
  picture "!"
  when    "Kob_WhenDocMag()"
  valid   "Kob_CtrlDocMag()"
  help    "S = abilita movimenti magazzino"
end
