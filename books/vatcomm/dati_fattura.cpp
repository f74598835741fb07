// The invoice-data communication built from the totalled VAT rows.
#include "books/vatcomm/dati_fattura.h"

#include <pugixml.hpp>

#include <map>
#include <sstream>
#include <string>
#include <utility>

#include "books/vatcomm/df_text.h"
#include "platform/core/text.h"

namespace kob::vatcomm {
namespace {

constexpr size_t kMaxCounterparts = 1000, kMaxInvoices = 1000, kMaxBytes = 4900000;
constexpr int kMaxFiles = 15;
const char* const kTooMany = "Superato il numero massimo di invii\n ammessi nel periodo!\n\nIl file non pu\xF2 essere generato";

bool has(const std::string& code, char c) { return code.find(c) != std::string::npos; }

void add(pugi::xml_node parent, const char* name, const std::string& text) {
  parent.append_child(name).text().set(text.c_str());
}

std::string iso(const Date& d) { return d.format("yyyy-mm-dd"); }

int codeValue(const std::string& code) {
  const std::string t = trimmed(code);
  int v = 0;
  for (char c : t) {
    if (c < '0' || c > '9') break;
    v = v * 10 + (c - '0');
  }
  return v;
}

// Counts the bytes a node would be written as, writing nothing.
struct ByteCounter : pugi::xml_writer {
  size_t bytes = 0;
  void write(const void*, size_t size) override { bytes += size; }
};

size_t serializedSize(const pugi::xml_node& n) {
  ByteCounter counter;
  n.print(counter, "", pugi::format_raw);
  return counter.bytes;
}

// Appends what pugixml writes to a string, without a stream in between.
struct StringWriter : pugi::xml_writer {
  std::string text;
  void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
};

void address(pugi::xml_node parent, const DfAddress& a, bool italy) {
  pugi::xml_node s = parent.append_child("Sede");
  add(s, "Indirizzo", dfText(a.street, 60));
  if (italy) {
    if (!trimmed(a.cap).empty()) add(s, "CAP", trimmed(a.cap));
    add(s, "Comune", dfText(a.town, 60));
    if (!trimmed(a.province).empty()) add(s, "Provincia", trimmed(a.province));
    add(s, "Nazione", "IT");
  } else {
    add(s, "CAP", "00000");
    add(s, "Comune", dfText(a.town, 60));
    add(s, "Nazione", trimmed(a.country));
  }
}

void fiscalId(pugi::xml_node parent, const DfParty& p) {
  const bool italy = trimmed(p.nation) == "IT";
  pugi::xml_node id = parent.append_child("IdFiscaleIVA");
  add(id, "IdPaese", italy ? "IT" : trimmed(p.countryCode));
  add(id, "IdCodice", trimmed(p.vatNumber.empty() || trimmed(p.vatNumber).empty() ? p.fiscalCode : p.vatNumber));
}

std::string joined(const std::string& a, const std::string& b) { return trimmed(trimmed(a) + " " + trimmed(b)); }

class Builder {
 public:
  Builder(const DfCompany& c, int year, char period, const DfSources& s, const DfAmend* amend = nullptr)
      : company_(c), year_(year), period_(period), src_(s), amend_(amend) {}

  bool row(const DftRow& r) {
    const char side = r.side();
    const bool xParty = has(r.code, 'X');
    const std::string partyKey = xParty ? std::string(1, side) + r.sconto : r.party;
    const std::optional<DfParty>& party = partyOf(partyKey);
    if (skipped(r, party)) return true;
    const bool newParty = !open_ || r.party != partyKey_ || (xParty && partyKey != xKey_);
    const bool newInvoice = newParty || r.type + r.number != invoiceKey_;
    if (!open_ || side != side_ || (newParty && parties_ >= kMaxCounterparts) ||
        (newInvoice && (invoices_ >= kMaxInvoices || size_ > kMaxBytes)))
      if (!startFile(side)) return false;
    if (newParty || !counterpart_) {
      if (!counterpartComplete(*party)) return false;
      startCounterpart(r, partyKey, *party);
    }
    if (newInvoice) startInvoice(r, *party);
    return summary(r, *party);
  }

