// The invoice-data communication built from the totalled VAT rows.
#include "books/vatcomm/dati_fattura.h"

#include <map>
#include <sstream>
#include <string>
#include <utility>

#include "books/vatcomm/df_text.h"
#include "books/vatcomm/xml_text.h"
#include "platform/core/text.h"
#include "platform/xml/xml_tree.h"
#include "vorlan/util/identifiers.h"

namespace kob::vatcomm {
namespace {

// Per-file limits: counterparts in a file, invoices of one counterpart (invoices_ restarts with
// each counterpart), and the estimated byte size.
constexpr size_t kMaxCounterparts = 1000, kMaxInvoices = 1000, kMaxBytes = 4900000;
// 15 is the highest progressive a single hex digit can hold in the key.
constexpr int kMaxFiles = 15;
const char* const kTooMany = "Superato il numero massimo di invii\n ammessi nel periodo!\n\nIl file non pu\xF2 essere generato";

bool has(const std::string& code, char c) { return code.find(c) != std::string::npos; }

// yyyy-mm-dd, written digit by digit: the general date format reads its
// pattern letter by letter, and every invoice writes one or two dates.
std::string iso(const Date& d) {
  // An empty date, or one with a negative year, falls back to Date::format. For 2019-03-07,
  // digits(4,2019,4) writes "2019" into t[0..3], digits(7,3,2) writes "03" and digits(10,7,2)
  // writes "07".
  int y = 0, m = 0, day = 0;
  if (!d.empty()) d.ymd(y, m, day);
  if (d.empty() || y < 0) return d.format("yyyy-mm-dd");
  char t[10] = {'0', '0', '0', '0', '-', '0', '0', '-', '0', '0'};
  const auto digits = [&t](size_t end, int v, int width) {
    for (int k = 0; k < width; ++k, v /= 10) t[end - 1 - static_cast<size_t>(k)] = static_cast<char>('0' + v % 10);
  };
  digits(4, y, 4);
  digits(7, m, 2);
  digits(10, day, 2);
  return std::string(t, sizeof t);
}

// Reads the leading digits after trimming and stops at the first non-digit: "22 " gives 22, "10X"
// gives 10, "N2" gives 0.
int codeValue(const std::string& code) {
  const std::string t = trimmed(code);
  int v = 0;
  for (char c : t) {
    if (c < '0' || c > '9') break;
    v = v * 10 + (c - '0');
  }
  return v;
}

// In Italy, CAP and Provincia are written only when not blank, and Nazione is always IT. Abroad,
// CAP is always "00000", no Provincia is written, and Nazione is the country field.
void address(XmlText& x, const DfAddress& a, bool italy) {
  x.open("Sede");
  x.leaf("Indirizzo", dfText(a.street, 60));
  if (italy) {
    if (!trimmed(a.cap).empty()) x.leaf("CAP", trimmed(a.cap));
    x.leaf("Comune", dfText(a.town, 60));
    if (!trimmed(a.province).empty()) x.leaf("Provincia", trimmed(a.province));
    x.leaf("Nazione", "IT");
  } else {
    x.leaf("CAP", "00000");
    x.leaf("Comune", dfText(a.town, 60));
    x.leaf("Nazione", trimmed(a.country));
  }
  x.close("Sede");
}

void fiscalId(XmlText& x, const DfParty& p) {
  const bool italy = trimmed(p.nation) == "IT";
  x.open("IdFiscaleIVA");
  x.leaf("IdPaese", italy ? "IT" : trimmed(p.countryCode));
  // IdCodice falls back to the fiscal code when the VAT number is blank.
  x.leaf("IdCodice", trimmed(p.vatNumber.empty() || trimmed(p.vatNumber).empty() ? p.fiscalCode : p.vatNumber));
  x.close("IdFiscaleIVA");
}

const char* const kPrologue = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>";

// "ACME " and "SRL" give "ACME SRL". Two blanks give "".
std::string joined(const std::string& a, const std::string& b) { return trimmed(trimmed(a) + " " + trimmed(b)); }

// Streams the rows into one XmlText file at a time. The open_, counterpartOpen_ and invoiceOpen_
// flags track which of the file, counterpart and invoice elements are open, so closing can nest
// the tags correctly.
class Builder {
 public:
  Builder(const DfCompany& c, int year, char period, const DfSources& s, const DfAmend* amend = nullptr)
      : company_(c), year_(year), period_(period), src_(s), amend_(amend) {}

