# vidcan: detail form of an analytic-accounting code (code table kind "L"),
# run by the master driver with COD = "L" + code. Fields in order: code
# (shown), name, protocol flag, last protocol number. F10 saves
# (SALVACONTIANA).
top      6
left     20
pagehelp ""
size     "7006Codici contabilità analitica"
colours  ""
keys     "=If(!TabEdit(), '', If(Esiste, '-9|Memo_Anag("SalvaContiAna()")§-2|Dele_Anag("")', '-9|Memo_Anag("SalvaContiAna()")'))"

label 0 1 "Codice              :"
field 0 23
  source  "SubStr(Cod,2,3)"
  when    ".f."
end
label 1 1 "Descrizione         :"
field 1 23
  source  "tabe->descr"
  when    "TabEdit()"
  valid   "!Empty(_VAR)"
  help    "Descrizione del codice analitico"
end
label 2 1 "Protocollo          :"
field 2 23
  source  "SubStr(tabe->filler,1,1)"
  when    "TabEdit()"
  picture "!"
  valid   "_VAR $ ' SN'"
  help    "N = il codice non tiene protocollo"
end
label 3 1 "Ultimo protocollo   :"
field 3 23
  source  "Val(SubStr(tabe->filler,2,4))"
  when    "TabEdit() .and. GetVal(3) != 'N'"
  picture "9999"
  valid   "_VAR >= 0"
  help    "Ultimo numero di protocollo usato"
end
