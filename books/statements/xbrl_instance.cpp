// The XBRL instance of the financial statements.
#include "books/statements/xbrl_instance.h"

#include <libxml/xmlwriter.h>

#include <cctype>
#include <memory>
#include <string_view>

#include "platform/core/codepage.h"
#include "platform/core/text.h"

namespace kob::statements {
namespace {

constexpr const char* kInstanceNs = "http://www.xbrl.org/2003/instance";
constexpr const char* kLinkNs = "http://www.xbrl.org/2003/linkbase";
constexpr const char* kXlinkNs = "http://www.w3.org/1999/xlink";
constexpr const char* kIsoNs = "http://www.xbrl.org/2003/iso4217";
constexpr const char* kTaxonomyBase = "http://www.infocamere.it/itnn/fr/itcc/ci/";
constexpr const char* kIdentifierScheme = "http://www.infocamere.it";
constexpr const char* kLinkbaseArcrole = "http://www.w3.org/1999/xlink/properties/linkbase";

// Views the bytes of a std::string as libxml2's xmlChar text. The pointer is only valid while that
// string lives, so every caller passes it straight into a writer call.
const xmlChar* x(const std::string& s) { return reinterpret_cast<const xmlChar*>(s.c_str()); }

// XBRL period elements use yyyy-mm-dd, while context ids use the dd-mm-yyyy form from contextId.
std::string isoDate(const Date& d) { return d.format("yyyy-mm-dd"); }

// The text writer over a memory buffer, its calls by std::string.
class Writer {
 public:
  // Members are initialised in declaration order, so buf_ exists before the writer is built to
  // write into it. The 0 asks for no compression.
  Writer() : buf_(xmlBufferCreate()), w_(xmlNewTextWriterMemory(buf_, 0)) {}
  // finish() frees the writer and sets w_ to null, so the writer is freed here only when finish
  // was never called. The buffer is freed either way.
  ~Writer() {
    if (w_) xmlFreeTextWriter(w_);
    xmlBufferFree(buf_);
  }
  // A copy would free the same writer and buffer a second time.
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  void start(const std::string& name) { xmlTextWriterStartElement(w_, x(name)); }
  void end() { xmlTextWriterEndElement(w_); }
  void attr(const std::string& name, const std::string& value) { xmlTextWriterWriteAttribute(w_, x(name), x(value)); }
  void text(const std::string& utf8) { xmlTextWriterWriteString(w_, x(utf8)); }
  void element(const std::string& name, const std::string& utf8) {
    start(name);
    text(utf8);
    end();
  }
  xmlTextWriterPtr raw() { return w_; }
  // What was written so far, without a document around it.
  std::string fragment() {
    // The flush moves the writer's pending output into the buffer. Without it, the returned text
    // could lack the last elements written.
    xmlTextWriterFlush(w_);
    return std::string(reinterpret_cast<const char*>(xmlBufferContent(buf_)), static_cast<size_t>(xmlBufferLength(buf_)));
  }
  // The document without the line breaks the writer puts after the
  // declaration and at the end.
  std::string finish() {
    // Ending the document closes every element still open and flushes. After that the writer is
    // freed, so nothing more can be written.
    xmlTextWriterEndDocument(w_);
    xmlFreeTextWriter(w_);
    w_ = nullptr;
    std::string out(reinterpret_cast<const char*>(xmlBufferContent(buf_)), static_cast<size_t>(xmlBufferLength(buf_)));
    // Only the first line break straight after the declaration's "?>" is removed, so the
    // declaration and what follows share one line. The trailing breaks are then popped.
    const size_t decl = out.find("?>\n");
    if (decl != std::string::npos) out.erase(decl + 2, 1);
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
  }

