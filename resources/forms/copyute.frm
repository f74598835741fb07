# copyute: the company a user record is copied to, in the private AZCOPIA
# ("000": every company); the company's folder name beside it, in DESCOPIA.
top      10
left     30
size     "5003Copia utente su azienda"
keys     "-9|SaveGets()"

label 0 1 "Copio su azienda :"
field 0 20
  source  "M->AzCopia"
  picture "@K 999"
  valid   "_VAR == '000' .or. CtrlAzie(M->CodAn, .T.)"
  help    "Codice dell'azienda (000 = tutte le aziende)"
end

field 0 25
  source  "M->DesCopia"
  when    ".F."
end
