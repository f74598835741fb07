# ivatel: the short name of the company whose data are listed (the first 8
# characters of the company's description); blank lists every company the
# user may read. Value in the private RESP.
top      10
left     40
size     40 3
header   "Dati antiriciclaggio"
keys
  "-9|SaveGets()"
end

label 1 1 "Responsabile :"
field 1 16
  source  "Resp"
  picture "@!"
  help    "Nome breve dell'azienda (vuoto = tutte le aziende)"
end