 private:
  xmlBufferPtr buf_;
  xmlTextWriterPtr w_;
};

// `from` is used only for a duration. An instant context takes just `to`, and the scenario names
// the variant's "scen" element.
void writeContext(Writer& w, const std::string& variant, const std::string& fiscalCode, bool duration, const Date& from,
             const Date& to) {
  w.start("context");
  // The id depends only on `to` and the kind of context. An instant and a duration that end on the
  // same day therefore differ only in their "i_" or "d_" prefix.
  w.attr("id", contextId(duration, to));
  w.start("entity");
  w.start("identifier");
  w.attr("scheme", kIdentifierScheme);
  // Like every other text, the fiscal code arrives in Windows-1252 and goes through xmlText before
  // it is written.
  w.text(xmlText(fiscalCode));
  w.end();
  w.end();
  w.start("period");
  if (duration) {
    w.element("startDate", isoDate(from));
    w.element("endDate", isoDate(to));
  } else {
    w.element("instant", isoDate(to));
  }
  w.end();
  w.start("scenario");
  w.element("itcc-ci-" + variant + ":scen", "Depositato");
  w.end();
  w.end();
}

// Each numeric fact refers to the "eur" unit that writeXbrl declares. It has 0 decimals because
// callers pass amounts already rounded by wholeEuros or capitalNumber.
void amountFact(Writer& w, const std::string& tag, const std::string& ctx, const std::string& value) {
  w.start(tag);
  w.attr("contextRef", ctx);
  w.attr("unitRef", "eur");
  w.attr("decimals", "0");
  w.text(value);
  w.end();
}

// A text fact has no unit or decimals. The text is filtered and converted to UTF-8 by xmlText
// before the writer gets it.
void textFact(Writer& w, const std::string& tag, const std::string& ctx, const std::string& cp1252) {
  w.start(tag);
  w.attr("contextRef", ctx);
  w.text(xmlText(cp1252));
  w.end();
}

// All company facts go under the one context id the caller passes; writeXbrl passes the instant of
// the period's last date.
void writeCompanyFacts(Writer& w, const XbrlDocument& d, const std::string& ctx) {
  const XbrlCompany& c = d.company;
  textFact(w, "itcc-ci:DatiAnagraficiDenominazione", ctx, c.name);
  textFact(w, "itcc-ci:DatiAnagraficiSede", ctx, c.seat);
  // A capital that is not a number is written as "0". generateInstance refuses such a document
  // before it reaches this point.
  amountFact(w, "itcc-ci:DatiAnagraficiCapitaleSociale", ctx, capitalNumber(c.capital).value_or("0"));
  textFact(w, "itcc-ci:DatiAnagraficiCapitaleSocialeInteramenteVersato", ctx, c.capitalPaid ? "true" : "false");
  textFact(w, "itcc-ci:DatiAnagraficiCodiceCciaa", ctx, c.province);
  textFact(w, "itcc-ci:DatiAnagraficiCodiceFiscale", ctx, c.fiscalCode);
  textFact(w, "itcc-ci:DatiAnagraficiNumeroRea", ctx, c.rea);
  textFact(w, "itcc-ci:DatiAnagraficiFormaGiuridica", ctx, c.legalForm);
  // Group membership is always written as "false", whatever the company data hold.
  textFact(w, "itcc-ci:DatiAnagraficiAppartenenzaGruppo", ctx, "false");
}

bool undefinedByte(unsigned char c) { return c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D; }

}  // namespace

std::string xbrlVariant(char statementType) {
  switch (statementType) {
    case '2': return "abb";
    case '3': return "abbsemp";
    case '4': return "cons";
    default: return "ese";
  }
}

std::string contextId(bool duration, const Date& end) { return (duration ? "d_" : "i_") + end.format("dd-mm-yyyy"); }

// Dots and spaces are dropped and the comma becomes the decimal point. For example, "1.234,56"
// becomes "1234.56", which is 123456 cents, and that is written as "1235". A dot is always read as
// a thousands separator, so "10.5" gives "105".
std::optional<std::string> capitalNumber(const std::string& typed) {
  std::string plain;
  for (char c : trimmed(typed)) {
    if (c == '.' || c == ' ') continue;
    plain.push_back(c == ',' ? '.' : c);
  }
  // A blank entry, or one made only of separators, gives nothing, just as a non-number does.
  if (plain.empty()) return std::nullopt;
  const std::optional<Cents> cents = Cents::ofFieldText(plain);
  if (!cents) return std::nullopt;
  return wholeEuros(*cents);
}

std::string wholeEuros(Cents amount) {
  const int64_t c = amount.count();
  // Half a euro is added before the division truncates toward zero, and negative amounts are
  // mirrored on their absolute value. So 12350 cents gives 124, 12349 gives 123, and -12350 gives
  // -124.
  const int64_t euros = c >= 0 ? (c + 50) / 100 : -((-c + 50) / 100);
  return std::to_string(euros);
}

std::string noteText(const std::string& comment) {
  std::string out;
  for (size_t i = 0; i < comment.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(comment[i]);
    // 0xFF stands for "no next byte", so no pair can match at the last byte. A lone trailing NUL
    // or 0x8D is kept here and later dropped by xmlText when the note is written.
    const unsigned char next = i + 1 < comment.size() ? static_cast<unsigned char>(comment[i + 1]) : 0xFF;
    const bool pair = (c == 0 && next == 0) || (c == 0x8D && (next == 0 || next == '\n' || next == '\r'));
    // Both bytes of a pair are skipped: once by ++i and once by the loop's own increment.
    if (pair) {
      ++i;
    } else if (c == '\r' && next == '\n') {
      out += "<br/>";
      ++i;
    } else {
      out.push_back(static_cast<char>(c));
    }
  }
  return out;
}

std::string xmlText(const std::string& cp1252) {
  std::string kept;
  for (char ch : cp1252) {
    const unsigned char c = static_cast<unsigned char>(ch);
    // Tab, LF, CR and every byte from 0x20 upward survive, except the undefined ones. toUtf8
    // therefore never sees a dropped byte.
    if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || undefinedByte(c)) continue;
    kept.push_back(ch);
  }
  return cp1252::toUtf8(kept);
}

