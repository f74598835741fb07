# rtnfrn: the supplier whose withholding certificate is printed. Value in
# the private CodFor of PRG3734.
top      8
left     20
size     64 4
header   "Certificato di un fornitore"
keys
  "-9|SaveGets()"
end

label 1 1 "Fornitore :"
field 1 13
  source  "CodFor"
  picture "@K 999999"
  valid   "!Empty(_VAR)"
  decode  "Vrl_DispOutAt(VisDesCon('F', _VAR))"
  help    "Codice del fornitore"
end
