# tipsta: the choices of a partial trial-balance view: opening balances,
# sub-accounts (one only when given), and for customers and suppliers
# (TARCH "C" or "F") the foreign municipality, the control account and the
# order. Values in the privates of SITCONPAR: SalApe, SottoC, SoloSc,
# StaNaz, Riepil, Ordine.
top      6
left     20
size     56 10
header   "Situazione contabile particolare"
keys
  "-9|SaveGets()"
end

label 1 1 "Stampo saldi apertura :"
field 1 25
  source  "SalApe"
  picture "!"
  valid   "_VAR $ 'SN'"
  help    "S = colonne dei saldi di apertura"
end
label 2 1 "Stampo sottoconti     :"
field 2 25
  source  "SottoC"
  picture "!"
  valid   "_VAR $ 'SN'"
  help    "S = una riga per sottoconto"
end
label 3 1 "Solo sottoconto :"
field 3 25
  source  "SoloSc"
  when    "GetVal(2) == 'S'"
  picture "@K XXXXXX"
  help    "Un solo sottoconto (vuoto = tutti)"
end
label 4 1 "Nazionalità           :"
field 4 25
  source  "StaNaz"
  when    "Tarch $ 'CF'"
  picture "@K XXXXXX"
  valid   "CtrlNazEstera()"
  help    "Codice di un comune estero (provincia EE), vuoto = tutti"
end
label 5 1 "Conto riepilogativo   :"
field 5 25
  source  "Riepil"
  when    "Tarch $ 'CF'"
  picture "@K 999999"
  valid   "TCTConto('G', .f.)"
  help    "Conto di aggancio del piano dei conti, vuoto = tutti"
end
label 6 1 "In ordine di (C)odice/(A)lfabetico :"
field 6 38
  source  "Ordine"
  when    "Tarch $ 'CF'"
  picture "!"
  valid   "_VAR $ 'CA'"
  help    "C = per codice, A = alfabetico"
end
