// The plan of the client's two fixed-position files against the open tables.
#include "books/importers/holpen_plan.h"

#include <optional>
#include <set>

#include "books/importers/holpen_records.h"
#include "books/importers/nafta_records.h"
#include "books/journal/document_types.h"
#include "books/importers/supplier_invoice_key.h"
#include "books/journal/numbering.h"
#include "books/masterdata/party_municipality.h"
#include "platform/core/text.h"
#include "vorlan/data/table_visit.h"

namespace kob::importers {
namespace {

using common::JournalRecord;
using common::PartyKind;
using common::RowLetter;


// A counterpart line of the open document; rate and vat are filled in by a later VAT line with the
// same taxable amount.
struct HolpenCollected {
  std::string account;
  Cents amount;
  std::string rate;
  Cents vat;
};

// The document being read: its head row and the lines collected.
struct HolpenOpenDocument {
  // The header's line number, under which the whole document is refused.
  int line = 0;
  std::string type;
  char cls = ' ';
  std::string partyLabel;  // kind + code
  JournalRecord head;
  std::vector<HolpenCollected> lines;
  Cents vatTotal;
};

// The parties have to be planned before the documents: headers find their party in book_ and check
// it against notes_, and both are filled by the parties.
class HolpenPlanner {
 public:
  HolpenPlanner(const ImportContext& ctx, const HolpenSetup& setup, PartyBook& book, const SourceFile& documents)
      : ctx_(ctx), setup_(setup), book_(book) {
    out_.plan = ImportPlan(documents);
  }

  void parties(const SourceFile& file) {
    // The lines refused for their bytes are listed first, then every readable party line is
    // planned.
    for (const SourceLine& l : file.refused) out_.plan.refused.push_back({file.name, l.number, l.text});
    for (const SourceLine& l : file.lines) party(file.name, l);
  }

  // A line refused for its bytes, or cut short, takes with it the document
  // it may belong to: its lines are never booked without it, nor joined to
  // another document.
  void documents(const SourceFile& file) {
    auto refused = file.refused.begin();
    for (const SourceLine& l : file.lines) {
      for (; refused != file.refused.end() && refused->number < l.number; ++refused) unreadable(*refused);
      line_ = l.number;
      // A line shorter than the fixed width is refused and drops the open document, like a line
      // refused for its bytes.
      if (l.text.size() < kHolpenDocumentWidth) {
        const SourceLine cut{l.number, "Riga troncata a " + std::to_string(l.text.size()) + " caratteri"};
        out_.plan.refuse(cut.number, cut.text);
        unreadable(cut);
      } else if (holpenHeaderLine(l.text)) {
        header(l.text);
      } else {
        detail(l.text);
      }
    }
    for (; refused != file.refused.end(); ++refused) unreadable(*refused);
    // Closes the last document, which no later header would close.
    complete();
  }

  HolpenPlan result() { return std::move(out_); }

 private:
  // at() throws for a code holpenSetup did not store; holpenSetup stores 001, 003, 005, 011 and
  // 013.
  std::string automatic(const char* code) const { return setup_.automatic.at(code); }

  void warn(const std::string& what) {
    // Warnings carry the current line and never stop the document.
    out_.warnings.push_back(out_.plan.file + ", riga " + std::to_string(line_) + ": " + what);
  }

  // --- parties ---

  void party(const std::string& file, const SourceLine& l) {
    std::string problem;
    const auto p = holpenParty(l.text, problem);
    if (!p) return out_.plan.refused.push_back({file, l.number, problem});
    const std::string k = common::fieldText(p->kind);
    if (p->fiscalCode.empty() && p->vatNumber.empty())
      return out_.plan.refused.push_back(
          {file, l.number, "Manca codice fiscale e partita IVA all'anagrafica " + k + p->code + " di Quendar"});
    data::FieldValues fields = partyFields(*p);
    // A party already known by its VAT number or fiscal code is not added again: its stored
    // record, when there is one, gets the new fields, and its code in the other system is kept for
    // the later congruence check.
    if (const auto found = book_.find(p->kind, p->vatNumber, p->fiscalCode)) {
      const std::string code = trimmed(*found);
      if (const uint32_t recno = book_.storedRecord(p->kind, code)) book_.change(recno, std::move(fields));
      notes_[k + code] = p->code;
      return;
    }
    const std::string code = book_.nextFree(p->kind);
    // A new party gets the next free code, and TIPO and CODICE are put ahead of the other fields.
    fields.insert(fields.begin(), {{"TIPO", fieldValue(k, 1)}, {"CODICE", fieldValue(code, 6)}});
    book_.add(p->kind, code, p->vatNumber, p->fiscalCode, std::move(fields));
    notes_[k + code] = p->code;
  }

