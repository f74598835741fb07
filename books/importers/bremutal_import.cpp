// The client's address book and purchases.
#include "books/importers/bremutal_import.h"

#include <algorithm>

#include "books/importers/book_import.h"
#include "books/importers/bremutal_address_book.h"
#include "books/importers/bremutal_places.h"
#include "books/importers/bremutal_purchases.h"
#include "books/importers/import_summary.h"
#include "books/importers/outside_fields.h"
#include "books/journal/document_types.h"
#include "platform/core/text.h"
#include "vorlan/data/table_visit.h"

namespace kob::importers::bremutal {

namespace {

using common::PartyKind;

// A text shorter than `width` is kept whole.
Value cut(const std::string& text, size_t width) { return Value::text(text.substr(0, std::min(text.size(), width))); }

// Every customer and supplier of `ana` as the search knows it.
std::vector<KnownParty> knownParties(dbf::WorkArea& ana) {
  std::vector<KnownParty> out;
  data::TableVisit visit(ana);
  ana.setOrder(1);
  for (ana.goTop(); !ana.eof(); ana.skip(1)) {
    const PartyKind kind = common::partyKindOf(ana.text("TIPO"));
    // Only customers and suppliers are kept.
    if (!common::isParty(kind)) continue;
    out.push_back({kind, trimmed(ana.text("CODICE")), trimmed(ana.text("PARIVA")), trimmed(ana.text("CODFIS")),
                   trimmed(ana.text("NOTE"))});
  }
  return out;
}

// The known parties are read once at construction and grow with each party planned, so a later
// line of the same file finds a party that an earlier one added. The plan gathers the code map,
// the kept count, the new parties and the refusals.
class BookReader {
 public:
  BookReader(const ImportContext& ctx, dbf::WorkArea& ana, dbf::WorkArea* com)
      : ctx_(ctx), ana_(ana), com_(com), known_(knownParties(ana)) {}

  // The problem that stops the import ("" when none).
  std::string read(const std::string& file, const SourceLine& l) {
    // Lines not beginning "CF*" are passed over without a refusal.
    if (l.text.rfind("CF*", 0) != 0) return {};
    if (!isPartyLine(l.text)) {
      plan.refused.push_back({file, l.number, "tipo di anagrafica non riconosciuto"});
      return {};
    }
    // The closing "*" are counted as the pieces minus one: "CF*a*b" splits into three, so two
    // fields are closed.
    if (const size_t closed = splitFields(l.text, '*').size() - 1; closed < kPartyFields) {
      plan.refused.push_back({file, l.number, "riga incompleta (" + std::to_string(closed) + " campi su " +
                                                  std::to_string(kPartyFields) + ")"});
      return {};
    }
    const AddressLine a = readAddressLine(l.text);
    // The map key, kind letter plus the other program's code, is what the purchases look parties
    // up by.
    const std::string key = common::fieldText(a.kind) + a.otherCode;
    if (std::optional<KnownParty> found = findParty(known_, a)) {
      plan.map[key] = found->code;
      ++plan.kept;
      return {};
    }
    const std::string link = linkOf(a.kind);
    // A missing automatic account stops the whole import rather than this line alone.
    if (link.empty())
      return std::string("Conto automatico ") + (a.kind == PartyKind::Customer ? "013 (clienti)" : "011 (fornitori)") +
             " non impostato.";
    const std::string code = nextCode(a.kind);
    plan.parties.push_back(fields(a, code, link));
    // The VAT number and fiscal code are cut as they will be written, so the search keys match for
    // later lines.
    known_.push_back({a.kind, code, a.vatNumber.substr(0, 11), a.fiscalCode.substr(0, 16), a.otherCode});
    plan.map[key] = code;
    return {};
  }

  PartyPlan plan;

 private:
  std::string linkOf(PartyKind kind) {
    return trimmed(journal::DocumentTypes::autoAccount(ctx_.rt, kind == PartyKind::Customer ? "013" : "011", false));
  }

  std::string nextCode(PartyKind kind) {
    // The first code of a kind comes from `ana`, and later ones count up locally, so new parties
    // of one run never share a code: "000120" and then "000121".
    auto it = next_.find(common::letterOf(kind));
    if (it == next_.end()) it = next_.emplace(common::letterOf(kind), std::stoll(nextPartyCode(ana_, kind))).first;
    return zeroPadded(it->second++, 6);
  }

