# cambio: company and year selection: data root, year, company code and
# company folder name, in the privates DATI, ANNO, AZIE and DESAZ; beside the
# folder name, the company's name of its settings (RagSocAz). The data
# root is locked until F4 (EDITFOLDER), and with the company fields whenever
# another program started this one ("/R:"). The data root and the year are
# written back as soon as they are valid, so that the company look-ups and
# the code check read the folder shown on the form.
top      8
left     30
pagehelp ""
size     60 4
colours  ""
keys
  "-3#Cambia cartella dati|EditDati()"
  "-9|SaveGets()"
end

label 0 1 "Cartella dati  :"
field 0 18
  source  "M->Dati"
  when    "M->EditFolder .and. Empty(ArgP("/R:"))"
  valid   "!Empty(_VAR) .and. (M->Dati := _VAR, .T.)"
  keys
    "-1|LkpCronoAz()"
    "-11#Sfoglia cartelle|LkpFolder()"
  end
end

label 1 1 "Esercizio      :"
field 1 18
  source  "M->Anno"
  picture "@K 9999"
  valid   "AllDigits(_VAR, 4) .and. Val(_VAR) > 2001 .and. (M->Anno := _VAR, .T.)"
  decode  "RagSocAz()"
end

label 2 1 "Codice azienda :"
field 2 18
  source  "M->Azie"
  when    "Empty(ArgP("/R:"))"
  picture "@K 999"
  valid   "CtrlAzie(M->Anno, .T., M->Dati)"
  decode  "RagSocAz()"
  keys
    "-1|LkpAzie(.T.)"
  end
end

label 3 1 "Nome azienda   :"
field 3 18
  source  "M->DesAz"
  when    "Empty(ArgP("/R:"))"
  picture "@!K NNNNNNNN"
  valid   "CtrlDesAz()"
  decode  "RagSocAz()"
  keys
    "-1|LkpAzie(.F.)"
  end
end
