# telf24: the F24 telematic file: the range of due dates, the person in
# charge (blank: every company) and the file name (".f24" is added).
# Values in the privates of PRG581: DADATA, ADATA, RESP, FNAME.
top      8
left     30
size     50 5
header   "Generazione file telematico F24"
keys
  "-9|SaveGets()"
end

label 1 1 "Dalla data          :"
field 1 23
  source  "DADATA"
  picture "@D"
  valid   "!Empty(_VAR)"
  help    "Prima data di scadenza delle deleghe"
end
label 2 1 "alla data          :"
field 2 23
  source  "ADATA"
  picture "@D"
  valid   "!Empty(_VAR) .and. _VAR >= DADATA"
  help    "Ultima data di scadenza delle deleghe"
end
label 3 1 "Responsabile        :"
field 3 23
  source  "RESP"
  picture "@!"
  help    "Nome breve dell'azienda (vuoto = tutte le aziende)"
end
label 4 1 "Nome del file       :"
field 4 23
  source  "FNAME"
  picture "@!"
  valid   "!Empty(_VAR)"
  help    "Nome del file telematico"
end
