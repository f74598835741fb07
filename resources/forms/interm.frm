# interm: the intermediary that sends the telematic files: fiscal code or
# VAT number, natural person or not, kind. F10 runs DATI, which asks the
# rest and stores the record of `studio`. Values in the privates of PRG572:
# mCODFIS, mPFISICA, mTIPO.
top      8
left     25
size     72 4
header   "---- DATI INTERMEDIARIO CHE EFFETTUA LA TRASMISSIONE TELEMATICA -------"
keys
  "-9|Dati()"
end

label 1 1 "Cod. Fiscale/ P.iva:"
field 1 22
  source  "mCODFIS"
  picture "@!"
  valid   "(Len(AllTrim(_VAR)) == 11 .and. CtrlPIva(AllTrim(_VAR))) .or. (Len(AllTrim(_VAR)) == 16 .and. CtrlCF(AllTrim(_VAR)))"
  help    "Codice fiscale (16 caratteri) o partita IVA (11 cifre) dell'intermediario"
end
label 2 1 "Persona Fisica S/N:"
field 2 22
  source  "mPFISICA"
  picture "!"
  valid   "_VAR $ 'SN'"
  help    "S = l'intermediario è una persona fisica"
end
label 3 1 "Tipo:"
field 3 22
  source  "mTIPO"
  picture "99"
  valid   "Val(_VAR) < 13"
  help    "Tipo di intermediario (minore di 13)"
end
