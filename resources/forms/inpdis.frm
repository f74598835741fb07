# inpdis: code form of the disposal of assets; Enter opens "gesdis" on an
# existing asset. F2 the list by code or name.
top      5
left     40
pagehelp ""
size     "2601Dismissione cespiti"
colours  ""
keys     ""

label 0 1 "Cespite :"
field 0 11
  default "Space(6)"
  picture "@K XXXXXX"
  valid   "!Empty(_VAR)"
  keys
    "13#Seleziona|If(!Empty(_VAR), Gest_Anag(PadL(AllTrim(_VAR),6,'0'), 'gesdis', 1, .t.), .t.)"
    "-1#Elenco|LkpCsp()"
  end
  help    "Codice del cespite (F2 = elenco)"
end
