# codaut: the 35 automatic accounts (code table kind "U", "001" to "035")
# in one form, run once by TABAUT. Field n is automatic account n: an
# account of the chart (6 digits) or, for 015, 023 and 034, a customer;
# empty is allowed. F10 checks every field and writes the 35 records
# (MEMCAUT).
top      2
left     2
pagehelp ""
size     -4 21
header   "Conti automatici"
colours  ""
keys     "-9|MemCaut()"

label 1 1 "001 Cassa pagam. automatici :"
field 1 31
  default "KOB_GetCaut(1)"
  picture "999999"
  valid   "KOB_CtrlCaut(1)"
  keys
    "-1#Elenco conti|KOB_LkpCaut(1)"
  end
  help    "Conto del piano dei conti (F2 = elenco)"
end
label 2 1 "002 Magazzino               :"
field 2 31
  default "KOB_GetCaut(2)"
  picture "999999"
  valid   "KOB_CtrlCaut(2)"
  keys
    "-1#Elenco conti|KOB_LkpCaut(2)"
  end
  help    "Conto del piano dei conti (F2 = elenco)"
end
label 3 1 "003 Iva ns/credito          :"
field 3 31
  default "KOB_GetCaut(3)"
  picture "999999"
  valid   "KOB_CtrlCaut(3)"
  keys
    "-1#Elenco conti|KOB_LkpCaut(3)"
  end
  help    "Conto del piano dei conti (F2 = elenco)"
end
label 4 1 "004 Magazzino c/acquisti    :"
field 4 31
  default "KOB_GetCaut(4)"
  picture "999999"
  valid   "KOB_CtrlCaut(4)"
  keys
    "-1#Elenco conti|KOB_LkpCaut(4)"
  end
  help    "Conto del piano dei conti (F2 = elenco)"
end
label 5 1 "005 Iva ns/debito           :"
field 5 31
  default "KOB_GetCaut(5)"
  picture "999999"
  valid   "KOB_CtrlCaut(5)"
  keys
    "-1#Elenco conti|KOB_LkpCaut(5)"
  end
  help    "Conto del piano dei conti (F2 = elenco)"
end
label 6 1 "006 Magazzino c/vendite     :"
field 6 31
  default "KOB_GetCaut(6)"
  picture "999999"
  valid   "KOB_CtrlCaut(6)"
  keys
    "-1#Elenco conti|KOB_LkpCaut(6)"
  end
  help    "Conto del piano dei conti (F2 = elenco)"
end
label 7 1 "007 Erario c/ritenute       :"
field 7 31
  default "KOB_GetCaut(7)"
  picture "999999"
  valid   "KOB_CtrlCaut(7)"
  keys
    "-1#Elenco conti|KOB_LkpCaut(7)"
  end
  help    "Conto del piano dei conti (F2 = elenco)"
end
label 8 1 "008 Erario c/reversali      :"
field 8 31
  default "KOB_GetCaut(8)"
  picture "999999"
  valid   "KOB_CtrlCaut(8)"
  keys
    "-1#Elenco conti|KOB_LkpCaut(8)"
  end
  help    "Conto del piano dei conti (F2 = elenco)"
end
label 9 1 "009 Ritenute INPS L. 335/95 :"
field 9 31
  default "KOB_GetCaut(9)"
  picture "999999"
  valid   "KOB_CtrlCaut(9)"
  keys
    "-1#Elenco conti|KOB_LkpCaut(9)"
  end
  help    "Conto del piano dei conti (F2 = elenco)"
end
label 10 1 "010 Rit. INPS c/reversali   :"
field 10 31
  default "KOB_GetCaut(10)"
  picture "999999"
  valid   "KOB_CtrlCaut(10)"
  keys
    "-1#Elenco conti|KOB_LkpCaut(10)"
  end
  help    "Conto del piano dei conti (F2 = elenco)"
end
label 11 1 "011 Debiti vs/fornitori     :"
field 11 31
  default "KOB_GetCaut(11)"
  picture "999999"
  valid   "KOB_CtrlCaut(11)"
  keys
    "-1#Elenco conti|KOB_LkpCaut(11)"
  end
  help    "Conto del piano dei conti (F2 = elenco)"