  bool row(const DftRow& r) {
    const char side = r.side();
    const bool xParty = has(r.code, 'X');
    // Rows on "X" codes are keyed by side plus sub-account: side 'C' and SCONTO "123456" give
    // "C123456".
    if (xParty) xPartyKey_.assign(1, side).append(r.sconto);
    const std::string& partyKey = xParty ? xPartyKey_ : r.party;
    const std::optional<DfParty>& party = partyOf(partyKey);
    // A skipped row counts as handled, so the build goes on.
    if (skipped(r, party)) return true;
    // A party is new when nothing is open, when the row's party differs from the open one, or, for
    // "X" rows, when the composed key differs.
    const bool newParty = !open_ || r.party != partyKey_ || (xParty && partyKey != xKey_);
    const bool newInvoice = newParty || !sameInvoice(r);
    // A new file starts when none is open, when the side changes, when a new party would pass the
    // counterpart limit, or when a new invoice meets the invoice or size limit. startFile fails
    // only past progressive 15.
    if (!open_ || side != side_ || (newParty && parties_ >= kMaxCounterparts) ||
        (newInvoice && (invoices_ >= kMaxInvoices || size_ > kMaxBytes)))
      if (!startFile(side)) return false;
    if (newParty || !counterpartOpen_) {
      // A counterpart with an incomplete address stops the whole build.
      if (!counterpartComplete(*party)) return false;
      closeCounterpart();
      startCounterpart(r, partyKey, *party);
    }
    if (newInvoice) {
      closeInvoice();
      startInvoice(r, *party);
    }
    return summary(r, *party);
  }

  void finish() {
    if (open_) closeFile();
  }

  DfResult result;

 private:
  bool skipped(const DftRow& r, const std::optional<DfParty>& party) {
    const char* why = leftOutWhy(r, party);
    if (why) result.leftOut[why].insert(r.type + r.number);
    return why != nullptr;
  }

  // Why a row is not communicated; null when it is.
  const char* leftOutWhy(const DftRow& r, const std::optional<DfParty>& party) {
    // The checks run in order and the first reason wins. An Italian party in 2019 is filed under
    // the Italian reason even when its code is also excluded.
    if (!party) return "controparte non trovata in anagrafica";
    if (trimmed(party->nation) == "IT" && year_ > 2018) return "controparte italiana (fattura elettronica)";
    if (trimmed(party->excluded) == "7") return "controparte esclusa dalla comunicazione";
    if ((r.side() == 'C' && has(r.code, 'R')) || (r.cls == 'V' && has(r.code, 'E')) || leftOut(r.code))
      return "codice IVA escluso dalla comunicazione";
    if (r.sconto == "NNNNNN") return "documento escluso dalla comunicazione";
    return nullptr;
  }

  // The row's document is the open invoice's (type and number end to end).
  bool sameInvoice(const DftRow& r) const {
    // The same as invoiceKey_ == r.type + r.number, without building the joined string.
    return invoiceKey_.size() == r.type.size() + r.number.size() && invoiceKey_.compare(0, r.type.size(), r.type) == 0 &&
           invoiceKey_.compare(r.type.size(), r.number.size(), r.number) == 0;
  }

  // Each counterpart and VAT code is looked up once per build, not per row;
  // the rows of a counterpart follow one another, so the last one found is
  // tried first.
  const std::optional<DfParty>& partyOf(const std::string& key) {
    // The pointer stays valid because std::map nodes never move on insert.
    if (lastParty_ && lastParty_->first == key) return lastParty_->second;
    auto it = partiesByKey_.find(key);
    // Failed lookups are cached too, as nullopt.
    if (it == partiesByKey_.end()) it = partiesByKey_.emplace(key, src_.party(key)).first;
    lastParty_ = &*it;
    return it->second;
  }

  bool leftOut(const std::string& code) {
    // Without a leftOut source, no code is left out.
    if (!src_.leftOut) return false;
    auto it = leftOutCodes_.find(code);
    if (it == leftOutCodes_.end()) it = leftOutCodes_.emplace(code, src_.leftOut(code)).first;
    return it->second;
  }

