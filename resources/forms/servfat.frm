# servfat: the company's account at the e-invoice intermediary (F7 of
# "vidazie"). Password and keys are typed hidden and start blank: a blank
# one keeps the stored value (the privates lsfpwdaz, lsfkeyaz and lsfkeyivaz
# tell whether one is stored). The intermediary's name and VAT number are
# written in the invoices it transmits.
top      10
left     20
pagehelp ""
size     86 8
header   "Dati canale SDI"
colours  ""
keys
  "-9|SaveGets()"
end

label 0 1 "Codice azienda :"
field 0 18
  source  "sfcodaz"
  picture "999999"
  valid   "Empty(_VAR) .or. Val(_VAR) > 0"
  help    "Codice dell'azienda presso l'intermediario"
end
label 1 1 "Utente         :"
field 1 18
  source  "sfusraz"
  picture "XXXXXXXX"
  valid   "Empty(GetVal("sfcodaz")) .or. !Empty(_VAR)"
  help    "Utente presso l'intermediario"
end
label 2 1 "Password       :"
field 2 18
  source  "sfpwdaz"
  picture "pXXXXXXXXXXXXXXXX"
  valid   "Empty(GetVal("sfcodaz")) .or. !Empty(_VAR) .or. lsfpwdaz .or. (Vrl_MsgStop("Inserire la password"), .f.)"
  help    "Vuota: resta quella memorizzata"
end
label 3 1 "Chiave         :"
field 3 18
  source  "sfkeyaz"
  picture "pXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX"
  valid   "iif(Empty(_VAR), Empty(GetVal("sfcodaz")) .or. lsfkeyaz, Len(AllTrim(_VAR)) == 64 .and. Empty(ChrRem(Upper(AllTrim(_VAR)), "0123456789ABCDEF"))) .or. (Vrl_MsgStop("La chiave deve essere di 64 cifre esadecimali"), .f.)"
  help    "64 cifre esadecimali; vuota: resta quella memorizzata"
end
label 4 1 "Chiave IV      :"
field 4 18
  source  "sfkeyivaz"
  picture "pXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX"
  valid   "iif(Empty(_VAR), Empty(GetVal("sfcodaz")) .or. lsfkeyivaz, Len(AllTrim(_VAR)) == 32 .and. Empty(ChrRem(Upper(AllTrim(_VAR)), "0123456789ABCDEF"))) .or. (Vrl_MsgStop("La chiave IV deve essere di 32 cifre esadecimali"), .f.)"
  help    "32 cifre esadecimali; vuota: resta quella memorizzata"
end
label 5 1 "Intermediario  :"
field 5 18
  source  "sfintden"
  picture "@S54"
  valid   "Empty(GetVal("sfcodaz")) .or. !Empty(_VAR) .or. (Vrl_MsgStop("Inserire la denominazione dell'intermediario"), .f.)"
  help    "Denominazione dell'intermediario che trasmette le fatture"
end
label 6 1 "P.IVA interm.  :"
field 6 18
  source  "sfintpiva"
  picture "99999999999"
  valid   "iif(Empty(_VAR), Empty(GetVal("sfcodaz")), Len(AllTrim(_VAR)) == 11) .or. (Vrl_MsgStop("Inserire la partita IVA dell'intermediario (11 cifre)"), .f.)"
  help    "Partita IVA dell'intermediario che trasmette le fatture"
end
