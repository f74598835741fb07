# exgenya: the accounts with a balance and no Genya account, one row per
# record of `pdg` (preparation EXGENYA): the account and its name, then
# the Genya account, empty or a code of `gpd`, with its name beside it
# (F2 lists the chart by code, Ctrl+F2 by a text of the name). Moving
# between lines saves the line, F10 saves the mappings.
top      3
left     1
size     96 18
header   " Conto  Descrizione                    Conto Genya     Descrizione conto Genya"
keys
  "5|SaveGets()"
  "24|SaveGets()"
  "18|SaveGets()"
  "3|SaveGets()"
  "-9#Registra|SaveGets()"
end

field 0 1
  source  "pdg->CODICE"
  when    ".f."
end
field 0 8
  source  "pdg->DENOMI"
  picture "@S30"
  when    ".f."
end
field 0 39
  source  "pdg->RICLAS"
  picture "@K!"
  decode  "KOB_CtrlGenya()"
  valid   "KOB_CtrlGenya()"
  keys
    "-1#Conti Genya|LkpGenyaPdc()"
    "-21#Ricerca libera|LkpGenyaPdc(.T.)"
  end
  help    "Conto del piano Genya (F2 = elenco per codice, Ctrl+F2 = ricerca nella descrizione)"
end
