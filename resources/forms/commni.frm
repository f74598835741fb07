# commni: the comment of an item of the explanatory notes, a memo of 20
# lines by 94 columns in the private CNIXTESTO, titled with the first 94
# characters of the item's text (CNIXVOCE). F10 saves.
top      1
left     15
pagehelp ""
size     "='9621'+Left(M->cNixVoce,94)"
colours  ""
keys
  "-9|SaveGets()"
end

field 0 1
  source  "M->cNixTesto"
  picture "m20094"
end
