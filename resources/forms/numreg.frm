# numreg: the numbering of the books' pages: the company name on two lines
# (RAGSOC1, RAGSOC2), the year of the validation (ANNOVID), the first and
# last page (DAPAG, APAG) and the print width (LARGH).
top      8
left     25
size     "7406Numerazione registri"
keys     "-9|SaveGets()"

label 0 1 "Ragione sociale  :"
field 0 20
  source  "M->RagSoc1"
  picture "@K"
  valid   "!Empty(_VAR)"
end

field 1 20
  source  "M->RagSoc2"
  picture "@K"
end

label 2 1 "Anno vidimaz.    :"
field 2 20
  source  "M->AnnoVid"
  picture "@K 9999"
end

label 3 1 "Dalla pagina     :"
field 3 20
  source  "M->DaPag"
  picture "@K 999999"
  valid   "_VAR > 0 .and. (M->DaPag := _VAR, .T.)"
end

label 3 30 "alla pagina     :"
field 3 48
  source  "M->APag"
  picture "@K 999999"
  valid   "_VAR > M->DaPag"
end

label 4 1 "Larghezza stampe :"
field 4 20
  source  "M->Largh"
  picture "@K 999"
  valid   "_VAR > 79"
end
