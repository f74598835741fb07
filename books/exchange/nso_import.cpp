// NSO purchase orders on the sales invoice and the order register.
#include "books/exchange/nso_import.h"

#include <cctype>
#include <optional>
#include <vector>

#include "books/common/code_record.h"
#include "books/common/customer_payment.h"
#include "books/common/outcome_box.h"
#include "books/einvoice/file_names.h"
#include "books/einvoice/nso_order.h"
#include "books/einvoice/stored_memo.h"
#include "books/einvoice/work_folders.h"
#include "books/einvoice/xml_document.h"
#include "books/exchange/document_view.h"
#include "books/exchange/exchange_names.h"
#include "books/journal/form_fields.h"
#include "books/masterdata/party_municipality.h"
#include "books/masterdata/party_save.h"
#include "platform/core/number.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "platform/files/bounded_read.h"
#include "platform/lang/variables.h"
#include "vorlan/data/document_writer.h"
#include "vorlan/data/table_open.h"
#include "vorlan/data/table_visit.h"
#include "vorlan/forms/file_chooser.h"
#include "vorlan/forms/message/msgbox.h"

namespace kob::exchange {
namespace {

// Path prefixes for the buyer party and for the accounting party of the order; texts are read by
// appending a relative path to one of them.
constexpr const char* kBuyer = "cac:BuyerCustomerParty/cac:Party/";
constexpr const char* kAccounting = "cac:AccountingCustomerParty/cac:Party/";

// A failed load is built by overwriting only its Outcome base, so the document, customer and total
// keep their defaults.
NsoLoad refusedLoad(const std::string& why) {
  NsoLoad l;
  static_cast<common::Outcome&>(l) = common::Outcome::refused(why, common::kWarningTitle);
  return l;
}

std::string withoutIt(std::string s) {
  s = trimmed(s);
  // The text is trimmed and a leading "IT" is dropped in any case. For example, " it01234567890"
  // becomes "01234567890".
  return upperAscii(s.substr(0, 2)) == "IT" ? s.substr(2) : s;
}

bool seekIn(dbf::WorkArea& a, int order, const std::string& key) {
  a.setOrder(order);
  // The seek is treated as a hit only when found() confirms an exact match on the key.
  return a.seek(Value::text(key), false, false) && a.found();
}

std::optional<std::string> customerOf(Runtime& rt, const std::string& id) {
  data::TableVisit ana(rt, "ana");
  if (!ana || id.empty()) return std::nullopt;
  // An identifier of up to 11 characters is tried on index 3 with "C" plus the identifier padded
  // to 11. If that fails and the identifier fits 16, it is tried on index 4 padded to 16. No
  // match, or an empty identifier, gives nothing.
  if (id.size() <= 11 && seekIn(*ana, 3, "C" + padRight(id, 11))) return ana->text("CODICE");
  if (id.size() <= 16 && seekIn(*ana, 4, "C" + padRight(id, 16))) return ana->text("CODICE");
  return std::nullopt;
}

std::string nextCustomerCode(Runtime& rt) {
  data::TableVisit ana(rt, "ana");
  if (!ana) return "";
  ana->setOrder(1);
  long long highest = 0;
  // The highest number is taken from the code of the record the seek on "C" reaches, and only when
  // that code is all digits.
  if (ana->seek(Value::text("C"), true, true) && ana->text("TIPO") == "C") {
    const std::string code = trimmed(ana->text("CODICE"));
    if (!code.empty() && digitsOnly(code)) highest = std::stoll(code);
  }
  // The next code is that number plus one, zero-padded to 6, so "000041" gives "000042".
  if (highest < 999999) return zeroPadded(highest + 1, 6);
  // Once the numbers reach 999999, the first free code from 000001 upwards is used instead. When
  // every code is taken the result is "", which load reports as exhausted.
  for (long long n = 1; n <= 999999; ++n)
    if (!seekIn(*ana, 1, "C" + zeroPadded(n, 6))) return zeroPadded(n, 6);
  return "";
}

// A text of the order as a field may hold it: control characters (escape,
// NUL, line ends ...) become blanks, runs of blanks one.
std::string fieldText(const std::string& text) {
  std::string out;
  for (char c : text) {
    const unsigned char u = static_cast<unsigned char>(c);
    const char kept = u < 0x20 || u == 0x7F ? ' ' : c;
    // Control characters become blanks and repeated blanks collapse into one. For example, "ACME\n
    // SRL\t" becomes "ACME SRL" after the final trim.
    if (kept == ' ' && (out.empty() || out.back() == ' ')) continue;
    out.push_back(kept);
  }
  return trimmed(out);
}

// Whether the file or a text or attribute of its document holds a control
// character other than tab and line ends, as a byte or as a character
// reference (which the XML standard does not allow and the order's viewer
// refuses; a NUL would cut the text short).
bool controlReference(std::string_view bytes) {
  // A raw NUL byte is enough to reject the file.
  if (bytes.find('\0') != std::string_view::npos) return true;
  // Each "&#" reference is read as decimal, or as hex after x or X, with at most 12 digits. For
  // example, "&#x1B;" gives 27 and is rejected, while "&#9;" (tab) and "&#13;" are accepted.
  for (size_t at = bytes.find("&#"); at != std::string_view::npos; at = bytes.find("&#", at + 2)) {
    const bool hex = at + 2 < bytes.size() && (bytes[at + 2] == 'x' || bytes[at + 2] == 'X');
    unsigned long value = 0;
    size_t i = at + (hex ? 3 : 2), digits = 0;
    for (; i < bytes.size() && digits < 12; ++i, ++digits) {
      const char c = bytes[i];
      const int d = c >= '0' && c <= '9' ? c - '0' : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : hex && c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
      if (d < 0) break;
      value = value * (hex ? 16 : 10) + static_cast<unsigned long>(d);
    }
    // A reference counts only when it has at least one digit and is closed by ';'. Unclosed or
    // digitless references are ignored here.
    if (digits > 0 && i < bytes.size() && bytes[i] == ';' &&
        ((value < 0x20 && value != 9 && value != 10 && value != 13) || value == 0x7F))
      return true;
  }
  return false;
}

bool holdsControlCharacters(std::string_view bytes, xml::Node root) {
  if (controlReference(bytes)) return true;
  auto bad = [](const char* text) {
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c; ++c)
      if ((*c < 0x20 && *c != '\t' && *c != '\n' && *c != '\r') || *c == 0x7F) return true;
    return false;
  };
  // After the byte scan, every node's value and every attribute of the parsed tree are checked. An
  // explicit stack is used instead of recursion, so deep documents cannot overflow the call stack.
  std::vector<xml::Node> stack = {root};
  while (!stack.empty()) {
    const xml::Node n = stack.back();
    stack.pop_back();
    if (bad(n.value())) return true;
    for (xml::Attribute a = n.first_attribute(); a; a = a.next_attribute())
      if (bad(a.value())) return true;
    for (xml::Node c = n.first_child(); c; c = c.next_sibling()) stack.push_back(c);
  }
  return false;
}

// A buyer's identifier: letters and digits only, at most 16.
bool plainIdentifier(const std::string& id) {
  // An identifier must be non-empty and at most 16 characters long, because the longest customer
  // key in customerOf is 16.
  if (id.empty() || id.size() > 16) return false;
  for (char c : id)
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  return true;
}

// The order's total: a plain decimal ("1220.00"), not negative, that fits the
// invoice's total; nothing when it is none of these. An order without a
// total gives zero.
std::optional<Cents> orderTotal(const std::string& text) {
  // A missing total gives zero cents and is accepted.
  if (text.empty()) return Cents();
  const size_t dot = text.find('.');
  const std::string whole = text.substr(0, dot), part = dot == std::string::npos ? "" : text.substr(dot + 1);
  // The whole part must be 1 to 9 digits and, when a dot is present, the fraction 1 to 4 digits.
  // "1220.00" passes, while "-5", "1e3", ".50" and "1.2.3" are all refused.
  if (whole.empty() || whole.size() > 9 || !digitsOnly(whole)) return std::nullopt;
  if (dot != std::string::npos && (part.empty() || part.size() > 4 || !digitsOnly(part))) return std::nullopt;
  return Cents::of(parseNumber(text));
}

masterdata::PartyData customerData(Runtime& rt, const einvoice::NsoOrder& o, const std::string& id) {
  masterdata::PartyData p;
  p.kind = "C";
  p.fiscalCode = upperAscii(id);
  // The recipient code comes from the accounting party's endpoint and is cut to 7 characters.
  p.recipientCode = upperAscii(fieldText(o.text(std::string(kAccounting) + "cbc:EndpointID"))).substr(0, 7);
  const std::string name = upperAscii(fieldText(o.text(std::string(kAccounting) + "cac:PartyName/cbc:Name")));
  p.name = name.substr(0, 40);
  // A long name is split over two fields of 40 characters. For example, a 50-character name gives
  // its first 40 characters and then the trimmed remaining 10.
  p.secondLine = name.size() > 40 ? trimmed(name.substr(40)).substr(0, 40) : "";
  // The person kind is "A" when the recipient code has 6 characters, otherwise "E" for an
  // 11-character identifier, otherwise "G".
  p.person = p.recipientCode.size() == 6 ? "A" : id.size() == 11 ? "E" : "G";
  const std::string address = std::string(kAccounting) + "cac:PostalAddress/";
  auto at = [&](const std::string& path) { return fieldText(o.text(address + path)); };
  p.address = upperAscii(at("cbc:StreetName")).substr(0, 30);
  p.town = upperAscii(at("cbc:CityName")).substr(0, 36);
  p.postcode = at("cbc:PostalZone").substr(0, 5);
  p.province = upperAscii(at("cbc:CountrySubentity")).substr(0, 2);
  p.country = upperAscii(at("cac:Country/cbc:IdentificationCode")).substr(0, 2);
  // A missing country defaults to "IT". Only Italian parties get a municipality code, looked up
  // from the town and postcode.
  if (p.country.empty()) p.country = "IT";
  if (p.country == "IT")
    if (std::optional<masterdata::Municipality> m = masterdata::municipalityOfPlace(rt, p.town, p.postcode))
      p.municipality = m->code;
  return p;
}

// The order register open for a moment: opened when it was not (and closed
// again), the selected work area put back at the end.
class BoeUse {
 public:
  // The selected area is recorded before opening, because getArea may change the selection.
  explicit BoeUse(Runtime& rt) : rt_(rt), selected_(rt.service<dbf::WorkAreas>().currentNumber()) {
    wasOpen_ = data::openArea(rt, "boe") != nullptr;
    ok_ = wasOpen_ || data::getArea(rt, "boe", false, false);
  }
  // The register is closed only if this object opened it, and then the original selection is
  // restored in every case.
  ~BoeUse() {
    dbf::WorkAreas& areas = rt_.service<dbf::WorkAreas>();
    if (!wasOpen_ && ok_)
      if (dbf::WorkArea* boe = data::openArea(rt_, "boe")) (void)areas.close(boe->number());
    (void)areas.select(selected_);
  }
  // Copying is disabled so the register is closed at most once.
  BoeUse(const BoeUse&) = delete;
  BoeUse& operator=(const BoeUse&) = delete;
  bool ok() const { return ok_; }