  void finish() {
    if (open_) closeFile();
  }

  DfResult result;

 private:
  bool skipped(const DftRow& r, const std::optional<DfParty>& party) {
    if (!party) return true;
    if ((trimmed(party->nation) == "IT" && year_ > 2018) || trimmed(party->excluded) == "7") return true;
    if (r.side() == 'C' && has(r.code, 'R')) return true;
    if (r.cls == 'V' && has(r.code, 'E')) return true;
    if (r.sconto == "NNNNNN") return true;
    return leftOut(r.code);
  }

  // Each counterpart and VAT code is looked up once per build, not per row.
  const std::optional<DfParty>& partyOf(const std::string& key) {
    auto it = partiesByKey_.find(key);
    if (it == partiesByKey_.end()) it = partiesByKey_.emplace(key, src_.party(key)).first;
    return it->second;
  }

  bool leftOut(const std::string& code) {
    if (!src_.leftOut) return false;
    auto it = leftOutCodes_.find(code);
    if (it == leftOutCodes_.end()) it = leftOutCodes_.emplace(code, src_.leftOut(code)).first;
    return it->second;
  }

  bool startFile(char side) {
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
      result.failed = true;
      result.message = kTooMany;
      return false;
    }
    open_ = true;
    side_ = side;
    progressive_ = progressive;
    keep_ = keep;
    parties_ = 0;
    size_ = 0;
    counterpart_ = {};
    invoiceKey_.clear();
    doc_.reset();
    pugi::xml_node decl = doc_.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    decl.append_attribute("standalone") = "yes";
    root_ = doc_.append_child("ns2:DatiFattura");
    root_.append_attribute("versione") = "DAT20";
    root_.append_attribute("xmlns:ns2") = kDatiFatturaNamespace;
    key_ = std::to_string(year_ % 100 / 10) + std::to_string(year_ % 10) + period_ + side + DatiFattura::hexDigit(progressive);
    add(root_.append_child("DatiFatturaHeader"), "ProgressivoInvio", key_);
    body_ = root_.append_child(side == 'C' ? "DTE" : "DTR");
    companyBlock(body_.append_child(side == 'C' ? "CedentePrestatoreDTE" : "CessionarioCommittenteDTR"));
    return true;
  }

  void companyBlock(pugi::xml_node b) {
    pugi::xml_node ids = b.append_child("IdentificativiFiscali");
    if (!trimmed(company_.vatNumber).empty()) {
      pugi::xml_node id = ids.append_child("IdFiscaleIVA");
      add(id, "IdPaese", "IT");
      add(id, "IdCodice", trimmed(company_.vatNumber));
    }
    if (!trimmed(company_.fiscalCode).empty()) add(ids, "CodiceFiscale", trimmed(company_.fiscalCode));
    pugi::xml_node other = b.append_child("AltriDatiIdentificativi");
    if (company_.person) {
      add(other, "Nome", dfText(company_.name, 60));
      add(other, "Cognome", dfText(company_.nameMore, 60));
    } else {
      add(other, "Denominazione", dfText(joined(company_.name, company_.nameMore), 80));
    }
    address(other, company_.address, true);
  }

  // The data the schema requires of a party's block; "" when complete.
  static std::string missing(const DfAddress& a, bool italy) {
    std::string m;
    if (trimmed(a.street).empty()) m += " indirizzo";
    if (trimmed(a.town).empty()) m += " comune";
    if (italy && trimmed(a.cap).empty()) m += " CAP";
    return m;
  }

