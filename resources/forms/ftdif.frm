# ftdif: the deferred invoicing of delivery notes: period and type of the
# notes, type, first number and date of the invoices, optional party and
# destination, definitive or trial run. Values in the privates of
# M_PRG6121, read by TRASFORMADOC.
top      5
left     20
size     62 12
header   "Emissione fattura differita"
keys
  "-9|SaveGets()"
end

label 1 1 "Bolle dalla data:"
field 1 19
  source  "daData"
  valid   "!Empty(_VAR) .and. Year(_VAR) <= Year(Date())"
  help    "Prima data delle bolle"
end
label 2 1 "alla data :"
field 2 19
  source  "aData"
  valid   "_VAR >= daData"
  help    "Ultima data delle bolle"
end
label 3 1 "Tipo documento  :"
field 3 19
  source  "mBDoc"
  picture "!!"
  valid   "ForceCf()"
  help    "Tipo delle bolle (classe C o S)"
end
label 4 1 "in documento  :"
field 4 19
  source  "mTDoc"
  picture "!!"
  valid   "CtrlTipBol()"
  help    "Tipo dei documenti da emettere (classe S, C, A o V)"
end
field 4 23
  source  "mNDoc"
  picture "@K 999999"
  valid   "FmtNDoc(.t.)"
  keys
    "-1|LkpDoc(mTDoc, _VAR)"
  end
  help    "Primo numero da emettere"
end
label 4 31 "del :"
field 4 37
  source  "mDataFt"
  valid   "ForzaDatPn()"
  help    "Data dei documenti emessi"
end
label 5 1 "Codice cli/for  :"
field 5 19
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
label 6 1 "S/Conto         :"
field 6 19
  source  "mSConto"
  picture "@K XXXXXX"
  when    "mTipCf == 'C' .and. !Empty(mCliFor)"
  help    "Destinazione del cliente (vuoto = tutte)"
end
label 7 1 "Elaborazione definitiva :"
field 7 27
  source  "mDefin"
  picture "!"
  when    "tabe->(DbSeek('C' + mTDoc), Left(filler, 1)) == 'V'"
  valid   "_VAR $ 'SN'"
  help    "S = emissione definitiva, N = simulazione stampata in PDF"
end