 private:
  Runtime& rt_;
  int selected_;
  bool wasOpen_ = false, ok_ = false;
};

std::string orderFolder(Runtime& rt, const char* sub, std::string& problem) {
  return einvoice::WorkFolders(rt).ensure(sub, problem);
}

void setField(Runtime& rt, const char* variable, const char* source, const Value& v) {
  // Both the memory variable and the form field are set, so that the screen and the saved value
  // agree.
  rt.service<Variables>().assign(variable, v);
  journal::replaceTyped(rt, source, v);
}

void importOrder(Runtime& rt) {
  std::string problem;
  // Both the waiting folder and its "acquisiti" subfolder must exist before a file can be chosen.
  const std::string waiting = orderFolder(rt, "ordini/", problem);
  if (waiting.empty() || orderFolder(rt, "ordini/acquisiti/", problem).empty()) {
    forms::msgStop(rt, problem, "ERRORE");
    return;
  }
  const std::optional<std::string> path = forms::chooseFile(rt, {"Seleziona ordine", waiting, "xml"});
  if (!path) return;
  // The base name is taken after the last '/'. When there is no '/', npos + 1 wraps to 0 and the
  // whole path is used.
  const std::string name = einvoice::FileNames::baseName(path->substr(path->find_last_of('/') + 1));
  // An order file already linked to a document is refused, and the message names that document so
  // it can be deleted first.
  if (const std::optional<std::string> doc = NsoImport::linkedTo(rt, name)) {
    forms::msgStop(rt, "Il file \xE8 stato gi\xE0 associato al documento\xA7\xA7" + *doc +
                           "\xA7\xA7" "Eliminare questo documento\xA7per reimportare l'ordine", "ATTENZIONE");
    return;
  }
  const std::string company = trimmed(common::codeRecordField(rt, "A002", "DESCR").value_or(""));
  NsoLoad l = NsoImport::load(rt, *path, company);
  // The import continues only when tell returns true for the outcome; a failed load, including one
  // that could not create a customer, stops here.
  if (!common::tell(rt, l)) return;
  (void)DocumentView(rt).order(DocumentView::rawText(*l.doc));
  rt.service<Variables>().assign("ONSO", Value::object(l.doc));
  rt.service<Variables>().assign("CFELXML", Value::text(*path));
  rt.service<Variables>().assign("CONTIP", Value::text("C"));
  // The customer code is padded to 6 characters, and the total is set as a number of width 12 with
  // 2 decimals.
  setField(rt, "MCODICE", "mCodice", Value::text(padRight(l.customer, 6)));
  setField(rt, "MTOTFT", "mTotFt", Value::number(l.total.amount(), 12, 2));
}

Value fnImportNso(Runtime& rt, Args&) {
  importOrder(rt);
  return Value::logical(false);
}

// A missing or non-text argument gives "".
std::string argText(Args& a, int i) { return a.size() > i && a[i].isText() ? a[i].textCopy() : ""; }

Value fnNsoLink(Runtime& rt, Args& a) {
  std::string path = trimmed(argText(a, 3));
  // When the fourth argument is blank, the path is taken from MPDF; if that is blank too, nothing
  // is linked.
  if (path.empty()) path = trimmed(rt.service<Variables>().text("MPDF"));
  if (path.empty()) return Value::logical(false);
  // The type is padded to 2 characters. The question about replacing an existing link is asked
  // with a No/Yes box.
  const common::Outcome out = NsoImport::link(rt, argText(a, 0), padRight(argText(a, 1), 2), argText(a, 2), path,
                                              [&](const std::string& q) { return forms::msgNoYes(rt, q, "ATTENZIONE"); });
  return Value::logical(common::tell(rt, out));
}

Value fnAggCodPag(Runtime& rt, Args&) {
  const Value current = journal::typedValue(rt, "mCodPag");
  // A non-blank payment code is left as it is. Otherwise the code is filled from the party's
  // default for the kind in CONTIP, with 'C' used when CONTIP is empty. The function always
  // returns true.
  if (current.isText() && !trimmed(current.textCopy()).empty()) return Value::logical(true);
  const std::string kind = rt.service<Variables>().text("CONTIP");
  const Value code = journal::typedValue(rt, "mCodice");
  const std::string party = code.isText() ? code.textCopy() : std::string();
  journal::replaceTyped(rt, "mCodPag", Value::text(common::customerPaymentCode(rt, party, kind.empty() ? 'C' : kind[0])));
  return Value::logical(true);
}

}  // namespace

