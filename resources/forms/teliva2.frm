# teliva2: the multi-purpose communication file: the person in charge, the
# file name, the kind of sending with the protocol to change, the current
# company alone and whether the run is final. Values in the privates of
# PRG591: RESP, FNAME, TINV, PROT1, PROT2, CURD, DEFI.
top      7
left     25
size     60 7
header   "Comunicazione operazioni rilevanti ai fini IVA"
keys
  "-9|SaveGets()"
end

label 1 1 "Responsabile        :"
field 1 23
  source  "RESP"
  picture "@!"
  help    "Nome breve dell'azienda (vuoto = tutte le aziende)"
end
label 2 1 "Nome del file       :"
field 2 23
  source  "FNAME"
  picture "@!"
  valid   "!Empty(_VAR)"
  help    "Nome del file telematico"
end
label 3 1 "Tipo invio :"
field 3 14
  source  "TINV"
  picture "9"
  valid   "CtrlTipoInvio()"
  keys
    "-1#Tipi invio|LkpTipoInvio()"
  end
  help    "0 = ordinario, 1 = sostitutivo, 2 = annullamento (F2 = elenco)"
end
label 4 1 "Protocollo da variare   :"
field 4 27
  source  "PROT1"
  picture "99999999999999999"
  when    "TINV > '0'"
  help    "Protocollo della comunicazione da variare"
end
label 4 45 "-"
field 4 47
  source  "PROT2"
  picture "999999"
  when    "TINV > '0'"
  help    "Progressivo del protocollo da variare"
end
label 5 1 "Solo ditta corrente     :"
field 5 27
  source  "CURD"
  picture "!"
  valid   "_VAR $ 'SN' .and. (TINV == '0' .or. _VAR == 'S')"
  help    "S = solo l'azienda corrente"
end
label 6 1 "Elaborazione definitiva :"
field 6 27
  source  "DEFI"
  picture "!"
  valid   "_VAR $ 'SN'"
  help    "S = le comunicazioni scritte diventano trasmesse"
end
