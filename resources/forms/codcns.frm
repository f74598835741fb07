# codcns: code form of the custodians and locations (code table kind "B",
# 3 characters); Enter opens "vidcns", new or existing.
top      6
left     40
pagehelp ""
size     "3601Consegnatari/Ubicazioni"
colours  ""
keys     ""

label 0 1 "Codice :"
field 0 10
  default "Space(3)"
  picture "@K 999"
  valid   "!Empty(_VAR)"
  keys
    "13|If(!Empty(_VAR), Gest_Anag('B'+PadL(AllTrim(_VAR),3,'0'), 'vidcns', 1, .t.), .t.)"
    "-1#Elenco|LkpTab('B')"
  end
  help    "Codice (F2 = elenco)"
end
