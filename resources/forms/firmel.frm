# firmel: the current user's electronic-signature settings: which invoices
# are signed (T all, P only those to public administrations, N none), the
# signing program (F or A) and, for A, its path; in the privates FATFIRMA,
# TIPOAPP and PATHAPP. The PIN is not kept: the signing asks for it.
top      9
left     20
size     "8004Firma elettronica"
keys     "-9|SignSave()"

label 0 1 "Fatture da firmare     :"
field 0 26
  source  "M->FatFirma"
  picture "@!K A"
  valid   "_VAR $ 'TPN'"
  help    "T = tutte, P = solo pubblica amministrazione, N = nessuna"
end

label 1 1 "Tipo applicazione     :"
field 1 26
  source  "M->TipoApp"
  picture "@!K A"
  valid   "_VAR $ 'FA' .and. (M->TipoApp := _VAR, .T.)"
  help    "F = FirmaCerta, A = ArubaSign"
end

label 2 1 "Percorso applicazione :"
field 2 26
  source  "M->PathApp"
  picture "@KS50"
  when    "M->TipoApp == 'A'"
  valid   "M->TipoApp != 'A' .or. !Empty(_VAR)"
  help    "Percorso del programma di firma"
end
