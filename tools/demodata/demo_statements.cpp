// The demo company's cash-flow accounts and reclassification schemes.
#include "tools/demodata/demo_statements.h"

#include <map>
#include <optional>

#include "books/common/data_paths.h"
#include "books/statements/common_model.h"
#include "books/statements/scheme_editor.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/variables.h"
#include "tools/demodata/demo_company_scope.h"
#include "tools/demodata/demo_settings.h"
#include "vorlan/data/document_writer.h"
#include "vorlan/data/table_open.h"

namespace kob::demodata {
namespace {

constexpr const char* kCashGroup = "16";
constexpr const char* kVersion = "1";
constexpr const char* kCeeTitle = "BILANCIO CEE IN FORMA SINTETICA";
constexpr const char* kXbrTitle = "BILANCIO PER L'ISTANZA XBRL";
constexpr double kCapital = 40000;  // the balance of the share capital account
// Seven digits, as the company card takes it: a shorter number would make
// the card refuse every later change until the number is typed again.
constexpr const char* kRea = "1234567";

struct Group {
  std::string code, name, type;
};

// The XBRL item a scheme row feeds: element name, period type ('i'
// instant, 'd' duration) and the sign of the row's value in it.
struct XbrlItem {
  std::string tag;
  char period = 'i';
  int sign = 1;
};

struct SchemeLine {
  int row;
  std::string text, formula;  // formula: account prefixes and rows ("R" + the row at scale 1)
  std::optional<XbrlItem> item;
};

// The taxonomy's items of the demo chart's groups (rows of one element sum
// up: the depreciation funds net the tangible assets). Groups without an
// item (the result, the opening and closing and the transitory accounts)
// give no fact.
std::optional<XbrlItem> groupItem(const std::string& group) {
  static const std::map<std::string, XbrlItem> items = {
      {"01", {"CreditiVersoSociVersamentiAncoraDovuti"}},
      {"02", {"ImmobilizzazioniImmaterialiTotaleImmobilizzazioniImmateriali"}},
      {"03", {"ImmobilizzazioniMaterialiTotaleImmobilizzazioniMateriali"}},
      {"04", {"ImmobilizzazioniFinanziarieTotaleImmobilizzazioniFinanziarie"}},
      {"05", {"ImmobilizzazioniMaterialiTotaleImmobilizzazioniMateriali"}},
      {"10", {"AttivoCircolanteRimanenzeTotaleRimanenze"}},
      {"12", {"CreditiVersoClientiTotaleCrediti"}},
      {"14", {"CreditiTributariTotaleCreditiTributari"}},
      {"16", {"DisponibilitaLiquideTotale"}},
      {"18", {"RateiRiscontiAttivi"}},
      {"20", {"PatrimonioNettoCapitale"}},
      {"22", {"FondiRischiOneriTotaleFondiRischiOneri"}},
      {"24", {"TrattamentoFineRapportoLavoroSubordinato"}},
      {"30", {"DebitiVersoBancheTotaleDebitiVersoBanche"}},
      {"32", {"DebitiVersoFornitoriTotaleDebitiVersoFornitori"}},
      {"36", {"DebitiTributariTotaleDebitiTributari"}},
      {"38", {"DebitiAltriDebitiTotaleAltriDebiti"}},
      {"39", {"RateiRiscontiPassivi"}},
      {"50", {"ValoreProduzioneRicaviVenditePrestazioni", 'd', -1}},
      {"51", {"CostiProduzioneMateriePrimeSussidiarieConsumoMerci", 'd'}},
      {"52", {"ValoreProduzioneAltriRicaviProventiTotaleAltriRicaviProventi", 'd', -1}},
      {"60", {"CostiProduzioneMateriePrimeSussidiarieConsumoMerci", 'd'}},
      {"62", {"CostiProduzioneServizi", 'd'}},
      {"64", {"CostiProduzioneGodimentoBeniTerzi", 'd'}},
      {"66", {"CostiProduzionePersonaleTotaleCostiPersonale", 'd'}},
      {"68", {"CostiProduzioneAmmortamentiSvalutazioniTotaleAmmortamentiSvalutazioni", 'd'}},
      {"70", {"CostiProduzioneVariazioniRimanenzeMateriePrimeSussidiarieConsumoMerci", 'd'}},
      {"72", {"CostiProduzioneAltriAccantonamenti", 'd'}},
      {"74", {"CostiProduzioneOneriDiversiGestione", 'd'}},
      {"80", {"ProventiOneriFinanziariAltriProventiFinanziariTotaleAltriProventiFinanziari", 'd', -1}},
      {"82", {"ProventiOneriFinanziariInteressiAltriOneriFinanziariTotaleInteressiAltriOneriFinanziari", 'd'}},
      {"86", {"RettificheValoreAttivitaPassivitaFinanziarieTotaleRettifiche", 'd', -1}},
      {"88", {"ImposteRedditoEsercizioCorrentiDifferiteAnticipateTotaleImposte", 'd'}},
  };
  const auto it = items.find(group);
  if (it == items.end()) return std::nullopt;
  return it->second;
}

// The groups (two-digit accounts) of the open chart, in code order.
std::vector<Group> chartGroups(dbf::WorkArea& pdc) {
  std::vector<Group> out;
  pdc.setOrder(1);
  for (pdc.goTop(); !pdc.eof(); pdc.skip(1))
    if (trimmed(pdc.text("CODICE")).size() == 2)
      out.push_back({trimmed(pdc.text("CODICE")), trimmed(pdc.text("DENOMI")), trimmed(pdc.text("TIPO"))});
  return out;
}

// The rows of the groups of `types` from `first`, ten apart, appended to
// `lines`; their references joined by `sign` ("R20+R30", or "-R20-R30").
std::string groupRows(const std::vector<Group>& groups, const std::string& types, int first,
                      std::vector<SchemeLine>& lines, char sign = '+') {
  std::string sum;
  int row = first;
  for (const Group& g : groups) {
    if (g.type.empty() || types.find(g.type) == std::string::npos) continue;
    lines.push_back({row, g.name, g.code, groupItem(g.code)});
    sum += (sum.empty() && sign == '+' ? "" : std::string(1, sign)) + "R" + std::to_string(row);
    row += 10;
  }
  return sum;
}

// The statutory scheme in short: assets to row 385, liabilities and equity
// with the year's result to row 570 (row 442 takes the rounding), the
// income statement from row 600. Rows are evaluated in ascending number, so
// the year's result, rounded once, is the balance sheet's row; the income
// statement ends on that same result, the rounding of its rows taken by the
// row before it.
std::vector<SchemeLine> schemeLines(const std::vector<Group>& groups) {
  std::vector<SchemeLine> lines{{10, "STATO PATRIMONIALE - ATTIVO", "", {}}};
  const std::string assets = groupRows(groups, "15", 20, lines);  // the transitory accounts with the assets
  lines.push_back({385, "TOTALE ATTIVO", assets, XbrlItem{"TotaleAttivo"}});
  lines.push_back({400, "STATO PATRIMONIALE - PASSIVO", "", {}});
  lines.push_back({442, "RISERVA DA ARROTONDAMENTO", "", {}});
  const std::string liabilities = groupRows(groups, "2", 460, lines);
  std::string result = "C0";
  for (const Group& g : groups)
    if (g.type == "3" || g.type == "4") result += "-" + g.code;
  const int resultRow = lines.back().row + 10;
  lines.push_back({resultRow, "UTILE (PERDITA) DELL'ESERCIZIO", result, XbrlItem{"PatrimonioNettoUtilePerditaEsercizio"}});
  lines.push_back({570, "TOTALE PASSIVO", liabilities + "+R" + std::to_string(resultRow), XbrlItem{"TotalePassivo"}});
  lines.push_back({600, "CONTO ECONOMICO", "", {}});
  const std::string income = groupRows(groups, "34", 610, lines, '-');
  const int roundingRow = lines.back().row + 5;
  lines.push_back({roundingRow, "DIFFERENZA DA ARROTONDAMENTO", "C0-R" + std::to_string(resultRow) + income, {}});
  lines.push_back({roundingRow + 5, "RISULTATO DELL'ESERCIZIO", "C0" + income + "-R" + std::to_string(roundingRow),
                   XbrlItem{"UtilePerditaEsercizio", 'd'}});
  return lines;
}

// The model of the XBRL instance for the demo's schemes: one record per row
// that feeds an item, with its "CEE" and "XBR" row numbers.
std::vector<data::FieldValues> modelRows(const std::vector<SchemeLine>& lines) {
  std::vector<data::FieldValues> out;
  auto row = [](int n) { return zeroPadded(n, 5); };
  for (const SchemeLine& l : lines) {
    if (!l.item) continue;
    out.push_back({{"CEE", Value::text(row(l.row))},
                   {"XBR", Value::text(row(l.row * 10))},
                   {"TIPO", Value::text(std::string(1, l.item->period))},
                   {"SEGNO", Value::number(l.item->sign, 2, 0)},
                   {"DESCR", Value::text(l.text)},
                   {"TAG_XBRL", Value::text("itcc-ci:" + l.item->tag)}});
  }
  return out;
}

// Every "R" + row of a formula with the row multiplied by `scale`.
std::string scaledFormula(const std::string& formula, int scale) {
  std::string out;
  for (size_t i = 0; i < formula.size(); ++i) {
    out += formula[i];
    if (formula[i] != 'R') continue;
    size_t end = i + 1;
    while (end < formula.size() && formula[end] >= '0' && formula[end] <= '9') ++end;
    out += std::to_string(std::stoi(formula.substr(i + 1, end - i - 1)) * scale);
    i = end - 1;
  }
  return out;
}

// The rows of a scheme; its first row ("00001") carries its title, the
// header record (with `header`) the version of the shared scheme.
std::vector<statements::RclRecord> schemeRecords(const std::vector<SchemeLine>& lines, int scale, bool header,
                                                 const std::string& title) {
  std::vector<statements::RclRecord> out;
  if (header) out.push_back({{"TIPO", Value::text("")}, {"RIGA", Value::text("     ")}, {"DESCR", Value::text(kVersion)}});
  out.push_back({{"TIPO", Value::text("")}, {"RIGA", Value::text("00001")}, {"DESCR", Value::text(title)}});
  for (const SchemeLine& l : lines) {
    const std::string row = std::to_string(l.row * scale);
    out.push_back({{"TIPO", Value::text("")},
                   {"RIGA", Value::text(std::string(5 - row.size(), '0') + row)},
                   {"DESCR", Value::text(l.text)},
                   {"FORM", Value::text(scaledFormula(l.formula, scale))}});
  }
  return out;
}

// The cash and bank accounts of the open chart marked for the cash flow.
common::Outcome markCashAccounts(Runtime& rt, dbf::WorkArea& pdc, int& marked) {
  data::Document doc;
  for (pdc.goTop(); !pdc.eof(); pdc.skip(1)) {
    const std::string code = trimmed(pdc.text("CODICE"));
    if (code.size() != 6 || !code.starts_with(kCashGroup)) continue;
    ++marked;
    if (pdc.text("CFLOW") != "S") doc.replace("pdc", pdc.recno(), {{"CFLOW", Value::text("S")}});
  }
  return common::Outcome::of(data::DocumentWriter(rt).write(doc));
}

// The pilot company of the year as the current company while its "XBR"
// scheme is written.
class PilotScope {
 public:
  PilotScope(Runtime& rt, std::string_view year)
      : rt_(rt),
        previous_(common::DataPaths(rt).set(year, "pilota.999")),
        company_(rt.service<Variables>().text("CODAZ")) {
    rt.service<Variables>().setPublic("CODAZ", Value::text("999"));
  }
  ~PilotScope() {
    rt_.service<dbf::WorkAreas>().closeAll();
    rt_.settings().defaultPath = previous_;
    rt_.service<Variables>().setPublic("CODAZ", Value::text(company_));
  }
  PilotScope(const PilotScope&) = delete;
  PilotScope& operator=(const PilotScope&) = delete;

