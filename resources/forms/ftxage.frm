# ftxage: the sales per agent: agent and article (optional), period and
# document class. Values in the privates of M_PRG124.
top      7
left     30
size     44 8
header   "Provvigioni per agente"
keys
  "-9|SaveGets()"
end

label 1 1 "Agente   :"
field 1 12
  source  "Agente"
  picture "@K!"
  help    "Codice dell'agente (vuoto = tutti)"
end
label 2 1 "Articolo :"
field 2 12
  source  "Articolo"
  picture "@K!"
  help    "Codice dell'articolo (vuoto = tutti)"
end
label 3 1 "da data  :"
field 3 12
  source  "daData"
  valid   "!Empty(_VAR)"
  help    "Primo giorno del periodo"
end
label 4 1 "a data  :"
field 4 12
  source  "aData"
  valid   "_VAR >= daData"
  help    "Ultimo giorno del periodo"
end
label 5 1 "Tipo Doc.:"
field 5 12
  source  "TipDoc"
  picture "!"
  valid   "_VAR $ ' VACS'"
  help    "Classe dei documenti: V, A, C, S"
end
