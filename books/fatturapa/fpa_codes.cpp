// The enumerated values of the FatturaPA 1.2.2 schema, one list per simple
// type, as the official XSD lists them (a test compares this table with the
// XSD). Generated from the schema; keep the order of the XSD.
#include "books/fatturapa/fpa_codes.h"

#include <algorithm>

namespace kob::fatturapa {

// The table is built once, on the first call, as a function-local static, and it is returned by
// reference. Every caller shares the same vector for the life of the program. Lookups scan it in
// order, so the XSD order kept here does not change any result.
const std::vector<FpaCodes::List>& FpaCodes::all() {
  static const std::vector<List> lists = {
      {"FormatoTrasmissioneType", {"FPA12", "FPR12"}},
      {"CausalePagamentoType", {"A", "B", "C", "D", "E", "G", "H", "I", "L",  "M",  "N",  "O",  "P",  "Q", "R",
                                "S", "T", "U", "V", "W", "X", "Y", "Z", "L1", "M1", "M2", "O1", "V1", "ZO"}},
      {"TipoScontoMaggiorazioneType", {"SC", "MG"}},
      {"Art73Type", {"SI"}},
      {"TipoCassaType", {"TC01", "TC02", "TC03", "TC04", "TC05", "TC06", "TC07", "TC08", "TC09", "TC10", "TC11",
                         "TC12", "TC13", "TC14", "TC15", "TC16", "TC17", "TC18", "TC19", "TC20", "TC21", "TC22"}},
      {"TipoDocumentoType",
       {"TD01", "TD02", "TD03", "TD04", "TD05", "TD06", "TD16", "TD17", "TD18", "TD19", "TD20", "TD21", "TD22", "TD23",
        "TD24", "TD25", "TD26", "TD27", "TD28"}},
      {"TipoRitenutaType", {"RT01", "RT02", "RT03", "RT04", "RT05", "RT06"}},
      {"SoggettoEmittenteType", {"CC", "TZ"}},
      {"RegimeFiscaleType",
       {"RF01", "RF02", "RF04", "RF05", "RF06", "RF07", "RF08", "RF09", "RF10", "RF11", "RF12", "RF13", "RF14", "RF15",
        "RF16", "RF17", "RF19", "RF18"}},
      {"CondizioniPagamentoType", {"TP01", "TP02", "TP03"}},
      {"ModalitaPagamentoType",
       {"MP01", "MP02", "MP03", "MP04", "MP05", "MP06", "MP07", "MP08", "MP09", "MP10", "MP11", "MP12",
        "MP13", "MP14", "MP15", "MP16", "MP17", "MP18", "MP19", "MP20", "MP21", "MP22", "MP23"}},
      {"RitenutaType", {"SI"}},
      {"EsigibilitaIVAType", {"D", "I", "S"}},
      {"NaturaType", {"N1", "N2", "N2.1", "N2.2", "N3",   "N3.1", "N3.2", "N3.3", "N3.4", "N3.5", "N3.6", "N4",
                      "N5", "N6", "N6.1", "N6.2", "N6.3", "N6.4", "N6.5", "N6.6", "N6.7", "N6.8", "N6.9", "N7"}},
      {"SocioUnicoType", {"SU", "SM"}},
      {"StatoLiquidazioneType", {"LS", "LN"}},
      {"TipoCessionePrestazioneType", {"SC", "PR", "AB", "AC"}},
      {"BolloVirtualeType", {"SI"}},
  };
  return lists;
}

// The type name must match exactly, case included. The first list with that name wins.
const std::vector<std::string>& FpaCodes::of(std::string_view type) {
  // A type that is not in the table gets this shared empty vector. Callers can always iterate the
  // result, and the reference stays valid.
  static const std::vector<std::string> none;
  for (const List& l : all())
    if (l.type == type) return l.codes;
  return none;
}

// The value must equal a listed code exactly, case included. For example, ("NaturaType", "N2.1")
// is true, while "n2.1", "N2.3" and any value of an unknown type are false.
bool FpaCodes::listed(std::string_view type, std::string_view value) {
  const std::vector<std::string>& codes = of(type);
  // std::string compares directly with std::string_view, so no copy of `value` is made for the
  // search.
  return std::find(codes.begin(), codes.end(), value) != codes.end();
}

}  // namespace kob::fatturapa
