# preprcb: the scheme to print, whether on stamped paper and the sub-account
# its accounts are restricted to (blank: all). Values in the privates of
# PRG2322: TIPRCL, TIPSTA, CODSCO.
top      8
left     30
size     44 5
header   "Bilancio riclassificato"
keys
  "-9|SaveGets()"
end

label 1 1 "Tipo riclassificazione :"
field 1 26
  source  "Tiprcl"
  picture "@!"
  valid   "!Empty(_VAR)"
  keys
    "-1#Elenco riclassificazioni|LkpRicl()"
  end
  help    "Tipo dello schema (tre lettere, F2 = elenco)"
end
label 2 1 "Stampa uso bollo       :"
field 2 26
  source  "Tipsta"
  picture "!"
  valid   "_VAR $ 'SN'"
  help    "S = stampa su carta bollata"
end
label 3 1 "Sottoconto             :"
field 3 26
  source  "Codsco"
  help    "Solo i conti di questo sottoconto (vuoto = tutti)"
end
