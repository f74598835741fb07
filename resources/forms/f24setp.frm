# f24setp: the F24 forms to send again: the person in charge (blank: every
# company) and the due date of the forms transmitted that go back to ready.
# Values in the privates of PRG583: RESP, SCADF24.
top      10
left     40
size     40 3
header   "Variazione status deleghe F24"
keys
  "-9|SaveGets()"
end

label 1 1 "Responsabile :"
field 1 16
  source  "RESP"
  picture "@!"
  help    "Nome breve dell'azienda (vuoto = tutte le aziende)"
end
label 2 1 "Scadenza     :"
field 2 16
  source  "SCADF24"
  picture "@D"
  valid   "!Empty(_VAR)"
  help    "Data di scadenza delle deleghe da ritrasmettere"
end
