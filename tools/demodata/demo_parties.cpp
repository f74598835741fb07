// The demo company's parties and articles.
#include "tools/demodata/demo_parties.h"

#include "books/common/data_paths.h"
#include "books/company/pilot/pilot_demo.h"
#include "books/masterdata/party_save.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/variables.h"
#include "tools/demodata/demo_company_scope.h"
#include "vorlan/data/table_open.h"
#include "vorlan/util/identifiers.h"

namespace kob::demodata {
namespace {

using masterdata::ArticleData;
using masterdata::PartyData;

// Builds a party whose fiscal code is the same as its VAT number. Callers override the fiscal code
// where it differs, as for the public body and the person.
PartyData company(const char* kind, const char* code, const char* name, const char* address,
                  const char* municipality, const char* postcode, const std::string& vat) {
  PartyData p;
  p.kind = kind;
  p.code = code;
  p.name = name;
  p.address = address;
  p.municipality = municipality;
  p.postcode = postcode;
  p.vatNumber = vat;
  p.fiscalCode = vat;
  return p;
}

std::vector<PartyData> parties() {
  // The public body has no VAT number; its separate fiscal code and its recipient code are set
  // below.
  PartyData publicBody = company("C", "000002", "COMUNE DI ESEMPIO", "PIAZZA DEL MUNICIPIO 1", "037006", "40121", "");
  publicBody.person = "A";
  publicBody.fiscalCode = "80012345670";
  publicBody.recipientCode = "UFY9MH";
  PartyData person = company("C", "000004", "VERDI", "VIA GARIBALDI 12", "001272", "10121", "");
  person.secondLine = "LUCIA";
  person.person = "P";
  person.fiscalCode = "VRDLCU78D52L219";
  // The 15-character base gets its check character appended, giving the 16 characters of a full
  // fiscal code.
  person.fiscalCode += util::fiscalCodeCheckChar(person.fiscalCode);
  PartyData customer =
      company("C", "000001", "ROSSI FORNITURE SRL", "VIA ROMA 1", "015146", "20121", DemoParties::vatNumber("0876543210"));
  customer.recipientCode = "KRRH6B9";
  // Kinds "C" and "V" both use code "000001", so a party is identified by kind and code together.
  return {customer,
          publicBody,
          company("F", "000003", "BIANCHI COSTRUZIONI SPA", "VIA APPIA 100", "058091", "00118", DemoParties::vatNumber("0234567890")),
          person,
          // The company itself, customer of its self-invoices: its own VAT number.
          company("C", "000900", "AZIENDA DEMO (AUTOFATTURE)", "VIA ROMA 1", "015146", "20121", DemoParties::vatNumber("0123456789")),
          company("V", "000001", "TRASPORTI VELOCI SNC", "CORSO FRANCIA 20", "001272", "10122", DemoParties::vatNumber("0456789012"))};
}

std::vector<ArticleData> articles() {
  return {{"000001", "CEMENTO 25 KG", "SC", 6.5, " 22", "000003", "500101"},
          {"000002", "MATTONE FORATO", "PZ", 0.85, " 22", "000003", "500101"},
          {"000003", "ORA DI MANODOPERA", "HH", 32, " 22", "", "500101"}};
}

// Uses the work area only if it is already open: a missing area counts as no parties. Deleted
// records still count.
bool hasParties(Runtime& rt) {
  dbf::WorkArea* ana = rt.service<dbf::WorkAreas>().find("ana");
  return ana && ana->table().recCount() > 0;
}

}  // namespace

// Tries each final digit from '0' to '9' and returns the first that makes a valid number. If none
// does, it returns an empty string.
std::string DemoParties::vatNumber(const std::string& first10) {
  for (char c = '0'; c <= '9'; ++c)
    if (util::isValidVatNumber(first10 + c)) return first10 + c;
  return {};
}

bool DemoParties::add(Runtime& rt, std::string_view year, std::vector<std::string>& report) {
  const std::string what = "Anagrafiche e articoli dell'azienda " + std::string(company::PilotDemo::kCode);
  DemoCompanyScope scope(rt, year);
  if (!data::netAprFile(rt, "semnet\xA7tabe\xA7pdc\xA7" "ana\xA7" "art")) {
    report.push_back(what + ": archivi non aperti");
    return false;
  }
  if (hasParties(rt)) {
    report.push_back(what + ": gi\xE0 presenti");
    return true;
  }
  // Parties are saved in list order, and the first refusal stops the run with its code and
  // message.
  for (const PartyData& p : parties())
    if (const common::Outcome out = masterdata::PartySave::save(rt, p); !out.ok()) {
      report.push_back(what + ": " + p.kind + p.code + " non memorizzato: " + out.message);
      return false;
    }
  // Articles are saved only after all parties were stored.
  for (const ArticleData& a : articles())
    if (const common::Outcome out = masterdata::PartySave::save(rt, a); !out.ok()) {
      report.push_back(what + ": articolo " + a.code + " non memorizzato: " + out.message);
      return false;
    }
  // `parties()` and `articles()` are rebuilt here just for their sizes: 6 parties and 3 articles.
  report.push_back(what + ": " + std::to_string(parties().size()) + " anagrafiche e " +
                   std::to_string(articles().size()) + " articoli creati");
  return true;
}

}  // namespace kob::demodata
