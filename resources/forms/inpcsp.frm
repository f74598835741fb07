# inpcsp: code form of the fixed assets (6 characters); Enter opens the
# asset's form "vidcsp", new or existing. F2 the list by code or name, F3 by
# protocol, F5 by inventory number; F9 chooses a file to attach when the
# asset is saved.
top      5
left     40
pagehelp ""
size     "2601Anagrafica cespiti"
colours  ""
keys
  "-8#Allega file|GetPdf()"
end

label 0 1 "Cespite :"
field 0 11
  default "Space(6)"
  picture "@K XXXXXX"
  valid   "!Empty(_VAR)"
  keys
    "13#Seleziona|If(!Empty(_VAR), Gest_Anag(PadL(AllTrim(_VAR),6,'0'), 'vidcsp', 1, .t.), .t.)"
    "-1#Elenco|LkpCsp()"
    "-2#Cerca protocollo|LkpPrt()"
    "-4#Cerca n° invent.|LkpNInv()"
  end
  help    "Codice del cespite (F2 = elenco, F3 = per protocollo, F5 = per inventario)"
end