  bool startFile(char side) {
    // Continuing the same side gives the next progressive and keeps keep_. A new side asks
    // firstProgressive, or takes 1 when there is none. A value of 0 or less means the file is
    // built as 1 but not kept. A first progressive of 3 gives 3, 4, and so on until 16 is refused.
    const bool continuing = open_ && side == side_;
    if (open_) closeFile();
    int progressive = 0;
    bool keep = true;
    if (continuing) {
      progressive = progressive_ + 1;
      keep = keep_;
    } else {
      progressive = src_.firstProgressive ? src_.firstProgressive(side) : 1;
      keep = progressive > 0;
      if (!keep) progressive = 1;
    }
    if (progressive > kMaxFiles) {
      // The failure makes built() discard every file.
      result.failed = true;
      result.message = kTooMany;
      return false;
    }
    open_ = true;
    side_ = side;
    progressive_ = progressive;
    keep_ = keep;
    // parties_ and size_ count per file. invoices_ and summaries_ restart per counterpart and per
    // invoice.
    parties_ = 0;
    size_ = 0;
    counterpartOpen_ = invoiceOpen_ = false;
    invoiceKey_.clear();
    x_.clear();
    x_.reserve(kMaxBytes + kMaxBytes / 8);  // a file closes soon after its estimate passes kMaxBytes
    x_.raw(kPrologue);
    x_.raw("<ns2:DatiFattura versione=\"DAT20\" xmlns:ns2=\"");
    x_.raw(kDatiFatturaNamespace);
    x_.raw("\">");
    // Year 2019, period '3', side 'C' and progressive 2 give the key "193C2".
    key_ = std::to_string(year_ % 100 / 10) + std::to_string(year_ % 10) + period_ + side + DatiFattura::hexDigit(progressive);
    x_.open("DatiFatturaHeader");
    x_.leaf("ProgressivoInvio", key_);
    x_.close("DatiFatturaHeader");
    // The body element stays open until closeFile().
    x_.open(body());
    companyBlock(side == 'C' ? "CedentePrestatoreDTE" : "CessionarioCommittenteDTR");
    return true;
  }

  const char* body() const { return side_ == 'C' ? "DTE" : "DTR"; }
  const char* counterpartName() const { return side_ == 'C' ? "CessionarioCommittenteDTE" : "CedentePrestatoreDTR"; }
  const char* invoiceName() const { return side_ == 'C' ? "DatiFatturaBodyDTE" : "DatiFatturaBodyDTR"; }

  void companyBlock(const char* name) {
    x_.open(name);
    x_.open("IdentificativiFiscali");
    // The VAT identity is written only when the VAT number is not blank. companyComplete() already
    // requires one.
    if (!trimmed(company_.vatNumber).empty()) {
      x_.open("IdFiscaleIVA");
      x_.leaf("IdPaese", "IT");
      x_.leaf("IdCodice", trimmed(company_.vatNumber));
      x_.close("IdFiscaleIVA");
    }
    if (!trimmed(company_.fiscalCode).empty()) x_.leaf("CodiceFiscale", trimmed(company_.fiscalCode));
    x_.close("IdentificativiFiscali");
    x_.open("AltriDatiIdentificativi");
    // A person splits name and nameMore into Nome and Cognome. Otherwise both are joined into one
    // Denominazione of at most 80 characters.
    if (company_.person) {
      x_.leaf("Nome", dfText(company_.name, 60));
      x_.leaf("Cognome", dfText(company_.nameMore, 60));
    } else {
      x_.leaf("Denominazione", dfText(joined(company_.name, company_.nameMore), 80));
    }
    address(x_, company_.address, true);
    x_.close("AltriDatiIdentificativi");
    x_.close(name);
  }

  // The data the schema requires of a party's block; "" when complete.
  static std::string missing(const DfAddress& a, bool italy) {
    // Each missing item adds a word with a leading space: a blank street and CAP in Italy give "
    // indirizzo CAP", which the messages trim.
    std::string m;
    if (trimmed(a.street).empty()) m += " indirizzo";
    if (trimmed(a.town).empty()) m += " comune";
    if (italy && trimmed(a.cap).empty()) m += " CAP";
    return m;
  }

 public:
  bool companyComplete() {
    const std::string m = missing(company_.address, true);
    // With a complete address but a blank VAT number, the message lists "partita IVA".
    if (m.empty() && !trimmed(company_.vatNumber).empty()) return true;
    result.failed = true;
    result.message = "Dati dell'azienda incompleti (" + trimmed(m + (trimmed(company_.vatNumber).empty() ? " partita IVA" : "")) +
                     "):\nil file dei dati fatture non \xE8 generato.";
    return false;
  }