  data::FieldValues partyFields(const HolpenParty& p) {
    // The municipality is looked up by postcode first, then by the upper-case town.
    std::optional<masterdata::Municipality> place = masterdata::municipalityOfPlace(ctx_.rt, "", p.postcode);
    if (!place && !p.town.empty()) place = masterdata::municipalityOfPlace(ctx_.rt, upperAscii(p.town), "");
    const bool customer = p.kind == PartyKind::Customer;
    data::FieldValues f{{"RAGSOC", fieldValue(p.name, 40)}};
    // No fiscal code gives PERSON "G"; a fiscal code without a VAT number gives "P"; both give
    // "F", with the birth date and place in ULTRAG.
    if (p.fiscalCode.empty()) {
      f.emplace_back("PERSON", fieldValue("G", 1));
    } else {
      const std::string born = p.birth.empty() ? std::string() : p.birth.format("dd/mm/yyyy");
      f.emplace_back("ULTRAG", fieldValue(trimmed(born + " " + p.birthPlace), 40));
      f.emplace_back("PERSON", fieldValue(p.vatNumber.empty() ? "P" : "F", 1));
    }
    f.insert(f.end(), {{"INDIRI", fieldValue(p.address, 30)},
                       {"CODCOM", fieldValue(place ? place->code : "", 6)},
                       {"CAP", fieldValue(p.postcode, 5)},
                       {"PROV", fieldValue(place ? place->province : p.province, 2)},
                       {"CITTA", fieldValue(place ? place->name : p.town, 36)},
                       {"TELEFO", fieldValue(p.phone, 20)},
                       {"FAX", fieldValue(p.fax, 20)},
                       {"NAZION", fieldValue("IT", 2)},
                       {"CODFIS", fieldValue(p.fiscalCode, 16)},
                       {"PARIVA", fieldValue(p.vatNumber, 11)},
                       {"AGGANC", fieldValue(automatic(customer ? "013" : "011"), 6)},
                       {"NOTE", fieldValue(p.code, 40)}});
    return f;
  }

  // --- documents ---

  void header(const std::string& line) {
    // The previous document is closed even when this header is then refused; the detail lines
    // after a refused header find no open document and are skipped.
    complete();
    if (holpenYear(line) != ctx_.year) return out_.plan.refuse(line_, "Documento di un altro anno");
    std::string problem;
    const auto h = holpenHeader(line, problem);
    if (!h) return out_.plan.refuse(line_, problem);
    const HolpenType t = holpenType(h->type);
    if (t.kind == HolpenType::Ignored) return;
    if (t.kind == HolpenType::Unknown)
      return out_.plan.refuse(line_, "Tipo documento " + h->type + " non riconosciuto");
    // An identifier of 11 characters is taken as a VAT number, any other as a fiscal code.
    const bool byVat = h->ident.size() == 11;
    const auto code = book_.find(h->kind, byVat ? h->ident : "", byVat ? "" : h->ident);
    if (!code)
      return out_.plan.refuse(line_, std::string(byVat ? "Partita IVA " : "Codice fiscale ") + common::fieldText(h->kind) + " " +
                                         h->ident + " non presente in anagrafica nel documento " + h->number);
    const std::string party = trimmed(*code);
    // A mismatch between the codes is only warned about; the document is still read.
    if (const std::string note = noteOf(h->kind, party); note != h->partyCode)
      warn("Codice anagrafica " + note + " non congruente con codice " + h->partyCode + " della contabilit\xE0");
    const bool purchase = t.cls == 'A';
    // Purchase documents (class 'A') need a supplier and all others a customer.
    if (purchase != (h->kind == PartyKind::Supplier))
      return out_.plan.refuse(line_, "Codice anagrafica non congruente con il tipo del documento " + h->number);
    open(*h, t, party);
  }

