# codcan: code form of the analytic-accounting codes (3 digits); Enter opens
# the detail form "vidcan", new or existing; 0 proposes the next free code.
top      6
left     40
pagehelp ""
size     "3601Codici contabilità analitica"
colours  ""
keys     ""

label 0 1 "Codice analitico :"
field 0 20
  default "Space(3)"
  picture "999"
  valid   "!Empty(_VAR)"
  keys
    "13|If(Val(_VAR) == 0, !Empty(FindNextCod("L")), .t.) .and. If(Val(_VAR) > 0, Gest_Anag("L"+StrZero(Val(_VAR),3), "vidcan", 1, .t.), .t.)"
    "-1#Elenco codici|LkpTab("L")"
  end
  help    "Codice di contabilità analitica (0 = nuovo codice; F2 = elenco)"
end
