# codute: the code form of the user card. The code lives only in the form;
# Enter opens the card of that code (anagute), new or existing; it is a key
# of the field, so that closing the card leaves the cursor on the code; a
# refused code falls to the validation and its message.
top      6
left     44
pagehelp ""
size     "2801Anagrafe utenti"
colours  ""
keys     ""

label 0 1 "Codice utente :"
field 0 17
  default "Space(3)"
  picture "999"
  valid   "UteAut()"
  keys
    "13|If(UteAut(), Gest_Anag("$"+_VAR, "anagute", , .t.), .t.)"
    "-1#Elenco utenti|LkpUte()"
  end
  help    "Codice dell'utente (F2 = elenco)"
end
