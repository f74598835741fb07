# codiva: code form of the VAT codes. The code typed is normalised (22 ->
# " 22", 22i -> "22I"); Enter opens its detail form "vidiva", new or
# existing, and the cursor stays on the code.
top      6
left     40
pagehelp ""
size     "3601Codici IVA"
colours  ""
keys     ""

label 0 1 "Codice IVA :"
field 0 14
  default "Space(3)"
  picture "@! XXX"
  valid   "CtrlAliva()"
  keys
    "13|If(CtrlAliva(), Gest_Anag("I"+_VAR, "vidiva", 1, .t.), .t.)"
    "-1#Elenco codici IVA|LkpIva()"
  end
  help    "Aliquota, eventualmente seguita dalla lettera (I E X Y S R M A); F2 = elenco"
end