std::optional<std::string> NsoImport::linkedTo(Runtime& rt, const std::string& fileName) {
  // BoeUse opens the order register for this lookup and closes it again afterwards if it was not
  // already open.
  BoeUse use(rt);
  if (!use.ok()) return std::nullopt;
  data::TableVisit boe(rt, "boe");
  // The file's base name is looked up on index 3, padded to 50. The result is "CAUS NDOC" of the
  // record that holds it.
  if (boe && seekIn(*boe, 3, padRight(fileName, 50))) return boe->text("CAUS") + " " + boe->text("NDOC");
  return std::nullopt;
}

NsoRead NsoImport::read(const std::string& bytes, const std::string& companyVat, const std::string& path) {
  std::string problem;
  const char* unreadable = "Il file ordine \xE8 illegibile\no il suo formato non \xE8 corretto.\nRiacquisire il documento corretto.";
  NsoRead r;
  auto refused = [&r](const std::string& why) {
    static_cast<common::Outcome&>(r) = common::Outcome::refused(why, common::kWarningTitle);
    // A refused read also drops its document, so a failure never carries a parsed tree.
    r.doc = Ref<einvoice::XmlDocument>();
    return r;
  };
  // Without the (case-insensitive) standardbusinessdocument marker, the bytes are refused before
  // any parsing is attempted.
  if (bytes.empty() || lowerAscii(bytes).find("standardbusinessdocument") == std::string::npos) return refused(unreadable);
  r.doc = makeRef<einvoice::XmlDocument>();
  // Parsing is not enough on its own: control characters in the bytes, texts or attributes also
  // make the file unreadable.
  if (!r.doc->parse(bytes, problem) || holdsControlCharacters(bytes, r.doc->node())) return refused(unreadable);
  const einvoice::NsoOrder o(*r.doc);
  // The supplier is compared only when a company VAT number is given. The order's endpoint is
  // compared without its "IT" prefix.
  if (!trimmed(companyVat).empty() &&
      withoutIt(o.text("cac:SellerSupplierParty/cac:Party/cbc:EndpointID")) != trimmed(companyVat))
    return refused("Il fornitore dell'ordine relativo al file\n" + path + "\nnon coincide con la ditta corrente");
  // The buyer's identifier also loses its "IT" prefix, and it must then pass plainIdentifier
  // before it is used as a lookup key.
  r.buyerId = withoutIt(o.text(std::string(kBuyer) + "cac:PartyTaxScheme/cbc:CompanyID"));
  if (!plainIdentifier(r.buyerId)) return refused("Errore nel formato del documento\n\nImpossibile acquisire l'ordine");
  const std::string total = o.text("cac:AnticipatedMonetaryTotal/cbc:TaxInclusiveAmount");
  const std::optional<Cents> amount = orderTotal(total);
  // In the message, a refused total is shown cleaned of control characters and cut to 40
  // characters.
  if (!amount)
    return refused("Importo totale dell'ordine non valido: " + fieldText(total).substr(0, 40) +
                   "\n\nImpossibile acquisire l'ordine");
  r.total = *amount;
  return r;
}