  data::FieldValues fields(const AddressLine& a, const std::string& code, const std::string& link) {
    data::FieldValues f = {{"CODICE", Value::text(code)},
                           {"TIPO", Value::text(common::fieldText(a.kind))},
                           {"RAGSOC", cut(a.name, 40)},
                           {"ULTRAG", cut(a.secondName, 40)},
                           {"INDIRI", cut(a.address, 30)},
                           {"PERSON", Value::text("F")},
                           {"NAZION", Value::text("IT")},
                           {"PARIVA", cut(a.vatNumber, 11)},
                           {"CODFIS", cut(a.fiscalCode, 16)},
                           {"TELEFO", cut(a.phone, 20)},
                           {"FAX", cut(a.fax, 20)},
                           {"NOTE", cut(a.otherCode, 40)},
                           {"AGGANC", Value::text(link)}};
    // With the municipality table, placeFields supply the place fields; without it only LOCALITA
    // is written, cut to 30.
    if (com_) {
      MunicipalityTable places(*com_);
      for (auto& v : placeFields(places, a.town, a.postalCode)) f.push_back(std::move(v));
    } else {
      f.emplace_back("LOCALITA", cut(a.town, 30));
    }
    return f;
  }

  const ImportContext& ctx_;
  dbf::WorkArea& ana_;
  dbf::WorkArea* com_;
  std::vector<KnownParty> known_;
  std::map<char, long long> next_;
};

// An invoice of the supplier with that number and year of its date in the
// journal (order 7: supplier code first).
bool invoiceBooked(Runtime& rt, const std::string& supplier, const std::string& number, Date date) {
  data::TableVisit mov(rt, "mov");
  if (!mov) return false;
  mov->setOrder(7);
  // The walk stops at the first record of another supplier, so it relies on order 7 keeping one
  // supplier's records together.
  for (mov->seek(Value::text(supplier), true, false); !mov->eof(); mov->skip(1)) {
    if (trimmed(mov->text("CODICE")) != supplier) break;
    if (trimmed(mov->text("NDOCUM")) == number && mov->date("DDOCUM").year() == date.year()) return true;
  }
  return false;
}

Result<BremutalPlan> failure(const std::string& why) {
  // Every stop ends with "Importazione non eseguita.".
  return failedAs<BremutalPlan>(common::Outcome::refused(why + "\nImportazione non eseguita."));
}

}  // namespace

Result<BremutalPlan> planBremutal(const ImportContext& ctx, const SourceFile& addressBook, const SourceFile& purchases) {
  dbf::WorkArea* ana = data::openArea(ctx.rt, "ana");
  if (!ana) return failure("Archivio anagrafiche non aperto.");
  // `com` may be missing and `ana` may not.
  BookReader book(ctx, *ana, data::openArea(ctx.rt, "com"));
  // Lines the reader itself refused are carried over, with their text as the reason.
  for (const SourceLine& l : addressBook.refused) book.plan.refused.push_back({addressBook.name, l.number, l.text});
  for (const SourceLine& l : addressBook.lines)
    if (std::string stop = book.read(addressBook.name, l); !stop.empty()) return failure(stop);
  PurchaseLookups look;
  look.year = ctx.year;
  look.vatAccount = trimmed(journal::DocumentTypes::autoAccount(ctx.rt, "003", false));
  if (look.vatAccount.empty()) return failure("Conto automatico 003 (IVA su acquisti) non impostato.");
  // The map is copied after the whole address book is read, so purchases see both found and new
  // parties.
  look.parties = book.plan.map;
  // The lookup captures `ctx` by reference and is used only inside readPurchases below.
  look.invoiceExists = [&ctx](const std::string& supplier, const std::string& number, Date date) {
    return invoiceBooked(ctx.rt, supplier, number, date);
  };
  Result<BremutalPlan> out;
  out.value.purchases = readPurchases(purchases, look);
  // The book plan is moved only after the purchases used their copy of its map.
  out.value.book = std::move(book.plan);
  return out;
}

Result<BremutalPlan> planBremutal(const ImportContext& ctx, const std::string& folder) {
  // A trailing "/" is added when missing; an empty folder stays empty.
  const std::string base = folder.empty() || folder.back() == '/' ? folder : folder + "/";
  const Result<FilePair> files =
      readFilePair(ctx.rt, base + kAddressBookFile, ReadMode::ToEnd, base + kPurchasesFile, ReadMode::StopAtBlankLine);
  if (!files.ok()) return failedAs<BremutalPlan>(files);
  return planBremutal(ctx, files.value.first, files.value.second);
}

BremutalCounts writeBremutal(const ImportContext& ctx, const BremutalPlan& plan) {
  BremutalCounts counts;
  counts.book = writeParties(ctx, plan.book.parties);
  // Purchases are written only when the parties were, because they use the new parties' codes.
  if (counts.book.ok()) counts.purchases = writePlan(ctx, plan.purchases);
  return counts;
}

std::string bookSummary(const PartyPlan& book) {
  std::string s = partiesSummary(book.parties.size(), book.kept);
  // Each refusal goes on a line of its own.
  for (const RefusedLine& r : book.refused) s += "\n" + refusedText(r);
  return s;
}

}  // namespace kob::importers::bremutal