 private:
  Runtime& rt_;
  std::string previous_, company_;
};

// The share capital, fully paid, and the register number in the company's
// settings, through the settings form's own save; typed values are kept.
common::Outcome companyCapital(Runtime& rt, bool& written) {
  written = false;
  return changeCompanySettings(rt, [&written](Variables& vars) {
    const Value* capital = vars.find("capsoc");
    if (capital && capital->isNumber() && capital->asNumber() != 0) return false;
    vars.assign("capsoc", Value::number(kCapital, 10, 0));
    vars.assign("intver", Value::text("S"));
    const Value* rea = vars.find("numrea");
    if (!rea || !rea->isText() || trimmed(rea->textCopy()).empty()) vars.assign("numrea", Value::text(kRea));
    written = true;
    return true;
  });
}

}  // namespace

bool DemoStatements::add(Runtime& rt, std::string_view year, std::vector<std::string>& report) {
  const std::string what = "Schemi di bilancio dell'azienda " + std::string(company::PilotDemo::kCode);
  std::vector<SchemeLine> lines;
  int marked = 0;
  {
    DemoCompanyScope scope(rt, year);
    if (!data::netAprFile(rt, "semnet\xA7tabe\xA7*pdc\xA7*rcl")) {
      report.push_back(what + ": archivi non aperti");
      return false;
    }
    dbf::WorkArea& pdc = *rt.service<dbf::WorkAreas>().find("pdc");
    lines = schemeLines(chartGroups(pdc));
    common::Outcome out = markCashAccounts(rt, pdc, marked);
    if (out.ok()) out = statements::writeScheme(rt, "CEE", schemeRecords(lines, 1, false, kCeeTitle), false);
    if (out.ok()) out = statements::writeScheme(rt, "XBR", schemeRecords(lines, 10, true, kXbrTitle), true);
    if (!out.ok()) {
      report.push_back(what + ": non memorizzati: " + out.message);
      return false;
    }
  }
  {
    PilotScope scope(rt, year);
    common::Outcome out = data::netAprFile(rt, "semnet\xA7*rcl")
                              ? statements::writeScheme(rt, "XBR", schemeRecords(lines, 10, true, kXbrTitle), true)
                              : common::Outcome::refused("archivio delle riclassificazioni non aperto");
    if (!out.ok()) {
      report.push_back(what + ": schema XBR della ditta pilota non memorizzato: " + out.message);
      return false;
    }
  }
  size_t modelled = 0;
  bool capital = false;
  {
    DemoCompanyScope scope(rt, year);
    common::Outcome out = statements::placeCommonModel(rt, "rcx", "m_xbrl", modelRows(lines), modelled);
    if (!out.ok()) {
      report.push_back(what + ": modello dell'istanza XBRL non memorizzato: " + out.message);
      return false;
    }
    out = companyCapital(rt, capital);
    rt.service<dbf::WorkAreas>().closeAll();
    if (!out.ok()) {
      report.push_back(what + ": capitale sociale non memorizzato: " + out.message);
      return false;
    }
  }
  report.push_back(what + ": " + std::to_string(lines.size()) + " righe CEE e XBR, " + std::to_string(marked) +
                   " conti del rendiconto finanziario" +
                   (modelled ? ", " + std::to_string(modelled) + " righe del modello XBRL" : "") +
                   (capital ? ", capitale sociale" : ""));
  return true;
}

}  // namespace kob::demodata