NsoLoad NsoImport::load(Runtime& rt, const std::string& path, const std::string& companyVat) {
  std::string problem;
  // An unreadable file gives "", which read refuses as unreadable.
  const std::optional<std::string> bytes = einvoice::XmlDocument::readFile(rt, path, problem);
  // Everything is checked before anything is written.
  const NsoRead r = NsoImport::read(bytes.value_or(""), companyVat, path);
  if (!r.ok()) return refusedLoad(r.message);
  NsoLoad l;
  l.doc = r.doc;
  l.total = r.total;
  const std::string& id = r.buyerId;
  const einvoice::NsoOrder o(*l.doc);
  // A known customer is reused. Otherwise a new one is built from the order and saved under the
  // next free code, and created records that it is new.
  if (std::optional<std::string> found = customerOf(rt, id)) {
    l.customer = *found;
  } else {
    masterdata::PartyData p = customerData(rt, o, id);
    p.code = nextCustomerCode(rt);
    // When no code is left, the load is refused before anything is saved.
    if (p.code.empty())
      return refusedLoad("Esauriti i codici cliente disponibili in archivio.\nImpossibile acquisire la fattura relativa "
                         "al file\n" + path);
    const common::Outcome saved = masterdata::PartySave::save(rt, p);
    // A failed save returns its own message, and no customer code is set.
    if (!saved.ok()) return refusedLoad(saved.message);
    l.customer = p.code;
    l.created = true;
  }
  return l;
}

