# vidazie: company settings ("Anagrafica azienda"). Values in the privates
# that PRG512 loads from the records of kind "A" of `tabe`; the legal
# representative's and the SDI channel's values are hidden fields edited by
# the sub-forms "legrap" (F5) and "servfat" (F7, users 000 and 999 only).
top      4
left     1
pagehelp ""
size     -2 23
header   "Anagrafica azienda"
colours  ""
keys     "='-4#Dati legale rappresentante|AzSubForm("legrap")§-5#Statistica Movimenti|StatMov()' + iif(AzUtente == "000" .or. AzUtente == "999", '§-6#Dati canale SDI|AzSubForm("servfat")', "") + '§-9|SaveGets() .and. AzSave()'"

label 0 1 "Ragione sociale (Cognome):"
field 0 28
  source  "ragsoc1"
  picture "@!"
  valid   "!Empty(_VAR)"
  help    "Ragione sociale o cognome della persona fisica"
end
label 0 60 "(Nome   ):"
field 0 71
  source  "ragsoc2"
  picture "@!"
  help    "Nome della persona fisica"
end

label 1 1 "Comune              :"
field 1 23
  source  "sede2"
  picture "@K! XXXXXX"
  decode  "Vrl_DispOutAt(AzDesCom(_VAR, .t.))"
  valid   "AzCtrlCom()"
  keys
    "-1#Elenco comuni|AzLkpCom()"
  end
  help    "Codice del comune della sede (F2: ricerca per nome)"
end

label 2 1 "CAP Città Provincia :"
field 2 23
  source  "azcap"
  picture "99999"
  decode  "Vrl_DispOutAt(AzDesCom(GetVal("sede2"), .f.))"
  valid   "Empty(_VAR) .or. Len(AllTrim(_VAR)) == 5"
  help    "Codice di avviamento postale"
end

label 3 1 "Indirizzo           :"
field 3 23
  source  "sede1"
  picture "@!"
  valid   "!Empty(_VAR)"
  help    "Indirizzo della sede"
end
label 3 60 "Loc. (fraz./contr.) :"
field 3 82
  source  "azlocal"
  picture "@!"
  help    "Località, frazione o contrada"
end

label 4 1 "email"
field 4 23
  source  "email"
  picture "@S40"
  valid   "Vrl_IsEmail(_VAR)"
  help    "Indirizzo e-mail dell'azienda"
end
label 4 66 "PEC"
field 4 70
  source  "pec"
  picture "@S40"
  valid   "Vrl_IsEmail(_VAR)"
  help    "Indirizzo di posta elettronica certificata"
end

label 5 1 "Persona fisica (S/N):"
field 5 23
  source  "fisgiu"
  default ""N""
  picture "!"
  valid   "(_VAR == "S" .and. ForceRepl("formgiu", "PF", .t.)) .or. _VAR == "N""
  help    "S = persona fisica, N = società o ente"
end
label 5 30 "Part.IVA :"
field 5 41
  source  "pariva"
  picture "99999999999"
  valid   "Empty(_VAR) .or. CtrlPIva(_VAR)"
  help    "Partita IVA"
end
label 5 60 "Codice Fiscale:"
field 5 76
  source  "codfis"
  picture "@!"
  valid   "Empty(_VAR) .or. (Len(AllTrim(_VAR)) == 11 .and. CtrlPIva(AllTrim(_VAR))) .or. (Len(AllTrim(_VAR)) == 16 .and. CtrlCF(_VAR))"
  help    "Codice fiscale (16 caratteri per le persone fisiche, 11 per le società)"
end

label 6 1 "Capitale sociale    :"
field 6 23
  source  "capsoc"
  picture "@ZE 9,999,999,999"
  help    "Capitale sociale"
end
label 6 60 "Interamente versato :"
field 6 82
  source  "intver"
  default ""N""
  picture "!"
  valid   "_VAR == "S" .or. _VAR == "N""
  help    "S/N"
end

label 7 1 "Forma giuridica     :"
field 7 23
  source  "formgiu"
  when    "GetVal("fisgiu") != "S""
  picture "!!"
  decode  "DecodTabFg()"
  valid   "CtrlTabFg()"
  keys
    "-1#Elenco forme giuridiche|LkpTabFg()"
  end
  help    "Codice della forma giuridica"
end