end
label 12 1 "012 Bilancio di apertura    :"
field 12 31
  default "KOB_GetCaut(12)"
  picture "999999"
  valid   "KOB_CtrlCaut(12)"
  keys
    "-1#Elenco conti|KOB_LkpCaut(12)"
  end
  help    "Conto del piano dei conti (F2 = elenco)"
end
label 13 1 "013 Crediti vs/clienti      :"
field 13 31
  default "KOB_GetCaut(13)"
  picture "999999"
  valid   "KOB_CtrlCaut(13)"
  keys
    "-1#Elenco conti|KOB_LkpCaut(13)"
  end
  help    "Conto del piano dei conti (F2 = elenco)"
end
label 14 1 "014 Bilancio di chiusura    :"
field 14 31
  default "KOB_GetCaut(14)"
  picture "999999"
  valid   "KOB_CtrlCaut(14)"
  keys
    "-1#Elenco conti|KOB_LkpCaut(14)"
  end
  help    "Conto del piano dei conti (F2 = elenco)"
end
label 15 1 "015 Clienti per corrispett. :"
field 15 31
  default "KOB_GetCaut(15)"
  picture "999999"
  valid   "KOB_CtrlCaut(15)"
  keys
    "-1#Elenco clienti|KOB_LkpCaut(15)"
  end
  help    "Codice del cliente (F2 = elenco)"
end
label 16 1 "016 C/Economico             :"
field 16 31
  default "KOB_GetCaut(16)"
  picture "999999"
  valid   "KOB_CtrlCaut(16)"
  keys
    "-1#Elenco conti|KOB_LkpCaut(16)"
  end
  help    "Conto del piano dei conti (F2 = elenco)"
end
label 17 1 "017 Fatture da ricevere     :"
field 17 31
  default "KOB_GetCaut(17)"
  picture "999999"
  valid   "KOB_CtrlCaut(17)"
  keys
    "-1#Elenco conti|KOB_LkpCaut(17)"
  end
  help    "Conto del piano dei conti (F2 = elenco)"
end
label 18 1 "018 Bilancio di previsione  :"
field 18 31
  default "KOB_GetCaut(18)"
  picture "999999"
  valid   "KOB_CtrlCaut(18)"
  keys
    "-1#Elenco conti|KOB_LkpCaut(18)"
  end
  help    "Conto del piano dei conti (F2 = elenco)"
end
label 1 63 "019 Fatture da emettere     :"
field 1 93
  default "KOB_GetCaut(19)"
  picture "999999"
  valid   "KOB_CtrlCaut(19)"
  keys
    "-1#Elenco conti|KOB_LkpCaut(19)"
  end
  help    "Conto del piano dei conti (F2 = elenco)"
end
label 2 63 "020 Bilancio impegni        :"
field 2 93
  default "KOB_GetCaut(20)"
  picture "999999"
  valid   "KOB_CtrlCaut(20)"
  keys
    "-1#Elenco conti|KOB_LkpCaut(20)"
  end
  help    "Conto del piano dei conti (F2 = elenco)"
end
label 3 63 "021 Cassa per recup. autom. :"
field 3 93
  default "KOB_GetCaut(21)"
  picture "999999"
  valid   "KOB_CtrlCaut(21)"
  keys
    "-1#Elenco conti|KOB_LkpCaut(21)"
  end
  help    "Conto del piano dei conti (F2 = elenco)"
end
label 4 63 "022 Ritenute subite         :"
field 4 93
  default "KOB_GetCaut(22)"
  picture "999999"
  valid   "KOB_CtrlCaut(22)"
  keys
    "-1#Elenco conti|KOB_LkpCaut(22)"
  end
  help    "Conto del piano dei conti (F2 = elenco)"
end
label 5 63 "023 Cliente x recup. autom. :"
field 5 93
  default "KOB_GetCaut(23)"
  picture "999999"
  valid   "KOB_CtrlCaut(23)"
  keys
    "-1#Elenco clienti|KOB_LkpCaut(23)"
  end
  help    "Codice del cliente (F2 = elenco)"