 private:
  bool counterpartComplete(const DfParty& p) {
    const std::string m = missing(p.address, trimmed(p.nation) == "IT");
    if (m.empty()) return true;
    result.failed = true;
    result.message = "Dati incompleti (" + trimmed(m) + ") di " + p.kind + " " + trimmed(p.code) +
                     ":\nil file dei dati fatture non \xE8 generato.";
    return false;
  }

  void startCounterpart(const DftRow& r, const std::string& partyKey, const DfParty& p) {
    // partyKey_ keeps the row's own party even for "X" rows. xKey_ keeps the composed key, and
    // row() compares both.
    partyKey_ = r.party;
    xKey_ = partyKey;
    ++parties_;
    invoices_ = 0;
    invoiceKey_.clear();
    counterpartOpen_ = true;
    x_.open(counterpartName());
    const bool italy = trimmed(p.nation) == "IT";
    x_.open("IdentificativiFiscali");
    // An Italian counterpart without a VAT number is identified by its CodiceFiscale. Any other
    // counterpart gets IdFiscaleIVA.
    if (!trimmed(p.vatNumber).empty() || !italy)
      fiscalId(x_, p);
    else
      x_.leaf("CodiceFiscale", trimmed(p.fiscalCode));
    x_.close("IdentificativiFiscali");
    x_.open("AltriDatiIdentificativi");
    x_.leaf("Denominazione", dfText(joined(p.name, p.nameMore), 80));
    address(x_, p.address, italy);
    // The fiscal representative is looked up only on the purchase side, for parties whose SCONTO
    // is "R".
    if (side_ == 'F' && trimmed(p.sconto) == "R") representative(p);
    x_.close("AltriDatiIdentificativi");
  }

  void closeCounterpart() {
    // The open invoice is closed first so the elements nest.
    closeInvoice();
    if (counterpartOpen_) x_.close(counterpartName());
    counterpartOpen_ = false;
  }

  void closeInvoice() {
    if (invoiceOpen_) x_.close(invoiceName());
    invoiceOpen_ = false;
  }

  void representative(const DfParty& p) {
    const std::optional<DfParty> rep = src_.representative ? src_.representative(p.code) : std::nullopt;
    // A missing representative only adds a note. The block is left out and the build continues.
    if (!rep) {
      result.notes.push_back("Non trovati i dati del rappresentante fiscale\ndel cedente/prestatore " + p.kind + " " +
                             trimmed(p.code));
      return;
    }
    x_.open("RappresentanteFiscale");
    fiscalId(x_, *rep);
    const std::string kind = trimmed(rep->person);
    if (kind == "G" || kind == "A" || kind == "E") {
      x_.leaf("Denominazione", dfText(joined(rep->name, rep->nameMore), 80));
    } else {
      // The first word of the name becomes Cognome and the second becomes Nome. Later words are
      // dropped.
      std::istringstream words(rep->name);
      std::string surname, name;
      words >> surname >> name;
      x_.leaf("Nome", dfText(name, 60));
      x_.leaf("Cognome", dfText(surname, 60));
    }
    x_.close("RappresentanteFiscale");
  }

  void startInvoice(const DftRow& r, const DfParty& p) {
    invoiceKey_ = r.type + r.number;
    ++invoices_;
    summaries_ = 0;
    invoiceOpen_ = true;
    x_.open(invoiceName());
    x_.open("DatiGenerali");
    std::string type;
    // A purchase of class 'A' on an "E" code, or from a represented party, is TD11 when the
    // account starts with "62", else TD10. Any other document is TD04 when its taxable amount is
    // negative, else TD01.
    if (r.cls == 'A' && (has(r.code, 'E') || trimmed(p.sconto) == "R"))
      type = r.account.rfind("62", 0) == 0 ? "TD11" : "TD10";
    else
      type = r.taxable < Cents() ? "TD04" : "TD01";
    x_.leaf("TipoDocumento", type);
    // Sales use the registration date. Purchases use the document date when it is set.
    x_.leaf("Data", iso(side_ == 'C' ? r.date : (r.documentDate.empty() ? r.date : r.documentDate)));
    x_.leaf("Numero", amend_ && side_ == 'F' ? "0" : trimmed(r.type + r.number));
    if (side_ == 'F') x_.leaf("DataRegistrazione", iso(r.date));
    x_.close("DatiGenerali");
  }

