# codiban: code form of the company bank accounts (code table kind "N",
# 3 digits); Enter opens the detail form "vidiban", new or existing; 0
# proposes the next free code.
top      6
left     40
pagehelp ""
size     "3601Conti bancari"
colours  ""
keys     ""

label 0 1 "Codice conto :"
field 0 16
  default "Space(3)"
  picture "999"
  valid   "!Empty(_VAR)"
  keys
    "13|If(Val(_VAR) == 0, !Empty(FindNextCod("N")), .t.) .and. If(Val(_VAR) > 0, Gest_Anag("N"+StrZero(Val(_VAR),3), "vidiban", 1, .t.), .t.)"
    "-1#Elenco conti|LkpIban(.t.)"
  end
  help    "Codice del conto bancario (0 = nuovo codice; F2 = elenco)"
end