end
label 6 63 "024 Riserva arrotondamenti  :"
field 6 93
  default "KOB_GetCaut(24)"
  picture "999999"
  valid   "KOB_CtrlCaut(24)"
  keys
    "-1#Elenco conti|KOB_LkpCaut(24)"
  end
  help    "Conto del piano dei conti (F2 = elenco)"
end
label 7 63 "025 Iva indetraibile        :"
field 7 93
  default "KOB_GetCaut(25)"
  picture "999999"
  valid   "KOB_CtrlCaut(25)"
  keys
    "-1#Elenco conti|KOB_LkpCaut(25)"
  end
  help    "Conto del piano dei conti (F2 = elenco)"
end
label 8 63 "026 Beni strumentali        :"
field 8 93
  default "KOB_GetCaut(26)"
  picture "999999"
  valid   "KOB_CtrlCaut(26)"
  keys
    "-1#Elenco conti|KOB_LkpCaut(26)"
  end
  help    "Conto del piano dei conti (F2 = elenco)"
end
label 9 63 "027 Perdita di esercizio    :"
field 9 93
  default "KOB_GetCaut(27)"
  picture "999999"
  valid   "KOB_CtrlCaut(27)"
  keys
    "-1#Elenco conti|KOB_LkpCaut(27)"
  end
  help    "Conto del piano dei conti (F2 = elenco)"
end
label 10 63 "028 Utile di esercizio      :"
field 10 93
  default "KOB_GetCaut(28)"
  picture "999999"
  valid   "KOB_CtrlCaut(28)"
  keys
    "-1#Elenco conti|KOB_LkpCaut(28)"
  end
  help    "Conto del piano dei conti (F2 = elenco)"
end
label 11 63 "029 Risultato di esercizio  :"
field 11 93
  default "KOB_GetCaut(29)"
  picture "999999"
  valid   "KOB_CtrlCaut(29)"
  keys
    "-1#Elenco conti|KOB_LkpCaut(29)"
  end
  help    "Conto del piano dei conti (F2 = elenco)"
end
label 12 63 "030 Cassa professionale     :"
field 12 93
  default "KOB_GetCaut(30)"
  picture "999999"
  valid   "KOB_CtrlCaut(30)"
  keys
    "-1#Elenco conti|KOB_LkpCaut(30)"
  end
  help    "Conto del piano dei conti (F2 = elenco)"
end
label 13 63 "031 Bollo virtuale          :"
field 13 93
  default "KOB_GetCaut(31)"
  picture "999999"
  valid   "KOB_CtrlCaut(31)"
  keys
    "-1#Elenco conti|KOB_LkpCaut(31)"
  end
  help    "Conto del piano dei conti (F2 = elenco)"
end
label 14 63 "032 Ricavi sospesi          :"
field 14 93
  default "KOB_GetCaut(32)"
  picture "999999"
  valid   "KOB_CtrlCaut(32)"
  keys
    "-1#Elenco conti|KOB_LkpCaut(32)"
  end
  help    "Conto del piano dei conti (F2 = elenco)"
end
label 15 63 "033 Effetti attivi          :"
field 15 93
  default "KOB_GetCaut(33)"
  picture "999999"
  valid   "KOB_CtrlCaut(33)"
  keys
    "-1#Elenco conti|KOB_LkpCaut(33)"
  end
  help    "Conto del piano dei conti (F2 = elenco)"
end
label 16 63 "034 Cliente reverse charge  :"
field 16 93
  default "KOB_GetCaut(34)"
  picture "999999"
  valid   "KOB_CtrlCaut(34)"
  keys
    "-1#Elenco clienti|KOB_LkpCaut(34)"
  end
  help    "Codice del cliente (F2 = elenco)"
end
label 17 63 "035 Ricavi reverse charge   :"
field 17 93
  default "KOB_GetCaut(35)"
  picture "999999"
  valid   "KOB_CtrlCaut(35)"
  keys
    "-1#Elenco conti|KOB_LkpCaut(35)"
  end
  help    "Conto del piano dei conti (F2 = elenco)"
end
