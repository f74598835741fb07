# mastrst: the history of an account: kind and code, sub-account (when the
# account has them), first and last year (each with the company's folder of
# that year; the last not after the current one). Values in the privates
# of PRG123.
top      5
left     10
size     60 9
header   "Mastrino storico"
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
label 4 1 "dall'anno  :"
field 4 14
  source  "daAnno"
  picture "9999"
  valid   "AnnoStorico(_VAR)"
  help    "Primo esercizio (deve esistere l'archivio dell'anno)"
end
label 5 1 "all'anno   :"
field 5 14
  source  "aAnno"
  picture "9999"
  valid   "_VAR >= daAnno .and. _VAR <= Val(CODAN) .and. AnnoStorico(_VAR)"
  help    "Ultimo esercizio, non oltre quello in corso"
end
