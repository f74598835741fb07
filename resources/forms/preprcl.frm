# preprcl: the scheme to edit (three letters, F2 lists the schemes by their
# title row). Value in the private TIPRCL of PRG2321.
top      8
left     30
size     44 3
header   "Bilancio riclassificato"
keys
  "-9|SaveGets()"
end

label 1 1 "Tipo riclassificazione :"
field 1 26
  source  "Tiprcl"
  picture "@! AAA"
  valid   "!Empty(_VAR)"
  keys
    "-1#Elenco riclassificazioni|LkpRicl()"
  end
  help    "Tipo dello schema (tre lettere, F2 = elenco)"
end
