# gelato: the month-freeze flags ("N" open, "S" frozen, "s" frozen by the
# supervisor) with each frozen month's balanced total. Values in the arrays
# Cong and Tot; the grand total in nTotGel.
top      5
left     10
size     46 16
keys
  "-9#Conferma|SaveGets()"
end

label 0 12 "Congelato          Quadratura"
label 1 1 "Gennaio"
field 1 15
  source  "Cong[1]"
  picture "!"
  valid   "Cong[1] $ 'sSN' .or. _VAR $ 'sSN'"
  help    "N=aperto, S=congelato"
end
field 1 24
  source  "Tot[1]"
  when    ".f."
  picture "@ZE 9,999,999,999,999"
end
label 2 1 "Febbraio"
field 2 15
  source  "Cong[2]"
  picture "!"
  valid   "Cong[2] $ 'sSN' .or. _VAR $ 'sSN'"
  help    "N=aperto, S=congelato"
end
field 2 24
  source  "Tot[2]"
  when    ".f."
  picture "@ZE 9,999,999,999,999"
end
label 3 1 "Marzo"
field 3 15
  source  "Cong[3]"
  picture "!"
  valid   "Cong[3] $ 'sSN' .or. _VAR $ 'sSN'"
  help    "N=aperto, S=congelato"
end
field 3 24
  source  "Tot[3]"
  when    ".f."
  picture "@ZE 9,999,999,999,999"
end
label 4 1 "Aprile"
field 4 15
  source  "Cong[4]"
  picture "!"
  valid   "Cong[4] $ 'sSN' .or. _VAR $ 'sSN'"
  help    "N=aperto, S=congelato"
end
field 4 24
  source  "Tot[4]"
  when    ".f."
  picture "@ZE 9,999,999,999,999"
end
label 5 1 "Maggio"
field 5 15
  source  "Cong[5]"
  picture "!"
  valid   "Cong[5] $ 'sSN' .or. _VAR $ 'sSN'"
  help    "N=aperto, S=congelato"
end
field 5 24
  source  "Tot[5]"
  when    ".f."
  picture "@ZE 9,999,999,999,999"
end
label 6 1 "Giugno"
field 6 15
  source  "Cong[6]"
  picture "!"
  valid   "Cong[6] $ 'sSN' .or. _VAR $ 'sSN'"
  help    "N=aperto, S=congelato"
end
field 6 24
  source  "Tot[6]"
  when    ".f."
  picture "@ZE 9,999,999,999,999"
end
label 7 1 "Luglio"
field 7 15
  source  "Cong[7]"
  picture "!"
  valid   "Cong[7] $ 'sSN' .or. _VAR $ 'sSN'"
  help    "N=aperto, S=congelato"
end
field 7 24
  source  "Tot[7]"
  when    ".f."
  picture "@ZE 9,999,999,999,999"
end
label 8 1 "Agosto"
field 8 15
  source  "Cong[8]"
  picture "!"
  valid   "Cong[8] $ 'sSN' .or. _VAR $ 'sSN'"
  help    "N=aperto, S=congelato"
end
field 8 24
  source  "Tot[8]"
  when    ".f."
  picture "@ZE 9,999,999,999,999"
end
label 9 1 "Settembre"
field 9 15
  source  "Cong[9]"
  picture "!"
  valid   "Cong[9] $ 'sSN' .or. _VAR $ 'sSN'"
  help    "N=aperto, S=congelato"
end
field 9 24
  source  "Tot[9]"
  when    ".f."
  picture "@ZE 9,999,999,999,999"
end
label 10 1 "Ottobre"
field 10 15
  source  "Cong[10]"
  picture "!"
  valid   "Cong[10] $ 'sSN' .or. _VAR $ 'sSN'"
  help    "N=aperto, S=congelato"
end
field 10 24
  source  "Tot[10]"
  when    ".f."
  picture "@ZE 9,999,999,999,999"
end
label 11 1 "Novembre"
field 11 15
  source  "Cong[11]"
  picture "!"
  valid   "Cong[11] $ 'sSN' .or. _VAR $ 'sSN'"
  help    "N=aperto, S=congelato"
end
field 11 24
  source  "Tot[11]"
  when    ".f."
  picture "@ZE 9,999,999,999,999"
end
label 12 1 "Dicembre"
field 12 15
  source  "Cong[12]"
  picture "!"
  valid   "Cong[12] $ 'sSN' .or. _VAR $ 'sSN'"
  help    "N=aperto, S=congelato"
end
field 12 24
  source  "Tot[12]"
  when    ".f."
  picture "@ZE 9,999,999,999,999"
end
label 13 1 "-------------------------------------------"
label 14 1 "Totale"
field 14 24
  source  "nTotGel"
  when    ".f."
  picture "@ZE 9,999,999,999,999"
end
