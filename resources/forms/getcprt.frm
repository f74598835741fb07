# getcprt: the counterpart account of a customer or supplier row (a cost or
# revenue account of the chart, or empty) for the cash-flow statement.
top      12
left     30
size     50 3
header   "Modifica contropartita"
keys
  "-9|SaveGets()"
end

label 0 1 "Contropartita :"
field 0 17
  source  "mCParte"
  picture "999999"
  decode  "Kob_DispCParte()"
  valid   "Kob_CtrlCParte()"
  keys
    "-1#Elenco conti|LkpConti()"
  end
  help    "Conto di costo o ricavo (vuoto: nessuno)"
end
