# teliva: the annual VAT communication file: the person in charge (blank:
# every company), the file name and whether the run is final. Values in the
# privates of PRG571: RESP, FNAME, DEFI.
top      8
left     30
size     50 4
header   "Comunicazione annuale IVA"
keys
  "-9|SaveGets()"
end

label 1 1 "Responsabile        :"
field 1 23
  source  "RESP"
  picture "@!"
  help    "Nome breve dell'azienda (vuoto = tutte le aziende)"
end
label 2 1 "Nome del file       :"
field 2 23
  source  "FNAME"
  picture "@!"
  valid   "!Empty(_VAR)"
  help    "Nome del file telematico"
end
label 3 1 "Elaborazione definitiva :"
field 3 27
  source  "DEFI"
  picture "!"
  valid   "_VAR $ 'SN'"
  help    "S = le comunicazioni scritte diventano trasmesse"
end
