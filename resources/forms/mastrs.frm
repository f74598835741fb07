# mastrs: the single ledger: account kind and code, sub-account (when the
# account has them), period, carrying forward and the document-class filter
# ("C": the compensated ledger of a customer or supplier). Values in the
# privates of PRG121.
top      5
left     10
size     70 12
header   "Mastrino"
keys
  "-9|SaveGets()"
end

label 1 1 "Tipo conto :"
field 1 14
  source  "TipCon"
  picture "!"
  valid   "TipCon $ 'GCF'"
  help    "G = piano dei conti, C = cliente, F = fornitore"
end
label 2 1 "Conto      :"
field 2 14
  source  "CodCon"
  picture "@K 999999"
  valid   "!Empty(_VAR)"
  decode  "Vrl_DispOutAt(VisDesCon(TipCon, _VAR))"
  help    "Codice del conto"
end
field 3 14
  source  "SotCon"
  when    "_PresConto()"
  picture "@K XXXXXX"
  help    "Sottoconto (vuoto = tutto il conto)"
end
label 4 1 "dalla data :"
field 4 14
  source  "daData"
  valid   "!Empty(_VAR)"
  help    "Primo giorno del periodo"
end
label 5 1 "alla data  :"
field 5 14
  source  "aData"
  valid   "_VAR >= daData"
  help    "Ultimo giorno del periodo"
end
label 6 1 "con riporti:"
field 6 14
  source  "RipOr"
  picture "!"
  valid   "_VAR $ 'SN'"
  help    "S = riporta dare e avere precedenti"
end
label 7 1 "Filtro     :"
field 7 14
  source  "Filtro"
  picture "!"
  valid   "_VAR $ 'NAVPC' .and. (_VAR != 'C' .or. TipCon $ 'CF')"
  help    "N = nessuno, A/V/P = classe documento, C = compensato cliente/fornitore"
end
