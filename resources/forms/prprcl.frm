# prprcl: the rows of one reclassification scheme over its editing copy
# `prcl` (preparation PRPRCL): row number (proposed by IncRow, checked by
# CtrlRR), description, "Al." and "St." flags, formula (F2 picks an
# account) and the previous year's amount. F10 saves, F3 deletes a line,
# Shift+F3 empties the scheme, Shift+F4 takes the previous year's values,
# Shift+F5 and Shift+F6 copy and paste the lines between schemes.
top      3
left     1
size     80 18
header   " Riga  Descrizione              Al. St.  Formula              Imp.anni prec."
keys
  "5|SaveGets()"
  "24|SaveGets()"
  "18|SaveGets()"
  "3|SaveGets()"
  "31|SaveGets()"
  "30|SaveGets()"
  "-2|.T."
  "-12|.T."
  "-41|.T."
  "-13#Recup.anno preced.|TabPrec()"
  "-14#Copy|TabCopy()"
  "-15#Paste|TabPaste()"
  "-9#Registra|SaveGets()"
end

field 0 1
  source  "prcl->RIGA"
  picture "@K 99999"
  default "IncRow()"
  valid   "CtrlRR()"
  help    "Numero della riga"
end
field 0 7
  source  "prcl->DESCR"
  picture "@S24"
  help    "Descrizione della riga"
end
field 0 33
  source  "prcl->ALLIN"
  picture "!"
  help    "Allineamento"
end
field 0 37
  source  "prcl->STAMPA"
  picture "!"
  valid   "_VAR $ ' SN'"
  help    "Stampa: vuoto = se valorizzata, S = sempre, N = mai"
end
field 0 41
  source  "prcl->FORM"
  picture "@S20"
  keys
    "-1#Elenco conti|TLkpConto('G')"
  end
  help    "Formula: conti, C costante, R riga, operatori + - * / (F2 = conti)"
end
field 0 62
  source  "prcl->VALAP1"
  picture "@ZE 999,999,999,999.99"
  help    "Importo dell'anno precedente"
end