common::Outcome NsoImport::link(Runtime& rt, const std::string& kind, const std::string& type, const std::string& number,
                                const std::string& path, const common::Confirm& replace) {
  std::string problem;
  // The "acquisiti" folder is ensured first, because the file is moved there after the record is
  // written.
  const std::string done = orderFolder(rt, "ordini/acquisiti/", problem);
  if (done.empty()) return common::Outcome::refused(problem);
  // The register use is held in an optional so it can be released before the file is renamed.
  std::optional<BoeUse> use(std::in_place, rt);
  if (!use->ok()) return common::Outcome::refused("Archivio degli ordini non disponibile.");
  const std::string name = einvoice::FileNames::baseName(path.substr(path.find_last_of('/') + 1));
  common::Outcome out = common::Outcome::done();
  {
    data::TableVisit boe(rt, "boe");
    // The record is found on index 2 by kind + type + number. Record 0 means none exists yet and a
    // new record is appended.
    uint32_t record = seekIn(*boe, 2, kind + type + number) ? boe->recno() : 0;
    // With an existing record, writing needs both a replace callback and a yes from it. Declining
    // leaves the outcome "done", so the file is still moved.
    bool write = record == 0;
    if (record != 0)
      write = replace && replace("Esiste gi\xE0 il file\xA7" + trimmed(boe->text("NOMEFILE")) +
                                 "\xA7" "associato al record corrente.\xA7\xA7" "Confermi la sostituzione con il file " +
                                 path + "?\xA7");
    if (write) {
      // The file is read with a size limit. A read that fails returns its reason and nothing is
      // written.
      const files::BoundedRead read =
          files::readBounded(rt.service<files::FileSystem>(), path, einvoice::XmlDocument::kMaxFileBytes);
      const std::optional<std::string>& bytes = read.bytes;
      if (!bytes) {
        out = common::Outcome::refused(read.reason);
      } else {
        data::FieldValues v = {{"TIPO", Value::text(kind)},      {"CAUS", Value::text(type)},
                               {"NDOC", Value::text(number)},    {"NOMEFILE", Value::text(name.substr(0, 50))},
                               {"FILEXML", Value::text(einvoice::StoredMemo::compress(*bytes))}};
        data::Document doc;
        if (record) doc.replace("boe", record, v);
        else doc.append("boe", v);
        data::WriterOptions options;
        options.askOnLock = false;
        out = common::Outcome::of(data::DocumentWriter(rt, options).write(doc));
      }
    }
  }
  // The register is released (and closed if it was opened here) before the file is moved.
  use.reset();
  if (!out.ok()) return out;
  std::error_code ec;
  // The file is moved into "acquisiti" under its base name. A failed move is reported even though
  // the record has already been written.
  if (!rt.service<files::FileSystem>().rename(path, done + name, ec))
    return common::Outcome::refused("Impossibile spostare il file " + name + "\nnella cartella " + done + "\n" +
                                    files::italianMessage(ec));
  return out;
}

void registerNsoImport(Runtime& rt) {
  rt.functions().add("IMPORTNSO", fnImportNso);
  rt.functions().add(names::kNsoLink, fnNsoLink);
  rt.functions().add("AGGCODPAG", fnAggCodPag);
}

}  // namespace kob::exchange