label 8 1 "IBAN C/C            :"
field 8 23
  source  "ibanazie"
  picture "@! NNNNNNNNNNNNNNNNNNNNNNNNNNN"
  valid   "Empty(_VAR) .or. Left(_VAR, 2) != "IT" .or. (CtrlIban(_VAR) .and. IbanDefault())"
  keys
    "-1#Elenco conti|LkpIban()"
    "-3#Conti bancari|TabIban()"
  end
  help    "IBAN del conto corrente dell'azienda"
end
label 8 60 "Codice SIA :"
field 8 73
  source  "codsia"
  picture "@! NNNNN"
  help    "Codice SIA"
end

label 9 1 "Codice SDI          :"
field 9 23
  source  "codfel"
  picture "@! NNNNNNN"
  valid   "Empty(_VAR) .or. Len(AllTrim(_VAR)) == 7"
  help    "Codice destinatario per le fatture elettroniche"
end
label 9 60 "PEC SDI :"
field 9 70
  source  "pecsdi"
  valid   "Vrl_IsEmail(_VAR)"
  help    "Indirizzo PEC del canale SDI"
end

label 10 1 "Codice attività     :"
field 10 23
  source  "codatt"
  picture "999999"
  valid   "Empty(_VAR) .or. Len(AllTrim(_VAR)) == 6"
  help    "Codice attività (6 cifre)"
end
label 10 60 "Numero REA :"
field 10 73
  source  "numrea"
  picture "9999999"
  valid   "Empty(_VAR) .or. Len(AllTrim(_VAR)) == 7"
  help    "Numero REA (7 cifre)"
end
label 10 84 "Cod.pag.riten.770 :"
field 10 104
  source  "codpr770"
  picture "!!"
  valid   "iif(Empty(_VAR), (_VAR := "A ", .t.), " " + AllTrim(_VAR) + " " $ " A B C D E G H I L M N O P Q R S T U V W X Y Z L1 M1 M2 O1 V1 ZO ")"
  help    "Causale del pagamento delle ritenute (A, B, ... L1, M1, M2, O1, V1, ZO)"
end

label 12 1 "Responsabile                 :"
field 12 32
  source  "respo"
  picture "@! XXXXXXXX"
  help    "Responsabile dell'azienda (raggruppa le aziende nei file telematici)"
end
label 12 60 "Generale/Semplificata/Forfettaria :"
field 12 96
  source  "sempli"
  default ""G""
  picture "!"
  valid   "_VAR == "G" .or. _VAR == "S" .or. _VAR == "F""
  help    "G = contabilità ordinaria, S = semplificata, F = forfettaria"
end

label 13 1 "Ultima pagina libro giornale :"
field 13 32
  source  "paggio"
  picture "@ZE 9,999"
  valid   "_VAR >= 0"
  help    "Ultima pagina stampata del libro giornale"
end
label 13 60 "Liquidazione IVA (M/T/A)          :"
field 13 96
  source  "ivalmt"
  default ""M""
  picture "!"
  valid   "_VAR == "M" .or. _VAR == "T" .or. _VAR == "A""
  help    "M = mensile, T = trimestrale, A = annuale"
end

label 14 1 "Ultima pagina registro IVA   :"
field 14 32
  source  "pagiva"
  picture "@ZE 9,999"
  valid   "_VAR >= 0"
  help    "Ultima pagina stampata del registro IVA"
end
label 14 60 "Comunicazione annuale IVA         :"
field 14 96
  source  "ivaper"
  default ""N""
  picture "!"
  valid   "_VAR == "S" .or. _VAR == "N""
  help    "S/N"
end

label 15 1 "Ammortamento definitivo      :"
field 15 32
  source  "ammdef"
  default ""N""
  picture "!"
  valid   "_VAR == "S" .or. _VAR == "N""
  help    "S/N"
end
label 15 60 "Comunicazione dati rilevanti IVA  :"
field 15 96
  source  "ivacom"
  default ""N""
  picture "!"
  valid   "_VAR == "S" .or. _VAR == "N""
  help    "S/N"
end

label 16 1 "Gestione partite aperte      :"
field 16 32
  source  "gpart"
  default ""N""
  picture "!"
  valid   "(_VAR == "S" .or. _VAR == "N") .and. ForzaPartite(.t.)"
  help    "S/N"
end
label 16 60 "Adesione registro IVA per cassa   :"
field 16 96
  source  "ivasos"
  default ""N""
  picture "!"
  valid   "(_VAR == "S" .or. _VAR == "N") .and. ForzaPartite(.f.)"
  help    "S/N"
end

