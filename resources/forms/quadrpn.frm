# quadrpn: the period of the balance check (current year) and, optionally,
# the one account checked (type "G", "F", "C" or blank; the code only with
# a type). Values in the privates of PRG134.
top      8
left     30
size     50 7
header   "Controllo quadratura"
keys
  "-9|SaveGets()"
end

label 1 1 "dalla data   :"
field 1 16
  source  "daData"
  valid   "!Empty(_VAR) .and. Year(_VAR) == Val(CODAN)"
  help    "Primo giorno del periodo (anno in corso)"
end
label 2 1 "alla data    :"
field 2 16
  source  "aData"
  valid   "_VAR >= daData .and. Year(_VAR) == Year(daData)"
  help    "Ultimo giorno del periodo (stesso anno)"
end
label 4 1 "Solo il conto:"
field 4 16
  source  "TipCon"
  picture "!"
  valid   "TipCon $ 'GFC '"
  help    "G = piano dei conti, C = cliente, F = fornitore, vuoto = tutti i conti"
end
field 4 18
  source  "CodCon"
  when    "!Empty(TipCon)"
  picture "@K 999999"
  valid   "Empty(TipCon) .or. !Empty(_VAR)"
  decode  "Vrl_DispOutAt(VisDesCon(TipCon, _VAR))"
  help    "Codice del conto"
end
