# codcau: code form of the document types (2 characters); Enter opens the
# detail form "vidcau" of the type, new or existing.
top      6
left     40
pagehelp ""
size     "3601Tipi di documento"
colours  ""
keys     ""

label 0 1 "Tipo documento :"
field 0 18
  default "Space(2)"
  picture "@! XX"
  valid   "!Empty(_VAR)"
  keys
    "13|If(!Empty(_VAR), Gest_Anag("C"+PadR(_VAR,3), "vidcau", 1, .t.), .t.)"
    "-1#Elenco tipi|LkpTab("C")"
  end
  help    "Codice del tipo di documento (F2 = elenco)"
end