  void open(const HolpenHeader& h, const HolpenType& t, const std::string& party) {
    const auto number = sixDigits(h.number);
    // Only AU and sales documents need a six-digit number, which they keep; the others keep no
    // number.
    if (!number && (t.type == "AU" || t.cls == 'V'))
      return out_.plan.refuse(line_, "Numero documento non valido: \"" + h.number + "\"");
    HolpenOpenDocument d;
    d.line = line_;
    d.type = t.type;
    d.cls = t.cls;
    d.partyLabel = common::fieldText(h.kind) + party;
    JournalRecord& r = d.head;
    r.type = t.type;
    r.cls = t.cls;
    // AF documents are dated today, the others on the header's date.
    r.date = t.type == "AF" ? ctx_.today : h.date;
    r.number = t.type == "AU" || t.cls == 'V' ? *number : std::string();
    r.letter = RowLetter::Head;
    r.kind = h.kind;
    r.code = party;
    r.debit = h.debit;
    r.credit = h.credit;
    r.refDate = h.docDate;
    r.refNumber = h.number;
    r.descr = "Acquisizione Quendar del " + ctx_.today.format("dd/mm/yyyy");
    if (!insideCurrentYear(r.date, ctx_)) return out_.plan.refuse(line_, outsideYearReason(r.date, ctx_));
    // A document already stored, or repeated in this file, is counted and dropped rather than
    // refused.
    if (stored(d, h)) return void(++out_.plan.duplicates);
    open_ = std::move(d);
  }

  bool stored(const HolpenOpenDocument& d, const HolpenHeader& h) {
    // Sales documents are told apart by type and number, within the run and then in the numbering;
    // purchases by the supplier invoice key, within the run and in the journal.
    if (d.cls == 'V') {
      if (!seen_.insert(d.type + d.head.number).second) return true;
      const auto date = journal::Numbering::storedDate(ctx_.rt, d.type, d.head.number);
      return date.has_value();
    }
    const std::string key = supplierInvoiceKey(d.head.code, h.number, h.docDate);
    return !seen_.insert(key).second || supplierInvoiceStored(ctx_.rt, key);
  }

  std::string noteOf(PartyKind kind, const std::string& code) {
    // The note recorded in this run is used first, else the NOTE field of the stored party, else
    // an empty text, which then differs from any code the header carries.
    if (auto it = notes_.find(common::fieldText(kind) + code); it != notes_.end()) return it->second;
    data::TableVisit ana(ctx_.rt, "ana");
    const uint32_t recno = book_.storedRecord(kind, code);
    return recno != 0 && ana->goTo(recno) ? trimmed(ana->text("NOTE")) : std::string();
  }

  // The open document dropped for a line that could not be read (already
  // among the plan's refusals); the lines up to the next header go with it.
  void unreadable(const SourceLine& l) {
    if (!open_) return;
    out_.plan.refuse(open_->line, "Documento non importato: riga " + std::to_string(l.number) + ": " + l.text);
    open_.reset();
  }

  void detail(const std::string& line) {
    // Detail lines of another year, or with no open document, are skipped silently.
    if (!open_ || holpenYear(line) != ctx_.year) return;
    std::string problem;
    const auto d = holpenDetail(line, problem);
    if (!d) {
      out_.plan.refuse(open_->line, "Documento non importato: riga " + std::to_string(line_) + ": " + problem);
      open_.reset();
      return;
    }
    const Cents amount = d->debit + d->credit;
    if (holpenCounterLine(d->account)) return counter(d->account, amount);
    // "SI" sets the VAT code " 70" on the last collected line.
    if (d->rate == "SI") {
      if (!open_->lines.empty()) open_->lines.back().rate = " 70";
      return;
    }
    // A VAT line is matched to the first collected line with the same taxable amount and no rate
    // yet. E.g. with counterparts of 100.00 and 200.00, a VAT line on taxable 200.00 with 44.00
    // goes to the second, and vatTotal grows by 44.00; with no match the VAT line is warned about
    // and dropped.
    for (HolpenCollected& c : open_->lines) {
      if (c.amount != d->taxable || !c.rate.empty()) continue;
      c.rate = holpenVatCode(d->rate);
      c.vat = amount;
      open_->vatTotal += amount;
      return;
    }
    warn("Riga IVA senza imponibile corrispondente in documento " + open_->type + open_->head.refNumber);
  }

