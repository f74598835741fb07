# pkcopy: where a company backup goes and whether it holds the attachments;
# the folder in the private DDRIVE, "S"/"N" in ALLEG.
top      10
left     30
size     "6203Salvataggio archivi compressi"
keys     "-9|SaveGets()"

label 0 1 "Drive destinaz.:"
field 0 18
  source  "M->DDrive"
  picture "@K"
  valid   "!Empty(_VAR)"
  help    "Cartella in cui scrivere il file compresso"
end

label 1 1 "Salvo allegati :"
field 1 18
  source  "M->Alleg"
  picture "@!K A"
  valid   "_VAR $ 'SN'"
  help    "S per salvare anche gli allegati"
end
