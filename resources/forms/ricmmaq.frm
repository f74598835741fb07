# ricmmaq: header of a goods received note or supplier order: supplier,
# date and number of the supplier's document, agent, description, total,
# amount paid. F8 shows the supplier's commercial data (vidafa). F10
# (ImmMagFt) checks the fields and opens the warehouse grid.
top      10
left     1
pagehelp ""
size     "6010Documento di acquisto"
colours  ""
keys
  "-7#Dati commerciali|Kob_VidAfa()"
  "-9|ImmMagFt()"
end

label 0 1 "Fornit. :"
field 0 11
  source  "mCodice"
  default "mExCliFor"
  picture "@K!"
  decode  "TVConto('F', , 40)"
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
  valid   "!Empty(_VAR) .and. _VAR <= mData"
  help    "Data del documento del fornitore"
end
label 1 24 "N.:"
field 1 28
  source  "cNumFat"
  picture "@!"
  help    "Numero del documento del fornitore"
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
label 3 1 "Descr.  :"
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
