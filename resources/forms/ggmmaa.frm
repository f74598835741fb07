# ggmmaa: the period of a row of an article sold by days, months or years.
top      10
left     30
pagehelp ""
size     "4004Periodo"
colours  ""
keys     ""

label 0 1 "dalla data     :"
field 0 18
  source  "mDal"
  help    "Inizio del periodo"
end
label 1 1 "alla  data     :"
field 1 18
  source  "mAl"
  valid   "_VAR >= mDal"
  help    "Fine del periodo"
end
