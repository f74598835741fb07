# corisp: the period, the receipts and the goods group of the VAT
# ventilation, in the privates mDatIni, mDatFin, mCorris and nGruppo; F10
# confirms.
top      8
left     40
size     45 5
header   "Ventilazione IVA"
keys
  "-9|SaveGets()"
end

label 0 1 "dalla data      :"
field 0 19
  source  "mDatIni"
  valid   "!Empty(_VAR)"
end
label 1 1 "alla data       :"
field 1 19
  source  "mDatFin"
  valid   "!Empty(_VAR) .and. _VAR >= mDatIni"
end
label 2 1 "Corrispettivi   :"
field 2 19
  source  "mCorris"
  picture "@ZE 999,999,999.99"
  valid   "_VAR > 0"
end
label 3 1 "Gruppo Acquisti :"
field 3 19
  source  "nGruppo"
  picture "9"
  valid   "_VAR >= '1' .and. _VAR <= '9'"
end