  bool summary(const DftRow& r, const DfParty& p) {
    // On "M" codes the tax is included. Taxable 100.00 and tax 22.00 on "22 " write 100.00, 22.00
    // and rate 22.00; on an "M" code they write 122.00, 0.00 and 0.00.
    const bool included = has(r.code, 'M');
    const size_t before = x_.size();
    x_.open("DatiRiepilogo");
    x_.leaf("ImponibileImporto", (included ? r.taxable + r.tax : r.taxable).plain());
    x_.open("DatiIVA");
    x_.leaf("Imposta", included ? "0.00" : r.tax.plain());
    const int rate = codeValue(r.code);
    // Only rates 1 to 49 are written as a rate. A code value of 0 or of 50 and above gives "0.00".
    x_.leaf("Aliquota", rate > 0 && rate < 50 && !included ? std::to_string(rate) + ".00" : "0.00");
    x_.close("DatiIVA");
    if (r.tax == Cents()) {
      // Zero tax needs a nature, looked up from the first 4 characters of the party's regime. A
      // missing or empty nature fails the build.
      const std::optional<std::string> n = src_.nature ? src_.nature(p.regime.substr(0, 4), r.code) : std::nullopt;
      if (!n || n->empty()) {
        result.failed = true;
        result.message = "Non \xE8 stata codificata la natura del codice IVA " + trimmed(r.code) +
                         "\nIl file dei dati fatture non \xE8 generato.";
        return false;
      }
      x_.leaf("Natura", DatiFattura::natureClass(*n));
    }
    // "Deducibile" is left out on "I" codes and in rectifications.
    if (side_ == 'F' && !has(r.code, 'I') && !amend_) x_.leaf("Deducibile", "SI");
    // "S" is tested before "Y", so a code with both gives "D".
    x_.leaf("EsigibilitaIVA", has(r.code, 'S') ? "D" : has(r.code, 'Y') ? "S" : "I");
    x_.close("DatiRiepilogo");
    // The size is estimated as before: each summary, 200 bytes more for an invoice's first.
    size_ += x_.size() - before + (summaries_++ == 0 ? 200 : 0);
    return true;
  }

  void closeFile() {
    // Closing the counterpart also closes its invoice. The Rettifica block goes after the last
    // counterpart, inside the body.
    closeCounterpart();
    if (amend_) {
      x_.open("Rettifica");
      x_.leaf("IdFile", trimmed(amend_->idFile));
      x_.leaf("Posizione", std::to_string(amend_->position));
      x_.close("Rettifica");
    }
    x_.close(body());
    x_.close("ns2:DatiFattura");
    DfFile f;
    f.side = side_;
    f.progressive = progressive_;
    f.key = key_;
    f.name = "IT" + company_.declarant + "_DF_" + key_;
    f.xml = x_.take();
    f.keep = keep_;
    result.files.push_back(std::move(f));
    open_ = false;
  }