std::string contextElement(const std::string& variant, const std::string& fiscalCode, bool duration, const Date& from,
                           const Date& to) {
  // No document is started, so fragment() returns the element on its own, without a declaration.
  Writer w;
  writeContext(w, variant, fiscalCode, duration, from, to);
  return w.fragment();
}

std::string writeXbrl(const XbrlDocument& d) {
  Writer w;
  // The declaration and the stylesheet instruction come before the root. finish() later removes
  // the break that follows the declaration.
  xmlTextWriterStartDocument(w.raw(), "1.0", "UTF-8", nullptr);
  xmlTextWriterWritePI(w.raw(), x("xml-stylesheet"), x("type=\"text/xsl\" href=\"ic_stylesheet_1_1_1.xsl\""));
  // The variant is used in the namespace prefix, in the taxonomy namespace path and in the schema
  // file name.
  const std::string date = kTaxonomyDate, variant = d.variant;
  w.start("xbrl");
  w.attr("xmlns", kInstanceNs);
  w.attr("xmlns:link", kLinkNs);
  w.attr("xmlns:xlink", kXlinkNs);
  w.attr("xmlns:itcc-ci", std::string(kTaxonomyBase) + date);
  w.attr("xmlns:itcc-ci-" + variant, std::string(kTaxonomyBase) + variant + "/" + date);
  w.attr("xmlns:iso4217", kIsoNs);
  w.start("link:schemaRef");
  w.attr("xlink:type", "simple");
  w.attr("xlink:arcrole", kLinkbaseArcrole);
  w.attr("xlink:href", "itcc-ci-" + variant + "-" + date + ".xsd");
  w.end();
  // The previous year is always the whole calendar year before the year of the last date, whatever
  // the period's first date is.
  const int prev = d.last.year() - 1;
  const Date prevFirst = Date::fromYmd(prev, 1, 1), prevLast = Date::fromYmd(prev, 12, 31);
  const std::string fiscal = d.company.fiscalCode;
  // The previous-year instant and duration come first, then the period's. The fact contexts below
  // must match these ids.
  writeContext(w, variant, fiscal, false, prevFirst, prevLast);
  writeContext(w, variant, fiscal, true, prevFirst, prevLast);
  writeContext(w, variant, fiscal, false, d.first, d.last);
  writeContext(w, variant, fiscal, true, d.first, d.last);
  w.start("unit");
  w.attr("id", "eur");
  w.element("measure", "iso4217:EUR");
  w.end();
  const std::string instant = contextId(false, d.last);
  writeCompanyFacts(w, d, instant);
  // prevText is built as "31-12-" plus the year, which matches the dd-mm-yyyy id contextId gives
  // prevLast.
  const std::string lastText = d.last.format("dd-mm-yyyy"), prevText = "31-12-" + std::to_string(prev);
  // The contexts of the facts of the usual period types, made once.
  const std::string instants[2] = {"i_" + lastText, "i_" + prevText}, durations[2] = {"d_" + lastText, "d_" + prevText};
  // tagCopy holds a tag only when trimming changed it. other[] holds the context pair for any
  // period type besides 'i' and 'd', and is rebuilt for each such fact.
  std::string tagCopy, other[2];
  for (const XbrlFact& f : d.facts) {
    // An item that is zero in both years is left out. If only one year is zero, both facts are
    // still written.
    if (f.current.count() == 0 && f.previous.count() == 0) continue;
    const std::string_view bare = trimmedView(f.tag);
    // A tag with no surrounding blanks is used without a copy. Otherwise the trimmed text is
    // assigned into the reused tagCopy.
    const std::string& tag = bare.size() == f.tag.size() ? f.tag : tagCopy.assign(bare);
    // In each pair, [0] is the period's context and [1] is the previous year's.
    const std::string* ctx = f.periodType == 'i' ? instants : f.periodType == 'd' ? durations : other;
    if (ctx == other) {
      other[0] = std::string(1, f.periodType) + "_" + lastText;
      other[1] = std::string(1, f.periodType) + "_" + prevText;
    }
    amountFact(w, tag, ctx[0], wholeEuros(f.current));
    amountFact(w, tag, ctx[1], wholeEuros(f.previous));
  }
  for (const XbrlNote& n : d.notes) {
    // A numeric note goes to the period's duration context, and a text note to its instant.
    if (n.numeric) amountFact(w, trimmed(n.tag), contextId(true, d.last), wholeEuros(n.value));
    else textFact(w, trimmed(n.tag), instant, noteText(n.text));
  }
  w.end();
  return w.finish();
}

}  // namespace kob::statements