 public:
  bool companyComplete() {
    const std::string m = missing(company_.address, true);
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
    partyKey_ = r.party;
    xKey_ = partyKey;
    ++parties_;
    invoices_ = 0;
    invoiceKey_.clear();
    counterpart_ = body_.append_child(side_ == 'C' ? "CessionarioCommittenteDTE" : "CedentePrestatoreDTR");
    const bool italy = trimmed(p.nation) == "IT";
    pugi::xml_node ids = counterpart_.append_child("IdentificativiFiscali");
    if (!trimmed(p.vatNumber).empty() || !italy)
      fiscalId(ids, p);
    else
      add(ids, "CodiceFiscale", trimmed(p.fiscalCode));
    pugi::xml_node other = counterpart_.append_child("AltriDatiIdentificativi");
    add(other, "Denominazione", dfText(joined(p.name, p.nameMore), 80));
    address(other, p.address, italy);
    if (side_ == 'F' && trimmed(p.sconto) == "R") representative(other, p);
  }

  void representative(pugi::xml_node other, const DfParty& p) {
    const std::optional<DfParty> rep = src_.representative ? src_.representative(p.code) : std::nullopt;
    if (!rep) {
      result.notes.push_back("Non trovati i dati del rappresentante fiscale\ndel cedente/prestatore " + p.kind + " " +
                             trimmed(p.code));
      return;
    }
    pugi::xml_node r = other.append_child("RappresentanteFiscale");
    fiscalId(r, *rep);
    const std::string kind = trimmed(rep->person);
    if (kind == "G" || kind == "A" || kind == "E") {
      add(r, "Denominazione", dfText(joined(rep->name, rep->nameMore), 80));
    } else {
      std::istringstream words(rep->name);
      std::string surname, name;
      words >> surname >> name;
      add(r, "Nome", dfText(name, 60));
      add(r, "Cognome", dfText(surname, 60));
    }
  }

  void startInvoice(const DftRow& r, const DfParty& p) {
    invoiceKey_ = r.type + r.number;
    ++invoices_;
    invoice_ = counterpart_.append_child(side_ == 'C' ? "DatiFatturaBodyDTE" : "DatiFatturaBodyDTR");
    pugi::xml_node g = invoice_.append_child("DatiGenerali");
    std::string type;
    if (r.cls == 'A' && (has(r.code, 'E') || trimmed(p.sconto) == "R"))
      type = r.account.rfind("62", 0) == 0 ? "TD11" : "TD10";
    else
      type = r.taxable < Cents() ? "TD04" : "TD01";
    add(g, "TipoDocumento", type);
    add(g, "Data", iso(side_ == 'C' ? r.date : (r.documentDate.empty() ? r.date : r.documentDate)));
    add(g, "Numero", amend_ && side_ == 'F' ? "0" : trimmed(r.type + r.number));
    if (side_ == 'F') add(g, "DataRegistrazione", iso(r.date));
  }

  bool summary(const DftRow& r, const DfParty& p) {
    const bool included = has(r.code, 'M');
    pugi::xml_node s = invoice_.append_child("DatiRiepilogo");
    add(s, "ImponibileImporto", (included ? r.taxable + r.tax : r.taxable).plain());
    pugi::xml_node iva = s.append_child("DatiIVA");
    add(iva, "Imposta", included ? "0.00" : r.tax.plain());
    const int rate = codeValue(r.code);
    add(iva, "Aliquota", rate > 0 && rate < 50 && !included ? std::to_string(rate) + ".00" : "0.00");
    if (r.tax == Cents()) {
      const std::optional<std::string> n = src_.nature ? src_.nature(p.regime.substr(0, 4), r.code) : std::nullopt;
      if (!n || n->empty()) {
        result.failed = true;
        result.message = "Non \xE8 stata codificata la natura del codice IVA " + trimmed(r.code) +
                         "\nIl file dei dati fatture non \xE8 generato.";
        return false;
      }
      add(s, "Natura", DatiFattura::natureClass(*n));
    }
    if (side_ == 'F' && !has(r.code, 'I') && !amend_) add(s, "Deducibile", "SI");
    add(s, "EsigibilitaIVA", has(r.code, 'S') ? "D" : has(r.code, 'Y') ? "S" : "I");
    size_ += serializedSize(s) + (s.previous_sibling() == invoice_.first_child() ? 200 : 0);
    return true;
  }

