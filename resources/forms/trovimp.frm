# trovimp: the amount search: the period in the current year, the amount
# and optionally the account (kind G, F, C, M or blank for every account).
# Values in the privates of PRG133.
top      7
left     20
size     60 9
header   "Cerca importo"
keys
  "-9|SaveGets()"
end

label 1 1 "dalla data :"
field 1 14
  source  "daData"
  valid   "!Empty(_VAR) .and. Year(_VAR) == Val(CODAN)"
  help    "Primo giorno del periodo (anno in corso)"
end
label 2 1 "alla data  :"
field 2 14
  source  "aData"
  valid   "_VAR >= daData .and. Year(_VAR) == Year(daData)"
  help    "Ultimo giorno del periodo (stesso anno)"
end
label 4 1 "Importo    :"
field 4 14
  source  "mImp"
  picture "@ZE 999,999,999.99"
  help    "Importo in dare o in avere"
end
label 6 1 "Tipo conto :"
field 6 14
  source  "TipCon"
  picture "!"
  valid   "_VAR $ ' GFCM'"
  help    "G, F, C, M = solo quel conto; vuoto = tutti i conti"
end
label 7 1 "Conto      :"
field 7 14
  source  "CodCon"
  picture "@K 999999"
  decode  "iif(Empty(TipCon) .or. Empty(_VAR), Vrl_DispOutAt(''), Vrl_DispOutAt(VisDesCon(TipCon, _VAR)))"
  help    "Codice del conto (vuoto con tipo vuoto)"
end
