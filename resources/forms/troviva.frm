# troviva: the period, the VAT code and the side of the VAT-rate search, in
# the privates mDatIni, mDatFin, mAliva and TipReg; F10 confirms.
top      8
left     40
size     45 5
header   "Cerca aliquota"
keys
  "-9|SaveGets()"
end

label 0 1 "dalla data   :"
field 0 16
  source  "mDatIni"
  valid   "!Empty(_VAR) .and. Year(_VAR) == Val(CODAN)"
end
label 1 1 "alla data    :"
field 1 16
  source  "mDatFin"
  valid   "!Empty(_VAR) .and. _VAR >= mDatIni .and. Year(_VAR) == Val(CODAN)"
end
label 2 1 "Aliquota IVA :"
field 2 16
  source  "mAliva"
  picture "XXXXX"
  valid   "!Empty(_VAR)"
end
label 3 1 "Acq./Vend.   :"
field 3 16
  source  "TipReg"
  picture "!"
  valid   "_VAR $ 'AV'"
  help    "A = acquisti, V = vendite"
end
