# coddes: code form of the standard descriptions (code table kind "D",
# 3 characters); Enter opens "viddesc", new or existing.
top      6
left     40
pagehelp ""
size     "3601Descrizioni standard"
colours  ""
keys     ""

label 0 1 "Codice :"
field 0 10
  default "Space(3)"
  picture "@K 999"
  valid   "!Empty(_VAR)"
  keys
    "13|If(!Empty(_VAR), Gest_Anag('D'+PadL(AllTrim(_VAR),3,'0'), 'viddesc', 1, .t.), .t.)"
    "-1#Elenco|LkpTab('D')"
  end
  help    "Codice (F2 = elenco)"
end
