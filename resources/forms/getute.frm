# getute: the login form. The name and the password typed live in the
# privates cUteNome (20 characters) and cUtePwd (8), created by the caller;
# IsAUser() checks the pair and shows the reason of a refusal.
top      10
left     46
pagehelp ""
size     36 4
colours  ""
keys
  "-9#Conferma|All_Valid()"
end

label 0 1 "Username:"
field 0 12
  source  "cUteNome"
  picture "@!"
  valid   "!Empty(_VAR)"
  help    "Nome dell'utente"
end

label 1 1 "Password:"
field 1 12
  source  "cUtePwd"
  picture "p@!"
  valid   "IsAUser()"
  help    "Password dell'utente (8 caratteri)"
end

label 3 1 "F10 = Conferma   Esc = Esci"