label 17 1 "Tipo Cassa professionale     :"
field 17 32
  source  "tipocassa"
  picture "@! XXXX"
  valid   "iif(Empty(_VAR), ForceRepl("perccassa", 0, .t.) .and. ForceRepl("contocassa", Space(6), .t.), Left(_VAR, 2) == "TC" .and. Val(SubStr(_VAR, 3, 2)) >= 1 .and. Val(SubStr(_VAR, 3, 2)) <= 22)"
  keys
    "-1#Elenco casse|LkpTipoCassa()"
  end
  help    "Cassa previdenziale (TC01..TC22)"
end
label 17 38 "% contributo :"
field 17 53
  source  "perccassa"
  when    "!Empty(GetVal("tipocassa"))"
  picture "99.99"
  valid   "iif(Empty(GetVal("tipocassa")), _VAR == 0, _VAR > 0)"
  help    "Percentuale del contributo"
end
label 17 60 "Conto :"
field 17 68
  source  "contocassa"
  when    "!Empty(GetVal("tipocassa"))"
  picture "999999"
  valid   "iif(Empty(GetVal("tipocassa")), Empty(_VAR), AzCtrlConto())"
  keys
    "-1#Elenco conti|AzLkpConto()"
  end
  help    "Conto del contributo alla cassa"
end

label 18 1 "Tipo bilancio XBRL           :"
field 18 32
  source  "xbrlinst"
  picture "9"
  valid   "Empty(_VAR) .or. _VAR $ "1234""
  keys
    "-1#Elenco tipi|LkpXbrlInst()"
  end
  help    "Tipo del bilancio XBRL (1..4)"
end
label 18 60 "Comunicazione dati fatture        :"
field 18 96
  source  "perdfc"
  default ""S""
  picture "!"
  valid   "_VAR == "S" .or. _VAR == "T""
  help    "S = semestrale, T = trimestrale"
end

label 19 1 "Gestione magazzino           :"
field 19 32
  source  "gesmag"
  when    "AzUtente == "999""
  picture "!"
  valid   "CtrlFlagMaga()"
  help    "S/N"
end
label 19 60 "Numero magazzini                  :"
field 19 96
  source  "nummaga"
  when    "GetVal("gesmag") == "S""
  picture "@K 99"
  valid   "Empty(_VAR) .or. (Val(_VAR) >= 1 .and. (_VAR := StrZero(Val(_VAR), 2), .t.))"
  help    "Numero dei magazzini (01..99)"
end

label 20 1 "Gestione lotti               :"
field 20 32
  source  "geslot"
  default ""N""
  when    "GetVal("gesmag") == "S""
  picture "!"
  valid   "_VAR == "S" .or. _VAR == "N""
  help    "S/N"
end
label 20 60 "Formato documenti                 :"
field 20 96
  source  "formdoc"
  when    "GetVal("gesmag") == "S""
  picture "XXXX"
  help    "Suffisso dei formati di stampa dei documenti"
end

label 21 1 "Media dipendenti/anno        :"
field 21 32
  source  "dipend"
  picture "@ZE 999.99"
  help    "Numero medio dei dipendenti nell'anno"
end
label 21 60 "Giorni scadenza fatture           :"
field 21 96
  source  "giosca"
  picture "XXX"
  help    "Giorni alla scadenza delle fatture"
end

label 22 1 "Larghezza stampe             :"
field 22 32
  source  "colsta"
  picture "XXX"
  help    "Larghezza delle stampe in colonne"
end
label 22 60 "Gestione backup                   :"
field 22 96
  source  "gbckp"
  default ""N""
  picture "!"
  valid   "_VAR == "S" .or. _VAR == "N""
  help    "S/N"
end

field 0 0
  source  "legcarica"
  picture "h"
end
field 0 0
  source  "legcognome"
  picture "h"
end
field 0 0
  source  "legnome"
  picture "h"
end
field 0 0
  source  "legcomres"
  picture "h"
end
field 0 0
  source  "legcapres"
  picture "h"
end
field 0 0
  source  "legindiri"
  picture "h"
end
field 0 0
  source  "leglocres"
  picture "h"
end
field 0 0
  source  "legcodfis"
  picture "h"
end
field 0 0
  source  "legdnasc"
  picture "h"
end
field 0 0
  source  "legcomnas"
  picture "h"
end
field 0 0
  source  "legcapnas"
  picture "h"
end
field 0 0
  source  "leglocnas"
  picture "h"
end
field 0 0
  source  "sfcodaz"
  picture "h"
end
field 0 0
  source  "sfusraz"
  picture "h"
end