  void counter(const std::string& code, Cents amount) {
    // An account with no mapping is booked on the suspense account, with a warning.
    std::string account = kSuspenseAccount;
    if (const auto mapped = holpenAccount(code)) {
      account = mapped->automatic ? automatic(mapped->code.c_str()) : mapped->code;
    } else {
      warn("Contropartita " + code + " non prevista in documento " + open_->type + open_->head.refNumber);
    }
    open_->lines.push_back({account, amount, "", Cents()});
  }

  void complete() {
    if (!open_) return;
    HolpenOpenDocument& d = *open_;
    const bool purchase = d.cls == 'A';
    std::vector<JournalRecord> rows{d.head};
    for (const HolpenCollected& c : d.lines) {
      JournalRecord r = row(d, c.account);
      // An AR line that has no rate gets the code " 70".
      r.vatCode = c.rate.empty() && d.type == "AR" ? " 70" : c.rate;
      (purchase ? r.debit : r.credit) = c.amount;
      r.vat = c.vat;
      r.descr = d.partyLabel;
      r.letter = purchase ? RowLetter::PurchaseVat : RowLetter::SalesVat;
      rows.push_back(r);
    }
    // The VAT row, on the automatic account 003 for purchases or 005 for sales, is added only when
    // some VAT was matched.
    if (d.vatTotal > Cents()) {
      JournalRecord r = row(d, automatic(purchase ? "003" : "005"));
      (purchase ? r.debit : r.credit) = d.vatTotal;
      r.letter = RowLetter::Row;
      rows.push_back(r);
    }
    out_.plan.documents.push_back({out_.plan.file, d.line, documentLabel(d.type, d.head.number, d.head.date), rows});
    open_.reset();
  }

  // Each row takes the type, class, date and number of the head, so that all the rows of a
  // document agree.
  static JournalRecord row(const HolpenOpenDocument& d, const std::string& account) {
    JournalRecord r;
    r.type = d.head.type;
    r.cls = d.head.cls;
    r.date = d.head.date;
    r.number = d.head.number;
    r.kind = PartyKind::Account;
    r.code = account;
    return r;
  }

  const ImportContext& ctx_;
  const HolpenSetup& setup_;
  PartyBook& book_;
  HolpenPlan out_;
  int line_ = 0;
  std::optional<HolpenOpenDocument> open_;
  std::map<std::string, std::string> notes_;  // kind + code -> the other system's code
  std::set<std::string> seen_;
};

}  // namespace

Result<HolpenSetup> holpenSetup(Runtime& rt) {
  Result<HolpenSetup> out;
  // The first automatic account found unset ends the setup with a refusal naming it.
  for (const char* code : {"001", "003", "005", "011", "013"}) {
    const std::string account = trimmed(journal::DocumentTypes::autoAccount(rt, code, false));
    if (account.empty()) {
      static_cast<common::Outcome&>(out) =
          common::Outcome::refused(std::string("Conto automatico ") + code + " non impostato.\nImportazione annullata.");
      return out;
    }
    out.value.automatic[code] = account;
  }
  return out;
}

HolpenPlan planHolpen(const ImportContext& ctx, const SourceFile& parties, const SourceFile& documents,
                      const HolpenSetup& setup, PartyBook& book) {
  HolpenPlanner p(ctx, setup, book, documents);
  // The parties go first, because document headers look them up.
  p.parties(parties);
  p.documents(documents);
  return p.result();
}

}  // namespace kob::importers
