# vidart: detail form of an article (`art`), run by the master driver with
# COD = the code. Fields: description, supplier's article code, supplier,
# kind, units, conversion factor, list price, discount, VAT code, goods
# group, category, purchase and sales accounts. F10 saves (KOB_SALVAART);
# an existing article: F3 deletes it, F9 its custom fields.
top      3
left     14
pagehelp ""
size     "8419Articolo"
colours  ""
keys     "=If(Esiste, '-9|Memo_Anag("KOB_SalvaArt()")§-2|Dele_Anag("")§-8#Personali|GetPers("M"+Cod)', '-9|Memo_Anag("KOB_SalvaArt()")')"

label 0 1 "Codice              :"
field 0 23
  source  "Cod"
  when    ".f."
end
label 1 1 "Descrizione         :"
field 1 23
  source  "art->denomi"
  valid   "!Empty(_VAR)"
end
label 2 1 "Codice art. fornit. :"
field 2 23
  source  "art->artfor"
end
label 3 1 "Fornitore           :"
field 3 23
  source  "art->codfor"
  picture "@K XXXXXX"
  decode  "TVConto('F')"
  valid   "TCTConto('F', .f.) .and. TVConto('F')"
  keys
    "-1#Elenco fornitori|TLkpConto('F')"
    "-21#Ricerca libera|TLkpConto('F')"
  end
end
label 4 1 "Tipo articolo       :"
field 4 23
  source  "art->tipo"
  picture "!"
  valid   "_VAR $ ' PFS'"
  help    "P prodotto, F materia prima, S servizio, o vuoto"
end
label 5 1 "Unità di misura     :"
field 5 23
  source  "art->um"
  default "'NR'"
  picture "@!"
end
label 5 30 "2° un.misura :"
field 5 45
  source  "art->uma"
  picture "@!"
end
label 6 1 "Coeff.conv.         :"
field 6 23
  source  "art->conv"
  picture "@ZE 999.999"
end
label 7 1 "Prezzo di listino   :"
field 7 23
  source  "art->listino"
  picture "@ZE 9,999,999,999.999999"
end
label 8 1 "Sconto              :"
field 8 23
  source  "art->sconto"
  picture "@ZE 99.99"
end
label 9 1 "Aliquota IVA        :"
field 9 23
  source  "art->aliquo"
  picture "@! XXXXX"
  valid   "Empty(_VAR) .or. PstPiva()"
  keys
    "-1#Elenco codici IVA|LkpIva()"
  end
end
label 10 1 "Gruppo merceologico :"
field 10 23
  source  "art->gruppo"
  picture "@!"
end
label 11 1 "Categoria           :"
field 11 23
  source  "art->catego"
  picture "@!"
end
label 12 1 "Codice c/acquisti   :"
field 12 23
  source  "art->cparta"
  default "KOB_GetCaut(4)"
  picture "999999"
  decode  "TVConto('G')"
  valid   "TCTConto('G', .f.) .and. TVConto('G')"
  keys
    "-1#Elenco conti|TLkpConto('G')"
    "-21#Ricerca libera|TLkpConto('G')"
  end
end
label 13 1 "Codice c/vendite    :"
field 13 23
  source  "art->cpartv"
  default "KOB_GetCaut(6)"
  picture "999999"
  decode  "TVConto('G')"
  valid   "TCTConto('G', .f.) .and. TVConto('G')"
  keys
    "-1#Elenco conti|TLkpConto('G')"
    "-21#Ricerca libera|TLkpConto('G')"
  end
end
