# gesdis: the disposal of an asset (`csp`), run by the master driver with
# COD = the code: description and second line, discharge number and date,
# customer or receiver, sale value, gain or loss (shown, computed from the
# date and the sale value), note. F10 saves an existing asset unless the
# year is definitive (ADEF): an empty end of depreciation takes the
# disposal date, and the gain or loss is stored (KOB_SalvaDis).
top      5
left     10
pagehelp ""
size     "7610Dismissione cespiti"
colours  ""
keys     "=If(Adef .or. !Esiste, '', '-9|Memo_Anag("KOB_SalvaDis()")')"

label 0 1 "Cespite            :"
field 0 22
  source  "Cod"
  when    ".f."
end
label 1 1 "Descrizione        :"
field 1 22
  source  "csp->denomi"
  when    "!Adef"
  valid   "!Empty(_VAR)"
end
field 2 22
  source  "csp->desagg"
  when    "!Adef"
end
label 3 1 "N° Delib/ Scarico  :"
field 3 22
  source  "csp->numfat"
  when    "!Adef"
  picture "999999"
  valid   "!Empty(_VAR) .and. (_VAR := StrZero(Val(_VAR), 6), .t.)"
end
label 4 1 "Data scarico       :"
field 4 22
  source  "csp->datafat"
  when    "!Adef"
  valid   "!Empty(_VAR) .and. KOB_PlusMin()"
end
label 5 1 "Cliente / Destin.  :"
field 5 22
  source  "csp->codcli"
  when    "!Adef"
  picture "@K!"
  decode  "TVConto('C', , 30)"
  valid   "TCtConto('C', .T.)"
  keys
    "-1#Elenco clienti|LkpAna('C')"
    "-3#Anagrafe clienti|TGstArcConto('C', '')"
    "-31#Ricerca per Partita IVA|LkpPIva('C')"
    "302#Ricerca per Codice fiscale|LkpCf('C')"
    "-21#Ricerca libera|LkpAna('C')"
  end
end
label 6 1 "Valore vendita     :"
field 6 22
  source  "csp->valven"
  when    "!Adef"
  picture "@E 9,999,999,999.99"
  valid   "_VAR >= 0 .and. KOB_PlusMin()"
end
label 7 1 "Plusval. Minusval. :"
field 7 22
  source  "csp->plusmin"
  when    ".f."
  picture "@E 9,999,999,999.99"
end
label 8 1 "Note               :"
field 8 22
  source  "csp->nota"
  when    "!Adef"
end
