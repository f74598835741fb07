# codcon: code form of the accounts of the chart (6 digits, the first 4 an
# existing ledger); Enter opens the detail form "vidcon". F2 and Ctrl+F2 are
# the shared account look-up, called by name.
top      6
left     40
pagehelp ""
size     "3601Conti"
colours  ""
keys     ""

label 0 1 "Conto :"
field 0 9
  default "Space(6)"
  picture "999999"
  valid   "KOB_CtrlPdcCod(6)"
  keys
    "13|If(KOB_CtrlPdcCod(6), Gest_Anag(_VAR, "vidcon", 1, .t.), .t.)"
    "-1#Elenco conti|TLkpConto('G')"
    "-21#Ricerca libera|TLkpConto('G')"
  end
  help    "Codice del conto, 6 cifre: le prime 4 sono il mastro (F2 = elenco)"
end
