# getcass: the cash journal import's cash account, in the private Cassa;
# F10 confirms.
top      10
left     30
size     62 1
header   "Importazione prima nota di cassa"
keys
  "-9|SaveGets()"
end

label 0 1 "Conto cassa :"
field 0 15
  source  "Cassa"
  picture "@K 999999"
  decode  "TVConto('G', , 30)"
  valid   "TCtConto('G', .T.)"
  keys
    "-1#Elenco conti|TLkpConto('G')"
  end
  help    "Conto della cassa"
end
