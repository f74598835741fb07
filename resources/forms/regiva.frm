# regiva: the period and options of the VAT registers and settlement. Values
# in the privates of the register run: mDatIni, mDatFin, mNivap, mNivaap,
# mNcredimp, mLliqui, mNumReg, Numera, PagIva, mLivp; the settlement fields
# only with lIncludi.
top      5
left     20
size     60 13
header   "Registri IVA e liquidazione"
keys
  "-7#Recupera credito precedente|GetCredito()"
  "-9|SaveGets()"
end

label 0 1 "dalla data            :"
field 0 25
  source  "mDatIni"
  valid   "!Empty(_VAR)"
  keys
    "-1#Consulta archivio liquidazioni|GetDatiLiq()"
  end
  help    "Primo giorno del periodo"
end
label 1 1 "alla data             :"
field 1 25
  source  "mDatFin"
  valid   "!Empty(_VAR) .and. _VAR >= mDatIni .and. Year(_VAR) == Year(mDatIni)"
  help    "Ultimo giorno del periodo (non prima del primo, stesso anno)"
end
label 3 1 "IVA C/D preced.       :"
field 3 25
  source  "mNivap"
  when    "lIncludi"
  picture "@ZE 999,999,999.99"
  help    "Debito (positivo) o credito (negativo) del periodo precedente"
end
label 4 1 "Cred.anno prec.       :"
field 4 25
  source  "mNivaap"
  when    "lIncludi"
  picture "@ZE 999,999,999.99"
  help    "Credito dell'anno precedente usato nel periodo"
end
label 5 1 "Cred. imposta         :"
field 5 25
  source  "mNcredimp"
  when    "lIncludi"
  picture "@ZE 999,999,999.99"
  help    "Crediti d'imposta utilizzati"
end
label 6 1 "solo liquidaz.        :"
field 6 25
  source  "mLliqui"
  when    "lIncludi"
  picture "!"
  valid   "_VAR $ 'SN'"
  help    "S = stampa solo la liquidazione"
end
label 7 1 "registro n.           :"
field 7 25
  source  "mNumReg"
  picture "9"
  valid   "Empty(_VAR) .or. _VAR > '0'"
  help    "Numero del registro (vuoto = tutti)"
end
label 8 1 "Stampo numerazione    :"
field 8 25
  source  "Numera"
  when    "lIncludi"
  picture "!"
  valid   "_VAR $ 'SN'"
  help    "S = numera le pagine"
end
label 9 1 "Ultima pagina stampata:"
field 9 25
  source  "PagIva"
  when    "lIncludi"
  picture "9999"
  help    "Ultima pagina stampata del registro"
end
label 10 1 "Liquidazione definitiva:"
field 10 25
  source  "mLivp"
  when    "lIncludi"
  picture "!"
  valid   "_VAR $ 'SN'"
  help    "S = genera i dati della comunicazione della liquidazione"
end
