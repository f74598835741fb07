# traord: orders into delivery notes: period and type of the orders, type,
# first number and date of the documents to issue, optional party. Values
# in the privates of M_PRG63.
top      5
left     20
size     62 9
header   "Trasformazione ordini"
keys
  "-9|SaveGets()"
end

label 1 1 "Ordini dalla data:"
field 1 20
  source  "daData"
  valid   "!Empty(_VAR) .and. Year(_VAR) == Val(CODAN)"
  help    "Prima data degli ordini (anno in corso)"
end
label 2 1 "alla data :"
field 2 20
  source  "aData"
  valid   "_VAR >= daData .and. Year(_VAR) == Val(CODAN)"
  help    "Ultima data degli ordini (anno in corso)"
end
label 3 1 "Tipo documento   :"
field 3 20
  source  "mBDoc"
  picture "!!"
  valid   "ForceOcf()"
  help    "Tipo degli ordini (classe O o Q)"
end
label 4 1 "in documento   :"
field 4 20
  source  "mTDoc"
  picture "!!"
  valid   "CtrlTipBol()"
  help    "Tipo dei documenti da emettere (classe S, C, A o V)"
end
field 4 24
  source  "mNDoc"
  picture "@K 999999"
  valid   "FmtNDoc(.t.)"
  keys
    "-1|LkpDoc(mTDoc, _VAR)"
  end
  help    "Primo numero da emettere"
end
label 4 32 "del"
field 4 36
  source  "mDataFt"
  valid   "_VAR >= aData .and. Year(_VAR) == Val(CODAN)"
  help    "Data dei documenti emessi"
end
label 5 1 "Codice cli/for  :"
field 5 20
  source  "mCliFor"
  picture "@K!"
  decode  "TVConto(mTipCf, , 30)"
  valid   "TCtConto(mTipCf, .F.)"
  keys
    "-1#Elenco clienti/fornitori|LkpAna(mTipCf)"
    "-3#Anagrafe clienti/fornitori|TGstArcConto(mTipCf, '')"
    "-21#Ricerca libera|LkpAna(mTipCf)"
  end
  help    "Cliente o fornitore (vuoto = tutti)"
end
