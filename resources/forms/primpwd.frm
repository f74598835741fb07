# primpwd: the first password of a user that must have one, typed twice.
# The two texts live in the privates cPwdNuova and cPwdRipeti (8 characters
# each), created by the caller, which compares them; F10 writes them back.
top      10
left     40
pagehelp ""
size     46 5
colours  ""
keys
  "-9#Conferma|SaveGets()"
end

label 0 1 "Primo accesso: impostare la password"
label 1 1 "Nuova password   :"
field 1 20
  source  "cPwdNuova"
  picture "p@!"
  valid   "!Empty(_VAR)"
  help    "La password da usare d'ora in poi (8 caratteri)"
end

label 2 1 "Ripetere password:"
field 2 20
  source  "cPwdRipeti"
  picture "p@!"
  valid   "!Empty(_VAR)"
  help    "La stessa password, per conferma"
end

label 4 1 "F10 = Conferma   Esc = Esci"
