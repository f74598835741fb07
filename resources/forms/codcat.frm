# codcat: code form of the depreciation categories (code table kind "Q",
# 3 characters); Enter opens "vidcat", new or existing.
top      6
left     40
pagehelp ""
size     "3601Categorie di ammortamento"
colours  ""
keys     ""

label 0 1 "Categoria :"
field 0 13
  default "Space(3)"
  picture "@K 999"
  valid   "!Empty(_VAR)"
  keys
    "13|If(!Empty(_VAR), Gest_Anag('Q'+PadL(AllTrim(_VAR),3,'0'), 'vidcat', 1, .t.), .t.)"
    "-1#Elenco categorie|LkpTab('Q')"
  end
  help    "Codice della categoria (F2 = elenco)"
end