  const DfCompany& company_;
  int year_;
  char period_;
  const DfSources& src_;
  const DfAmend* amend_;
  XmlText x_;  // the open file's text
  bool open_ = false, keep_ = true, counterpartOpen_ = false, invoiceOpen_ = false;
  char side_ = ' ';
  int progressive_ = 0;
  size_t parties_ = 0, invoices_ = 0, summaries_ = 0, size_ = 0;
  std::string key_, partyKey_, xKey_, invoiceKey_;
  std::string xPartyKey_;  // the row's side and sub-account, for codes with "X"
  std::map<std::string, std::optional<DfParty>> partiesByKey_;
  // Points into a node of partiesByKey_.
  const std::pair<const std::string, std::optional<DfParty>>* lastParty_ = nullptr;  // the last one found
  std::map<std::string, bool> leftOutCodes_;
};

}  // namespace

// Sales files are sent as stored.
std::string DfFile::sent() const { return side == 'F' ? DatiFattura::withoutNumbers(xml) : xml; }

namespace {

// The company's identities as the files carry them: its VAT number, and
// its fiscal code and the declarant's identifier when present, each valid.
std::string companyProblem(const DfCompany& c) {
  const std::string vat = trimmed(c.vatNumber), fiscal = trimmed(c.fiscalCode), declarant = trimmed(c.declarant);
  // An empty value reads "mancante". Otherwise the value is quoted after the "invalid" wording,
  // which the VAT number overrides with its feminine form.
  const auto named = [](const char* what, const std::string& value, const char* invalid = " non valido: \"") {
    return std::string(what) + (value.empty() ? " mancante" : invalid + value + "\"") + " (Anagrafica azienda)";
  };
  // The VAT number is always checked. The fiscal code and the declarant are checked only when
  // present.
  if (!util::isValidVatNumber(vat)) return named("Partita IVA dell'azienda", vat, " non valida: \"");
  if (!fiscal.empty() && !util::isValidTaxCode(fiscal)) return named("Codice fiscale dell'azienda", fiscal);
  if (!declarant.empty() && !util::isValidTaxCode(declarant)) return named("Codice fiscale del dichiarante", declarant);
  return {};
}

// Every row through the builder; no file at all when one row stops it.
DfResult built(Builder& b, const std::vector<DftRow>& rows) {
  // An incomplete company gives a failed result with no files.
  if (!b.companyComplete()) return std::move(b.result);
  for (const DftRow& r : rows)
    if (!b.row(r)) {
      // A row that stops the build discards even the files already closed. Notes and left-out
      // documents stay in the result.
      b.result.files.clear();
      return std::move(b.result);
    }
  b.finish();
  return std::move(b.result);
}

}  // namespace

DfResult DatiFattura::build(const std::vector<DftRow>& rows, const DfCompany& company, int year, char period,
                            const DfSources& sources) {
  if (std::string why = companyProblem(company); !why.empty()) {
    DfResult refused;
    // Only the Outcome base is set, so the refused result has no files.
    static_cast<common::Outcome&>(refused) = common::Outcome::refused("File dei dati fatture non generato:\n" + why);
    return refused;
  }
  Builder b(company, year, period, sources);
  return built(b, rows);
}

DfResult DatiFattura::rectify(const std::vector<DftRow>& rows, const DfCompany& company, int year, char period,
                              const DfSources& sources, const DfAmend& amend) {
  if (std::string why = companyProblem(company); !why.empty()) {
    DfResult refused;
    static_cast<common::Outcome&>(refused) = common::Outcome::refused("File dei dati fatture non generato:\n" + why);
    return refused;
  }
  Builder b(company, year, period, sources, &amend);
  return built(b, rows);
}

std::string DatiFattura::withoutNumbers(const std::string& xml) {
  xml::Document doc;
  // Text that does not parse is returned unchanged.
  if (!xml::parseUtf8(doc, xml.c_str(), xml::kKeepDeclaration)) return xml;
  for (xml::XPathNode n : doc.select_nodes("//Numero")) n.node().text().set("0");
  std::ostringstream out;
  // The declaration is kept on parsing but left out on saving, so the output has no XML prologue.
  doc.save(out, "", xml::kRaw | xml::kNoDeclaration, xml::kUtf8);
  return out.str();
}

std::optional<char> DatiFattura::periodChar(char kind, int number) {
  // Months 1 to 12 give '1' to 'C'. Quarters 1 to 4 give '3' to '6'. Semesters 1 and 2 give '1'
  // and '2'.
  if (kind == 'M' && number >= 1 && number <= 12) return hexDigit(number);
  if (kind == 'T' && number >= 1 && number <= 4) return static_cast<char>('0' + number + 2);
  if (kind == 'S' && number >= 1 && number <= 2) return static_cast<char>('0' + number);
  return std::nullopt;
}

std::pair<int, int> DatiFattura::months(char kind, int number) {
  // Quarter 2 gives {4, 6}. Semester 2 gives {7, 12}. Other kinds return the number twice, with no
  // range check.
  if (kind == 'T') return {number * 3 - 2, number * 3};
  if (kind == 'S') return {number * 6 - 5, number * 6};
  return {number, number};
}

char DatiFattura::hexDigit(int progressive) {
  // A progressive outside 0 to 15 gives '0'.
  return "0123456789ABCDEF"[progressive < 0 || progressive > 15 ? 0 : progressive];
}

std::string DatiFattura::natureClass(const std::string& nature) {
  const std::string t = trimmed(nature);
  // "N2.2" gives "N2". " N3 " trims to "N3" and is kept. Values not starting with 'N' are only
  // trimmed.
  return t.size() > 2 && t[0] == 'N' ? t.substr(0, 2) : t;
}

}  // namespace kob::vatcomm
