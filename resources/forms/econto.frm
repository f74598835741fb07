# econto: the statement of account: the kind and code of the account,
# customer or supplier, the date and whether only the items not yet fully
# paid are listed. Values in the privates of PRG124.
top      7
left     20
size     70 8
header   "Estratto conto"
keys
  "-9|SaveGets()"
end

label 1 1 "Tipo conto  :"
field 1 15
  source  "TipCon"
  picture "!"
  valid   "TipCon $ 'GFC'"
  help    "G = piano dei conti, F = fornitore, C = cliente"
end
label 2 1 "Conto       :"
field 2 15
  source  "CodCon"
  picture "@K 999999"
  valid   "!Empty(_VAR)"
  decode  "Vrl_DispOutAt(VisDesCon(TipCon, _VAR))"
  help    "Codice del conto"
end
label 4 1 "alla data   :"
field 4 15
  source  "aData"
  valid   "!Empty(_VAR)"
  help    "Partite aperte fino a questa data"
end
label 5 1 "solo sospesi:"
field 5 15
  source  "Aperte"
  picture "!"
  valid   "_VAR $ 'SN'"
  help    "S = solo le partite non ancora pagate per intero"
end
