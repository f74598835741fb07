# dtraspo: transport data of a document: date, time, appearance of the
# goods, packages, reason, who carries, port, carrier and plate (40 wide,
# inside the frame). F3 deletes the transport data the document already has.
top      8
left     20
pagehelp ""
size     "6411Dati trasporto"
colours  ""
keys     "=If(Kob_TrasportoEsiste(), '-2#Cancella dati trasporto|DelTras()§-9|SaveGets()', '-9|SaveGets()')"

label 0 1 "Data trasporto    :"
field 0 21
  source  "mDTrasp"
  valid   "Year(_VAR) == Val(CodAn)"
  help    "Data del trasporto"
end
label 1 1 "Ora  trasporto    :"
field 1 21
  source  "mOra"
  picture "99:99"
  help    "Ora del trasporto"
end
label 2 1 "Aspetto dei beni  :"
field 2 21
  source  "mAspetto"
  picture "@!"
end
label 3 1 "Numero colli      :"
field 3 21
  source  "mColli"
  picture "999999"
end
label 4 1 "Causale trasporto :"
field 4 21
  source  "mCausale"
  picture "@!"
end
label 5 1 "Trasporto a cura  :"
field 5 21
  source  "mTrasp"
  picture "@!"
end
label 6 1 "Porto Ass./Franco :"
field 6 21
  source  "mPorto"
  picture "@!"
end
label 7 1 "Vettore           :"
field 7 21
  source  "mVettore"
  picture "@K!"
  decode  "TVConto('V', , 30)"
  valid   "Empty(_VAR) .or. TCtConto('V', .T.)"
end
label 8 1 "Targa veicolo     :"
field 8 21
  source  "mTarga"
  picture "@!"
  when    "!Empty(GetVal('mVettore'))"
  keys
    "-1#Selezione mezzo|LkpTarghe()"
  end
end
