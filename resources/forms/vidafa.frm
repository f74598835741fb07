# vidafa: the commercial data of a customer or supplier (`afa`, key kind +
# code), run by the master driver with COD = kind + code: price list, the
# discount applied to the list prices, agent, and the counterpart (kind G
# account or M article) proposed on the first row of the party's warehouse
# documents. F10 saves (KOB_SalvaAfa under Memo_Anag).
top      9
left     20
pagehelp ""
size     "7006Dati commerciali"
colours  ""
keys     "-9|Memo_Anag("KOB_SalvaAfa()")"

label 0 1 "Conto             :"
field 0 21
  default "SubStr(Cod,2)"
  when    ".f."
  decode  "TVConto(Left(Cod,1), , 40)"
end
label 1 1 "Listino           :"
field 1 21
  source  "afa->listino"
  picture "@!"
  help    "Listino prezzi del conto"
end
label 2 1 "Sconto %          :"
field 2 21
  source  "afa->scocf"
  picture "@ZE 99.99"
  valid   "_VAR >= 0 .and. _VAR < 100"
  help    "Sconto sui prezzi di listino, da 0 a 99,99"
end
label 3 1 "Agente            :"
field 3 21
  source  "afa->agente"
  picture "@K!"
  decode  "TVConto('F', , 40)"
  valid   "TCtConto('F', .F.)"
  keys
    "-1#Elenco agenti|LkpAna('F')"
  end
  help    "Agente (un fornitore), facoltativo"
end
label 4 1 "Contropartita     :"
field 4 21
  source  "afa->contip"
  picture "!"
  valid   "Empty(_VAR) .or. _VAR $ 'GM'"
  help    "G = conto, M = articolo proposto sulla prima riga dei documenti; vuoto = nessuna"
end
field 4 23
  source  "afa->cparte"
  picture "@K!"
  when    "!Empty(GetVal('afa->contip'))"
  decode  "If(Empty(GetVal('afa->contip')), .T., TVConto(GetVal('afa->contip'), , 30))"
  valid   "Empty(GetVal('afa->contip')) .or. TCtConto(GetVal('afa->contip'), .T.)"
  keys
    "-1#Elenco|TLkpConto(GetVal('afa->contip'))"
  end
  help    "Codice del conto o dell'articolo di contropartita"
end
