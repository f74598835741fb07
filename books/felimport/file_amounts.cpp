// The amounts of a received invoice against the widths of their fields.
#include "books/felimport/file_amounts.h"

#include <optional>
#include <vector>

#include "books/common/journal_row.h"
#include "books/felimport/invoice_facts.h"
#include "books/felimport/supplier_import.h"
#include "books/invoices/duplicate_check.h"
#include "platform/core/number.h"
#include "platform/core/text.h"
#include "vorlan/data/table_definition.h"

namespace kob::felimport {
namespace {

using common::MovField;

// A numeric room: total width and decimals, and where it is.
struct Room {
  int length = 0, decimals = 0;
  std::string where;
  // A room of length 0 (its field not found) fits nothing, so any value checked against it becomes
  // the problem.
  bool fits(double v) const { return length > 0 && formatFixedChecked(v, length, decimals).has_value(); }
};

// Length 12 with 2 decimals leaves 9 integer digits, one character going to the decimal point;
// with no decimals the whole length counts.
int integerDigits(const Room& r) { return r.length - (r.decimals > 0 ? r.decimals + 1 : 0); }

std::optional<dbf::FieldDef> fieldOf(Runtime& rt, const char* table, const char* field) {
  // Nothing when the table's definition cannot be read or lacks the field.
  std::optional<data::TableDefinition> def = data::readTableDefinition(rt, table);
  if (!def) return std::nullopt;
  for (const dbf::FieldDef& f : def->fields)
    if (f.name == field) return f;
  return std::nullopt;
}

// The narrowest of the numeric fields named (table, field).
Room narrowest(Runtime& rt, std::initializer_list<std::pair<const char*, const char*>> fields) {
  Room out;
  for (const auto& [table, field] : fields) {
    std::optional<dbf::FieldDef> f = fieldOf(rt, table, field);
    if (!f) continue;
    Room r{f->length, f->decimals, std::string(field) + " di " + table};
    // Compared by integer digits, not total length; on a tie the first field found is kept, and
    // missing fields are skipped.
    if (out.length == 0 || integerDigits(r) < integerDigits(out)) out = r;
  }
  return out;
}

// A quarter of mov DESCR, with 2 decimals (the withholding row's packing).
Room packedPart(Runtime& rt) {
  Room out;
  if (std::optional<dbf::FieldDef> f = fieldOf(rt, "mov", MovField::kDescr)) {
    // DESCR of 80 characters gives a part of 20 characters with 2 decimals.
    out.length = f->length / 4;
    out.decimals = 2;
    out.where = std::string(MovField::kDescr) + " di mov (riga della ritenuta)";
  }
  return out;
}

const Room& narrower(const Room& a, const Room& b) {
  // A room of length 0 yields the other; on equal integer digits `a` is chosen.
  if (a.length == 0) return b;
  if (b.length == 0) return a;
  return integerDigits(a) <= integerDigits(b) ? a : b;
}

struct Checker {
  const InvoiceFacts& facts;
  const std::string& fileName;
  std::string problem;

