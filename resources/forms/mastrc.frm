# mastrc: the ledger by counterpart: the revenue or cost account, the
# period, the kind of party to group by (blank: every party), one party
# only and the totals only. Values in the privates of PRG125.
top      6
left     15
size     80 10
header   "Mastrino per contropartita"
keys
  "-9|SaveGets()"
end

label 1 1 "Conto di contropartita      : G"
field 1 33
  source  "CodCpr"
  picture "@K 999999"
  valid   "!Empty(_VAR)"
  decode  "Vrl_DispOutAt(VisDesCon('G', _VAR))"
  help    "Conto di ricavo o di costo"
end
label 3 1 "Dalla data                  :"
field 3 31
  source  "daData"
  valid   "!Empty(_VAR) .and. Year(_VAR) == Val(CODAN)"
  help    "Primo giorno del periodo (anno in corso)"
end
label 4 1 "alla data                   :"
field 4 31
  source  "aData"
  valid   "_VAR >= daData .and. Year(_VAR) == Year(daData)"
  help    "Ultimo giorno del periodo (stesso anno)"
end
label 6 1 "Raggruppo per conti di tipo :"
field 6 31
  source  "TipCon"
  picture "!"
  valid   "_VAR $ ' CF'"
  help    "C = clienti, F = fornitori, vuoto = tutte le contropartite"
end
label 7 1 "Stampo solo il conto        :"
field 7 31
  source  "CodCon"
  picture "@K 999999"
  decode  "iif(Empty(_VAR), Vrl_DispOutAt(''), Vrl_DispOutAt(VisDesCon(TipCon, _VAR)))"
  help    "Un solo cliente o fornitore (vuoto = tutti; solo con un tipo)"
end
label 8 1 "Stampo solo totali conto    :"
field 8 31
  source  "Totali"
  picture "!"
  valid   "_VAR $ 'SN'"
  help    "S = una riga di totali per conto (solo con un tipo)"
end