  void closeFile() {
    if (amend_) {
      pugi::xml_node r = body_.append_child("Rettifica");
      add(r, "IdFile", trimmed(amend_->idFile));
      add(r, "Posizione", std::to_string(amend_->position));
    }
    StringWriter out;
    out.text.reserve(savedSize());
    doc_.save(out, "", kSaveFlags, pugi::encoding_utf8);
    DfFile f;
    f.side = side_;
    f.progressive = progressive_;
    f.key = key_;
    f.name = "IT" + company_.declarant + "_DF_" + key_;
    f.xml = std::move(out.text);
    f.keep = keep_;
    result.files.push_back(std::move(f));
    open_ = false;
  }

  static constexpr unsigned kSaveFlags = pugi::format_raw | pugi::format_no_declaration;

  // The file's length, counted first so that its text is allocated once.
  size_t savedSize() const {
    ByteCounter counter;
    doc_.save(counter, "", kSaveFlags, pugi::encoding_utf8);
    return counter.bytes;
  }

  const DfCompany& company_;
  int year_;
  char period_;
  const DfSources& src_;
  const DfAmend* amend_;
  pugi::xml_document doc_;
  pugi::xml_node root_, body_, counterpart_, invoice_;
  bool open_ = false, keep_ = true;
  char side_ = ' ';
  int progressive_ = 0;
  size_t parties_ = 0, invoices_ = 0, size_ = 0;
  std::string key_, partyKey_, xKey_, invoiceKey_;
  std::map<std::string, std::optional<DfParty>> partiesByKey_;
  std::map<std::string, bool> leftOutCodes_;
};

}  // namespace

std::string DfFile::sent() const { return side == 'F' ? DatiFattura::withoutNumbers(xml) : xml; }

namespace {

// Every row through the builder; no file at all when one row stops it.
DfResult built(Builder& b, const std::vector<DftRow>& rows) {
  if (!b.companyComplete()) return std::move(b.result);
  for (const DftRow& r : rows)
    if (!b.row(r)) {
      b.result.files.clear();
      return std::move(b.result);
    }
  b.finish();
  return std::move(b.result);
}

}  // namespace

DfResult DatiFattura::build(const std::vector<DftRow>& rows, const DfCompany& company, int year, char period,
                            const DfSources& sources) {
  Builder b(company, year, period, sources);
  return built(b, rows);
}

DfResult DatiFattura::rectify(const std::vector<DftRow>& rows, const DfCompany& company, int year, char period,
                              const DfSources& sources, const DfAmend& amend) {
  Builder b(company, year, period, sources, &amend);
  return built(b, rows);
}

std::string DatiFattura::withoutNumbers(const std::string& xml) {
  pugi::xml_document doc;
  if (!doc.load_string(xml.c_str(), pugi::parse_default | pugi::parse_declaration)) return xml;
  for (pugi::xpath_node n : doc.select_nodes("//Numero")) n.node().text().set("0");
  std::ostringstream out;
  doc.save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
  return out.str();
}

std::optional<char> DatiFattura::periodChar(char kind, int number) {
  if (kind == 'M' && number >= 1 && number <= 12) return hexDigit(number);
  if (kind == 'T' && number >= 1 && number <= 4) return static_cast<char>('0' + number + 2);
  if (kind == 'S' && number >= 1 && number <= 2) return static_cast<char>('0' + number);
  return std::nullopt;
}

std::pair<int, int> DatiFattura::months(char kind, int number) {
  if (kind == 'T') return {number * 3 - 2, number * 3};
  if (kind == 'S') return {number * 6 - 5, number * 6};
  return {number, number};
}

char DatiFattura::hexDigit(int progressive) {
  return "0123456789ABCDEF"[progressive < 0 || progressive > 15 ? 0 : progressive];
}

std::string DatiFattura::natureClass(const std::string& nature) {
  const std::string t = trimmed(nature);
  return t.size() > 2 && t[0] == 'N' ? t.substr(0, 2) : t;
}

}  // namespace kob::vatcomm