  // The element `path` below `from`, when present, against `room`.
  void element(xml::Node from, const char* path, const Room& room, const std::string& label = "") {
    // Only the first problem is kept; every later check returns at once.
    if (!problem.empty()) return;
    const std::string text = facts.text(path, from);
    // An absent or empty element is not checked.
    if (text.empty()) return;
    value(label.empty() ? std::string(path) : label, text, parseNumber(text), room);
  }
  void value(const std::string& what, const std::string& shown, double v, const Room& room) {
    if (!problem.empty() || room.fits(v)) return;
    problem = "Il file " + fileName + " non pu\xF2 essere acquisito:\n" + what + " vale " + shown +
              ",\nun importo che non entra nel campo " + room.where + "\n(" + std::to_string(room.length) +
              " caratteri con " + std::to_string(room.decimals) + " decimali).";
  }
};

// Only direct children whose name matches exactly, in document order.
std::vector<xml::Node> children(xml::Node parent, std::string_view name) {
  std::vector<xml::Node> out;
  for (xml::Node n = parent.first_child(); n; n = n.next_sibling())
    if (std::string_view(n.name()) == name) out.push_back(n);
  return out;
}

}  // namespace

std::string FileAmounts::tooWide(Runtime& rt, const einvoice::XmlDocument& doc, xml::Node body,
                                 const std::string& fileName) {
  const InvoiceFacts facts(doc);
  const Room amount = narrowest(rt, {{"tmov", "IMPORTO"}, {"mov", MovField::kDebit}, {"mov", MovField::kCredit}});
  const Room vat = narrowest(rt, {{"tmov", MovField::kVat}, {"mov", MovField::kVat}});
  const Room withholding = narrowest(rt, {{"mov", MovField::kCredit}});
  const Room packed = packedPart(rt);
  Checker c{facts, fileName, ""};
  xml::Node general = doc.first("DatiGeneraliDocumento", body);
  // A simplified invoice checks only each DatiBeniServizi's amount and tax, and the document
  // total.
  if (facts.simplified()) {
    for (xml::Node b : children(body, "DatiBeniServizi")) {
      c.element(b, "Importo", amount);
      c.element(b, "DatiIVA/Imposta", vat, "Imposta");
    }
    c.element(general, "ImportoTotaleDocumento", amount);
    return c.problem;
  }
  xml::Node goods = doc.first("DatiBeniServizi", body);
  for (xml::Node line : children(goods, "DettaglioLinee")) {
    const std::string n = facts.text("NumeroLinea", line);
    c.element(line, "PrezzoTotale", amount, "PrezzoTotale della riga " + n);
    // The line's VAT is derived, not read: PrezzoTotale 1000.00 at AliquotaIVA 22 gives 220.00,
    // checked against the VAT room.
    const double lineVat = roundHalfAway(facts.number("PrezzoTotale", line) * facts.number("AliquotaIVA", line) / 100.0, 2);
    c.value("l'IVA della riga " + n + " (PrezzoTotale " + facts.text("PrezzoTotale", line) + " al " +
                facts.text("AliquotaIVA", line) + "%)",
            formatFixedChecked(lineVat, 0, 2).value_or("?"), lineVat, vat);
  }
  const bool withheld = !children(general, "DatiRitenuta").empty();
  for (xml::Node s : children(goods, "DatiRiepilogo")) {
    c.element(s, "ImponibileImporto", amount);
    // With any withholding, each summary tax must also fit the packed quarter of DESCR, whichever
    // has fewer integer digits.
    c.element(s, "Imposta", withheld ? narrower(packed, vat) : vat);
  }
  for (xml::Node w : children(general, "DatiRitenuta")) {
    const std::string kind = facts.text("TipoRitenuta", w);
    // RT01 and RT02 amounts go to mov's credit field; every other kind is checked against the VAT
    // room.
    c.element(w, "ImportoRitenuta", kind == "RT01" || kind == "RT02" ? withholding : vat);
  }
  for (xml::Node fund : children(general, "DatiCassaPrevidenziale")) {
    c.element(fund, "ImponibileCassa", amount);
    c.element(fund, "ImportoContributoCassa", narrower(packed, amount));
  }
  // Stamp duty is checked only against the packed quarter of DESCR.
  c.element(general, "DatiBollo/ImportoBollo", packed, "ImportoBollo");
  c.element(general, "ImportoTotaleDocumento", amount);
  return c.problem;
}

size_t FileAmounts::numberWidth(Runtime& rt) {
  size_t width = 0;
  for (const char* field : {MovField::kInvoiceNumber, MovField::kRefNumber})
    if (std::optional<dbf::FieldDef> f = fieldOf(rt, "mov", field)) width += static_cast<size_t>(f->length);
  return width;
}

bool FileAmounts::sameCut(Runtime& rt, const std::string& a, const std::string& b) {
  const size_t width = numberWidth(rt);
  // Equal strings never clash. With width 20, two different 25-character numbers sharing their
  // first 20 characters do, and so does a 20-character number against a longer one that starts
  // with it.
  return a != b && (a.size() > width || b.size() > width) && a.substr(0, width) == b.substr(0, width);
}

std::string FileAmounts::numberClash(Runtime& rt, const einvoice::XmlDocument& doc,
                                     const std::vector<xml::Node>& bodies, size_t body, const std::string& fileName) {
  const InvoiceFacts facts(doc);
  const size_t width = numberWidth(rt);
  const std::string number = facts.number(bodies[body - 1]);
  // `body` is 1-based; a number within the width is kept whole and can clash with nothing.
  if (number.size() <= width) return "";
  const std::string kept = " caratteri, i soli che la contabilit\xE0 registra";
  // Other bodies of the same file are checked first, and the first clash found is the one
  // reported.
  for (size_t b = 0; b < bodies.size(); ++b) {
    const std::string other = facts.number(bodies[b]);
    if (b + 1 != body && sameCut(rt, number, other))
      return "Il file " + fileName + " contiene le fatture n.\n" + number + "\ne n.\n" + other + "\nuguali nei primi " +
             std::to_string(width) + kept + ":\nla fattura non viene acquisita.";
  }
  std::optional<std::string> supplier = SupplierImport(rt, doc).find();
  if (!supplier) return "";
  // Without a known supplier, or without a document DuplicateCheck::holder finds for that
  // supplier, full number and the body's date, there is no clash.
  std::optional<std::string> holder = invoices::DuplicateCheck::holder(rt, *supplier, number, facts.date(bodies[body - 1]), 0);
  if (!holder) return "";
  return "Il numero della fattura del file " + fileName + ",\n" + number + ",\n\xE8 uguale nei primi " +
         std::to_string(width) + kept + "\nalla fattura n. " + number.substr(0, width) + " gi\xE0 registrata (documento " +
         *holder + "):\nla fattura non viene acquisita.";
}

}  // namespace kob::felimport
