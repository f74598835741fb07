# pdfdesc: the description of a file being attached (KOB_DESCALL).
top      10
left     20
pagehelp ""
size     "7603Descrizione dell'allegato"
colours  ""
keys     "-9|SaveGets()"

field 1 2
  source  "KOB_DESCALL"
  picture "@S70"
  help    "Descrizione del file allegato (F10 per confermare)"
end
