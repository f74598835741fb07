# editdec: the long description of a bank statement row, in the private
# mEcLong of ECDESCR; F10 keeps it.
top      8
left     40
size     44 9
header   "Descrizione movimento"
keys
  "-9#Conferma|SaveGets()"
end

field 1 1
  source  "mEcLong"
  picture "m0740"
  help    "Descrizione estesa del movimento"
end
