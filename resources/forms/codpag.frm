# codpag: code form of the payment terms (3 digits); Enter opens the detail
# form "vidpag" of the code, new or existing; 0 proposes the next free code.
top      6
left     40
pagehelp ""
size     "3601Modalità di pagamento"
colours  ""
keys     ""

label 0 1 "Codice pagamento :"
field 0 20
  default "Space(3)"
  picture "999"
  valid   "!Empty(_VAR)"
  keys
    "13|If(Val(_VAR) == 0, !Empty(FindNextCod("P")), .t.) .and. If(Val(_VAR) > 0, Gest_Anag("P"+StrZero(Val(_VAR),3), "vidpag", 1, .t.), .t.)"
    "-1#Elenco pagamenti|LkpTab("P")"
  end
  help    "Codice della modalità di pagamento (0 = nuovo codice; F2 = elenco)"
end
