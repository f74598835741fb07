# codmas: code form of the ledgers of the chart of accounts (4 digits, the
# first 2 an existing group); Enter opens the detail form "vidmas".
top      6
left     40
pagehelp ""
size     "3601Mastri"
colours  ""
keys     ""

label 0 1 "Mastro :"
field 0 10
  default "Space(4)"
  picture "9999"
  valid   "KOB_CtrlPdcCod(4)"
  keys
    "13|If(KOB_CtrlPdcCod(4), Gest_Anag(PadR(_VAR,6), "vidmas", 1, .t.), .t.)"
    "-1#Elenco mastri|LkpMastri()"
  end
  help    "Codice del mastro, 4 cifre: le prime 2 sono il gruppo (F2 = elenco)"
end
