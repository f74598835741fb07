# liquiva: the figures of one stored settlement communication, changed in
# the register: the private array VP (period, amounts, exceptional events,
# method) and LTRIM (quarterly); the balances recomputed by IvpSIva and
# IvpSVer; F10 saves. Row 0 is the fourth of the screen: the frame, the
# title and the line under it take the three above.
top      3
left     39
size     50 20
header   "Comunicazione liquidazione IVA"
keys
  "-9|SaveGets()"
end

label 0 1 "Trimestre                 :"
field 0 29
  source  "VP[1]"
  when    "LTRIM"
  picture "99"
end
label 1 1 "Eventi eccezionali        :"
field 1 29
  source  "VP[15]"
  picture "!"
  valid   "_VAR $ ' 19'"
end
label 2 1 "Totale operazioni attive  :"
field 2 29
  source  "VP[2]"
  picture "@E 999999999.99"
end
label 3 1 "Totale operazioni passive :"
field 3 29
  source  "VP[3]"
  picture "@E 999999999.99"
end
label 4 1 "Iva esigibile             :"
field 4 29
  source  "VP[4]"
  picture "@E 999999999.99"
  valid   "IvpSIva()"
end
label 5 1 "Iva detratta              :"
field 5 29
  source  "VP[5]"
  picture "@E 999999999.99"
  valid   "IvpSIva()"
end
label 6 1 "Saldo Iva                 :"
field 6 29
  source  "VP[6]"
  when    ".F."
  picture "@E 999999999.99"
end
label 7 1 "Debito precedente         :"
field 7 29
  source  "VP[7]"
  picture "@E 999999999.99"
  valid   "_VAR <= 25.82 .and. IvpSVer()"
end
label 8 1 "Credito periodo precedente:"
field 8 29
  source  "VP[8]"
  picture "@E 999999999.99"
  valid   "IvpSVer()"
end
label 9 1 "Credito anno precedente   :"
field 9 29
  source  "VP[9]"
  picture "@E 999999999.99"
  valid   "IvpSVer()"
end
label 10 1 "Versamenti auto UE        :"
field 10 29
  source  "VP[10]"
  picture "@E 999999999.99"
  valid   "IvpSVer()"
end
label 11 1 "Crediti d'imposta         :"
field 11 29
  source  "VP[11]"
  picture "@E 999999999.99"
  valid   "IvpSVer()"
end
label 12 1 "Interessi dovuti          :"
field 12 29
  source  "VP[12]"
  picture "@E 999999999.99"
  valid   "IvpSVer()"
end
label 13 1 "Acconto                   :"
field 13 29
  source  "VP[13]"
  picture "@E 999999999.99"
  valid   "IvpSVer()"
end
label 14 1 "Metodo                    :"
field 14 29
  source  "VP[16]"
  when    "VP[13] != 0 .or. (VP[16] := ' ', .F.)"
  picture "!"
  valid   "_VAR $ ' 1234'"
  keys
    "-1|LkpMetIvp()"
  end
end
label 15 1 "Saldo liquidazione        :"
field 15 29
  source  "VP[14]"
  when    ".F."
  picture "@E 999999999.99"
end
