# ctrllot: the lot check: whether to recompute the lots, and the article
# and warehouse to limit the print to; F10 prints.
top      8
left     25
pagehelp ""
size     "5005Quadratura lotti"
colours  ""
keys
  "-9|SaveGets()"
end

label 0 1 "Stampa con aggiornamento:"
field 0 27
  source  "mRicalcola"
  picture "!"
  valid   "_VAR $ 'SN'"
  help    "S = ricalcola i lotti prima di stampare"
end
label 1 1 "Solo l'articolo         :"
field 1 27
  source  "mSingolo"
  picture "@K!"
  valid   "Empty(_VAR) .or. TCtConto('M', .T.)"
  help    "Un articolo, vuoto per tutti"
end
label 2 1 "Solo il magazzino       :"
field 2 27
  source  "mNMagaz"
  picture "99"
  valid   "Kob_CtrlMagazzino()"
  help    "Numero del magazzino, vuoto per tutti"
end
