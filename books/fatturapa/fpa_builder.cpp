// Building the FatturaPA model from the journal document and the form.
#include "books/fatturapa/fpa_builder.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "books/einvoice/base64.h"
#include "books/einvoice/file_names.h"
#include "books/fatturapa/fpa_goods.h"
#include "books/fatturapa/fpa_text.h"
#include "books/einvoice/work_folders.h"
#include "platform/core/cents.h"
#include "platform/core/text.h"

namespace kob::fatturapa {

namespace {


// Trims each part and skips empty ones, so joined({"ROSSI ", "", " SRL"}) is "ROSSI SRL" with a
// single blank.
std::string joined(std::initializer_list<std::string> parts) {
  std::string out;
  for (const std::string& p : parts) {
    const std::string t = trimmed(p);
    if (t.empty()) continue;
    if (!out.empty()) out += ' ';
    out += t;
  }
  return out;
}

// Fills one FpaDocument from the source. Every check that fails is appended to `problems` and
// building goes on, so a single run collects all the messages.
class Builder {
 public:
  Builder(const FpaSource& s, std::vector<std::string>& problems) : s_(s), c_(s.company), p_(s.party),
      f_(s.form), d_(s.document), problems_(problems) {}

  // The order matters. sign_ must be set before any amount is signed, and regime_ before the
  // parties. rows() must follow general(), because lines read the withholdings and the notes list.
  // The self-invoice link must follow rows(), which may add delivery notes. stampChecks() and
  // payment() need stampRows_ and splitTax_ from rows().
  FpaDocument run() {
    doc_.publicAdmin = !d_.selfInvoice && p_.kind == "A";
    sign_ = writtenSign();
    regime_ = regime();
    transmission();
    Party company = companyParty(!d_.selfInvoice);
    Party party = partyBlock(d_.selfInvoice);
    doc_.seller = d_.selfInvoice ? party : company;
    doc_.buyer = d_.selfInvoice ? company : party;
    // A self-invoice without the intermediary's account gets the issuer "CC"; with the account,
    // intermediary() fills in the intermediary instead.
    if (d_.selfInvoice && trimmed(c_.intermediaryAccount).empty()) doc_.issuer = "CC";
    intermediary();
    general();
    rows();
    selfInvoiceLink();
    stampChecks();
    payment();
    attachment();
    return doc_;
  }

 private:
  void problem(const std::string& text) { problems_.push_back(text); }
  // Rounds to a Cents count and applies the written sign.
  int64_t signed_(double v) const { return Cents::of(v).count() * sign_; }
  int64_t signed_(Cents v) const { return v.count() * sign_; }

  // A credit note is written with positive amounts however it was typed:
  // a negative TD04 reads as a debit to whoever receives it. Other
  // documents keep the sign of their type.
  int writtenSign() const {
    // A TD01 with positive sign keeps +1. A TD04 with total -100.00 gets -1, so signed_(-100.00)
    // writes +100.00.
    if (d_.sign > 0 && trimmed(f_.docType) != "TD04") return d_.sign;
    return d_.total < 0 ? -1 : 1;
  }

  bool viaIntermediary() const { return !trimmed(c_.intermediaryAccount).empty(); }

  // Cash VAT and flat-rate settings override the document's and party's regimes; with nothing set
  // the regime is RF01.
  std::string regime() const {
    if (c_.cashVat) return "RF17";
    if (c_.flatRate) return "RF19";
    if (!trimmed(d_.headerVatRegime).empty()) return trimmed(d_.headerVatRegime);
    if (!trimmed(p_.regime).empty()) return trimmed(p_.regime);
    return "RF01";
  }

  void transmission() {
    Transmission& t = doc_.transmission;
    const std::string own = trimmed(c_.fiscalCode);
    // The sender is the company's fiscal code when it has one or is a natural person, otherwise
    // its VAT number. The intermediary's VAT number replaces either.
    t.sender = {"IT", !own.empty() || c_.naturalPerson ? own : trimmed(c_.vat)};
    if (viaIntermediary()) t.sender.code = trimmed(c_.intermediaryVat);
    t.progressive = f_.progressive;
    std::string code = trimmed(p_.recipientCode), pec = trimmed(p_.pec);
    if (d_.selfInvoice) {
      code = trimmed(c_.ownCode);
      pec = trimmed(c_.pec);
    } else if (code.empty() && f_.idKind == "C") {
      code = "0000000";
    }
    // The problem is recorded, and the empty code is kept below rather than defaulted, for a
    // public administration only.
    if (doc_.publicAdmin && code.empty())
      problem("Impossibile emettere la fattura elettronica\nnon \xE8 stato indicato il codice ufficio");
    // A recipient abroad has no code of the exchange system, whatever the
    // kind of document.
    if (!d_.selfInvoice && trimmed(p_.nation) != "IT" && !trimmed(p_.nation).empty())
      code = trimmed(p_.nation) == "SM" ? "2R4GTO8" : "XXXXXXX";
    // An Italian private party with no code and PEC "a@pec" gets "0000000" and keeps the PEC. A
    // party in "FR" gets the fixed foreign code and loses its PEC.
    t.recipientCode = code.empty() ? (doc_.publicAdmin ? "" : "0000000") : code;
    if (!trimmed(c_.email).empty() && !viaIntermediary()) t.senderEmail = c_.email;
    // The exchange system takes a PEC address only beside the code "0000000".
    if (t.recipientCode == "0000000") t.recipientPec = pec;
  }

  // With the intermediary's account: the intermediary transmits and issues
  // on the company's behalf.
  void intermediary() {
    if (!viaIntermediary()) return;
    const std::string vat = trimmed(c_.intermediaryVat), name = trimmed(c_.intermediaryName);
    // Both are needed; with either one missing no intermediary block is written.
    if (vat.empty() || name.empty()) {
      problem(std::string("Denominazione e partita IVA dell'intermediario non indicate\nnei dati del canale SDI della "
                          "ditta.") + kNotValid);
      return;
    }
    doc_.intermediary = Intermediary{FiscalId{"IT", vat}, vat, name};
  }

  // Builds the company as seller, or as buyer of a self-invoice; a buyer gets no fiscal code,
  // regime, REA, email or administrative reference.
  Party companyParty(bool asSeller) {
    Party x;
    x.vatId = FiscalId{"IT", trimmed(c_.vat)};
    if (trimmed(c_.vat).empty()) problem(std::string("Partita IVA della ditta non valorizzata.") + kNotValid);
    if (asSeller) x.fiscalCode = trimmed(c_.fiscalCode);
    // A legal form beginning with 'F' is written as a person.
    if (!c_.legalForm.empty() && c_.legalForm[0] == 'F') {
      // A000 keeps the surname in DESCR and the first name in FILLER.
      x.person.firstName = trimmed(c_.nameMore);
      x.person.surname = trimmed(c_.name);
    } else {
      x.person.name = joined({c_.name, c_.nameMore});
    }
    x.seat = {c_.street, c_.zip, c_.town, c_.province, "IT"};
    if (!asSeller) return x;
    x.regime = regime_;
    // REA data only with a positive share capital; the member code is "SU" for a form beginning
    // "AU" or "SU", otherwise "SM".
    if (c_.capital > 0) {
      Rea r;
      r.office = trimmed(c_.province);
      r.number = trimmed(c_.rea);
      r.capital = Cents::of(c_.capital).count();
      const std::string form = c_.legalForm.substr(0, std::min<size_t>(2, c_.legalForm.size()));
      r.soleMember = form == "AU" || form == "SU" ? "SU" : "SM";
      x.rea = r;
    }
    x.email = trimmed(c_.email);
    x.adminRef = trimmed(f_.adminRef);
    return x;
  }

  // Builds the customer, or the supplier of a self-invoice, and records a problem for each missing
  // required datum.
  Party partyBlock(bool asSeller) {
    Party x;
    const std::string who = asSeller ? "fornitore" : "cliente";
    const std::string nation = trimmed(p_.nation).empty() ? "IT" : trimmed(p_.nation);
    const bool italian = nation == "IT";
    // The party is identified by VAT number when the form asks for it (kind "B"), or when it is a
    // buyer outside Italy; an empty nation counts as Italy.
    const bool byVat = f_.idKind == "B" || (!asSeller && !italian);
    bool byFiscalCode = false;
    if (byVat) {
      if (!trimmed(p_.vat).empty()) {
        x.vatId = FiscalId{italian ? "IT" : trimmed(p_.countryCode), trimmed(p_.vat)};
      } else if (!asSeller && (p_.kind == "A" || p_.kind == "E")) {
        byFiscalCode = true;
        if (trimmed(p_.fiscalCode).empty())
          problem("Partita IVA e codice fiscale " + who + " non valorizzati." + kNotValid);
      } else {
        problem("Partita IVA " + who + " non valorizzata." + kNotValid);
      }
    } else {
      byFiscalCode = true;
      if (asSeller) problem("Partita IVA " + who + " non valorizzata." + kNotValid);
      else if (trimmed(p_.fiscalCode).empty())
        problem("Codice fiscale " + who + " non valorizzato." + kNotValid);
    }
    // A buyer always carries its fiscal code; a seller only when identified by it.
    if (!asSeller || byFiscalCode) x.fiscalCode = trimmed(p_.fiscalCode);
    // Kinds "F" and "P" are written as first name and surname and need both.
    if (p_.kind == "F" || p_.kind == "P") {
      if (trimmed(p_.name).empty() || trimmed(p_.nameMore).empty())
        problem(std::string("Dati anagrafici della persona fisica incompleti.") + kNotValid);
      x.person.firstName = trimmed(p_.nameMore);
      x.person.surname = trimmed(p_.name);
    } else {
      x.person.name = joined({p_.name, p_.nameMore, p_.destinationSuffix});
    }
    if (asSeller) {
      x.regime = regime_;
      x.adminRef = trimmed(f_.adminRef);
    }
    x.seat.street = trimmed(p_.street);
    if (x.seat.street.empty()) problem("Indirizzo del " + who + " non valorizzato." + kNotValid);
    x.seat.zip = trimmed(p_.zip);
    // A foreign address without a ZIP gets "00000"; an Italian one records a problem.
    if (x.seat.zip.empty()) {
      if (italian) problem("CAP del " + who + " non valorizzato." + kNotValid);
      else x.seat.zip = "00000";
    }
    x.seat.town = trimmed(p_.town);
    if (x.seat.town.empty()) problem("Comune del " + who + " non valorizzato." + kNotValid);
    x.seat.province = trimmed(p_.province);
    if (x.seat.province.empty() && italian) problem("Provincia del " + who + " non valorizzato." + kNotValid);
    x.seat.country = italian ? "IT" : trimmed(p_.countryCode);
    return x;
  }

  RelatedDocument linked(const std::string& id, const Date& date) {
    RelatedDocument r;
    r.id = id;
    r.date = FpaRules::isoDate(date);
    return r;
  }

  // Fills the general data: type, date, number, withholdings, stamp, total, reason, order,
  // delivery notes, linked invoice and transport.
  void general() {
    GeneralData& g = doc_.general;
    g.docType = trimmed(f_.docType);
    g.date = FpaRules::isoDate(d_.date);
    g.number = FpaBuilder::numberText(d_.type, d_.number);
    // Withholding lines are flagged later only when the flag is set and at least one amount is
    // non-zero.
    withholding_ = d_.withholding && (d_.ritacc != 0 || d_.ritinps != 0);
    if (d_.withholding && d_.ritacc != 0)
      g.withholdings.push_back({c_.naturalPerson ? "RT01" : "RT02", signed_(d_.ritacc), Cents::of(d_.malrit).count(),
                                trimmed(c_.withholdingReason)});
    if (d_.withholding && d_.ritinps != 0) {
      const std::string& t = c_.fundType;
      // Fund type TC22 gives RT03, TC07 gives RT04, TC09 gives RT05, any other RT06; TC07 also
      // replaces the reason with "ZO".
      const std::string type = t == "TC22" ? "RT03" : t == "TC07" ? "RT04" : t == "TC09" ? "RT05" : "RT06";
      g.withholdings.push_back({type, signed_(d_.ritinps), Cents::of(c_.fundRate).count(),
                                t == "TC07" ? "ZO" : trimmed(c_.withholdingReason)});
    }
    // Stamp kinds "S" and "F" write the stamp amount.
    if (f_.stampKind == "S" || f_.stampKind == "F") g.stamp = Cents::of(f_.stampAmount).count();
    g.total = signed_(d_.total);
    if (!trimmed(f_.reason).empty()) g.reasons.push_back(f_.reason);
    // A string comparison: for the single digits "2" to "5", "3" is a contract, "4" an agreement
    // and the rest a purchase order.
    if (f_.orderKind > "1" && f_.orderKind <= "5") {
      g.orderKind = f_.orderKind == "3" ? OrderKind::Contract
                    : f_.orderKind == "4" ? OrderKind::Agreement
                                          : OrderKind::Purchase;
      g.order.id = trimmed(f_.orderId);
      g.order.date = FpaRules::isoDate(f_.orderDate);
      std::string job = trimmed(f_.orderJob);
      // For kind "5" a job "123" becomes "#123#"; a job already containing '#' is left as typed.
      if (f_.orderKind == "5" && !job.empty() && job.find('#') == std::string::npos) job = "#" + job + "#";
      g.order.job = job;
      g.order.cup = trimmed(f_.cup);
      g.order.cig = trimmed(f_.cig);
    }
    for (const DocumentData::Note& n : d_.deliveryNotes)
      g.deliveryNotes.push_back({trimmed(n.number), FpaRules::isoDate(n.date), {}});
    if (!trimmed(f_.linkType).empty() && !trimmed(f_.linkNumber).empty())
      g.linkedInvoices.push_back(linked(FpaBuilder::numberText(f_.linkType, f_.linkNumber), f_.linkDate));
    if (d_.transport.present) transport();
  }

  // A self-invoice citing no delivery note links the supplier's invoice,
  // before the invoice the form links.
  void selfInvoiceLink() {
    // Runs after rows(), so notes added by the goods lines also stop the supplier link.
    GeneralData& g = doc_.general;
    if (g.deliveryNotes.empty() && d_.selfInvoice && !trimmed(d_.supplierNumber).empty())
      g.linkedInvoices.insert(g.linkedInvoices.begin(), linked(trimmed(d_.supplierNumber), d_.supplierDate));
  }

  void transport() {
    const TransportData& t = d_.transport;
    Transport x;
    if (t.hasCarrier) {
      Party v;
      const PartyData& c = t.carrier;
      // The carrier's VAT country is IT when its nation is empty or IT, otherwise its country
      // code.
      if (!trimmed(c.vat).empty())
        v.vatId = FiscalId{trimmed(c.nation).empty() || trimmed(c.nation) == "IT" ? "IT" : trimmed(c.countryCode),
                           trimmed(c.vat)};
      v.fiscalCode = trimmed(c.fiscalCode);
      if (c.kind == "F" || c.kind == "P") v.person = {"", trimmed(c.nameMore), trimmed(c.name)};
      else v.person.name = joined({c.name, c.nameMore, c.destinationSuffix});
      x.carrier = v;
    }
    x.reason = t.reason;
    x.parcels = t.parcels;
    x.description = t.description;
    // Written from the document date and the time, so "14:30" gives the document's ISO date, then
    // "T14:30:00".
    if (!t.date.empty() && !trimmed(t.time).empty())
      x.pickup = FpaRules::isoDate(d_.date) + "T" + trimmed(t.time) + ":00";
    doc_.general.transport = x;
  }

  // A zero-rate row whose nature cannot be derived records a problem and gets an empty nature.
  std::string natureOf(const SourceRow& r) {
    std::optional<std::string> n = FpaRules::nature(regime_, r.vatCode(), r.storedNature, d_.currentYear);
    if (!n) {
      problem("Non \xE8 stata codificata la natura del codice IVA " + r.vatCode() +
              "\nil file generato non \xE8 valido");
      return "";
    }
    return *n;
  }

  // Builds the detail lines and the VAT summaries. Rows are grouped by formatted rate plus VAT
  // code, so two codes at the same rate give two summaries. Fund rows become contributions rather
  // than lines.
  void rows() {
    struct Group {
      int64_t rate = 0, taxable = 0, tax = 0;
      std::string code, nature, chargeability, lawRef;
    };
    std::vector<Group> groups;
    std::map<std::string, size_t> index;
    references();
    for (const SourceRow& r : d_.rows) {
      // Description rows of goods are held as free text for the next goods line, unless they cite
      // a deposit note.
      if (r.goods && r.journal.kind == common::PartyKind::Description) {
        if (!FpaGoodsRows::citesNote(r.text) && !trimmed(r.text).empty()) texts_.push_back(trimmed(r.text));
        continue;
      }
      // Stamp rows are always noted for stampChecks but become lines only with stamp kind "S".
      if (r.stamp) {
        stampRows_ = true;
        if (f_.stampKind != "S") continue;
      }
      // Only rates above 0 and below 50 count as taxed; any other rate is written as zero and
      // needs a nature.
      const bool taxed = r.vatRate > 0 && r.vatRate < 50;
      const int64_t rate = taxed ? Cents::of(r.vatRate).count() : 0;
      const std::string nature = rate == 0 ? natureOf(r) : "";
      const std::string vatCode = r.vatCode();
      const std::string key = FpaText::rate(rate) + "|" + vatCode;
      auto it = index.find(key);
      if (it == index.end()) {
        Group g;
        g.rate = rate;
        g.code = vatCode;
        g.nature = nature;
        // A code containing 'S' gives "D", one containing 'Y' gives "S", any other "I"; 'S' is
        // tested first.
        g.chargeability = vatCode.find('S') != std::string::npos   ? "D"
                          : vatCode.find('Y') != std::string::npos ? "S"
                                                                   : "I";
        // The VAT description is kept as law reference only for zero-rate natures N1 to N5.
        if (rate == 0 && nature.size() >= 2 && nature[0] == 'N' && nature[1] >= '1' && nature[1] <= '5')
          g.lawRef = r.vatDescription;
        it = index.emplace(key, groups.size()).first;
        groups.push_back(g);
      }
      Group& g = groups[it->second];
      g.taxable += signed_(r.amount());
      g.tax += signed_(r.journal.vat);
      // Split-payment tax is collected separately, because payment() takes it off the amount due.
      if (g.chargeability == "S") splitTax_ += signed_(r.journal.vat);
      // With a fund type set, a fund row becomes a contribution and no detail line.
      if (r.fund && !trimmed(c_.fundType).empty()) {
        Fund f;
        f.type = trimmed(c_.fundType);
        f.rate = Cents::of(c_.fundRate).count();
        // A warehouse row gives its credit and the base the contribution
        // was computed on; a journal row its amount, the base derived from it.
        f.amount = signed_(r.goods ? r.journal.credit : r.amount());
        // A journal row derives the base from its amount: 40.00 at rate 4 gives 40.00 / 4 * 100 =
        // 1000.00.
        if (f.rate == 0) problem(std::string("Aliquota della cassa previdenziale (AlCassa) non indicata.") + kNotValid);
        else if (r.goods) f.taxable = signed_(Cents::of(d_.lordo));
        else f.taxable = Cents::of((r.amount() * sign_).amount() / c_.fundRate * 100.0).count();
        f.vatRate = rate;
        // "SI" only beside the withholding data it refers to.
        f.withheld = d_.inps4 != 0 && !doc_.general.withholdings.empty();
        f.nature = nature;
        doc_.general.funds.push_back(f);
        continue;
      }
      Line l;
      l.number = static_cast<int>(doc_.lines.size()) + 1;
      // The form's detail text replaces the account name only on rows of the first group; goods
      // lines overwrite it anyway.
      l.description = !trimmed(f_.detail).empty() && it->second == 0 ? trimmed(f_.detail) : trimmed(r.accountName);
      l.total = signed_(r.amount());
      // The unit price defaults to the total, as for a quantity of one.
      l.unitPrice = FpaText::amount(l.total);
      if (r.goods) goodsLine(r, l);
      l.vatRate = rate;
      l.withheld = withholding_ && !doc_.general.withholdings.empty();
      l.nature = nature;
      doc_.lines.push_back(l);
    }
    // Zero-rate summaries drop the chargeability; taxed ones drop the law reference.
    for (const Group& g : groups)
      doc_.summaries.push_back({g.rate, g.nature, g.taxable, g.tax, g.rate == 0 ? "" : g.chargeability,
                                g.rate == 0 ? g.lawRef : ""});
    closeNotes();
  }

  // The delivery notes of goods on deposit, cited by description rows.
  void references() {
    // The description text holds the note's text in its first 9 characters and a dd/mm/yyyy date
    // from position 14, with two-digit years pivoted at 1950.
    for (const SourceRow& r : d_.rows)
      if (r.goods && r.journal.kind == common::PartyKind::Description && FpaGoodsRows::citesNote(r.text))
        references_.push_back({r.noteNumber, trimmed(r.text.substr(0, 9)),
                               Date::parse(r.text.substr(14, std::min<size_t>(10, r.text.size() - 14)), "dd/mm/yyyy", 1950)});
  }

  // A line of a warehouse row: the article, the free texts typed before it,
  // quantity and unit, the period, the unit price, the lot, the note.
  void goodsLine(const SourceRow& r, Line& l) {
    // Article rows carry their code with type "M".
    if (r.journal.kind == SourceRow::kArticle) {
      l.codeType = "M";
      l.codeValue = r.article;
    }
    std::string text = trimmed(r.accountName);
    // The buffered texts are used up here, so each text goes to the first goods line after it.
    for (const std::string& t : texts_) text += " " + t + " ";
    texts_.clear();
    l.description = trimmed(text);
    // Quantity and unit are omitted for stamp rows and zero quantities; non-article rows use the
    // unit "NR".
    const double quantity = std::fabs(r.quantity);
    if (!r.stamp && quantity != 0) {
      l.quantity = FpaText::decimal(quantity);
      l.unit = r.journal.kind == SourceRow::kArticle ? r.unit : "NR";
    }
    l.periodStart = r.periodStart;
    l.periodEnd = r.periodEnd;
    // A total of 120.00 for quantity 3 gives 40.00; a zero quantity divides by 1.
    l.unitPrice = FpaText::decimal(Cents::whole(l.total).amount() / (quantity == 0 ? 1 : quantity));
    if (!trimmed(r.lot).empty()) {
      l.otherKind = "LOTTO";
      l.otherText = r.lot;
    }
    noteOf(r, l.number);
  }

  // "RD", or "R" followed by one digit, marks a return of goods on deposit.
  static bool depositReturn(const std::string& t) {
    return t == "RD" || (t.size() == 2 && t[0] == 'R' && t[1] >= '0' && t[1] <= '9');
  }

  // The delivery note a line came from; a return of goods on deposit cites
  // the note of its description row.
  void noteOf(const SourceRow& r, int line) {
    // Only article rows with a note date cite a note.
    if (r.journal.kind != SourceRow::kArticle || r.noteDate.empty()) return;
    std::string number = trimmed(r.noteNumber);
    Date date = r.noteDate;
    // A return takes the number and date from the description row with the same note number, and
    // records a notice instead when there is none.
    if (depositReturn(r.noteType)) {
      if (references_.empty()) {
        doc_.notices.push_back("Non sono presenti i riferimenti alle bolle di carico in c/deposito!");
        return;
      }
      auto ref = std::find_if(references_.begin(), references_.end(),
                              [&](const Reference& x) { return x.note == r.noteNumber; });
      if (ref == references_.end()) {
        doc_.notices.push_back("Manca il riferimento alla bolla in c/deposito per l'articolo " + r.article);
        return;
      }
      number = ref->text;
      date = ref->date;
    }
    std::vector<DeliveryNote>& notes = doc_.general.deliveryNotes;
    const std::string iso = FpaRules::isoDate(date);
    // Notes are merged by number and ISO date; each line number is added to its note.
    auto it = std::find_if(notes.begin(), notes.end(),
                           [&](const DeliveryNote& n) { return n.number == number && n.date == iso; });
    if (it == notes.end()) it = notes.insert(notes.end(), DeliveryNote{number, iso, {}});
    it->lines.push_back(line);
  }

  // Lines are named only when the invoice cites more than one note; texts
  // after the last line become further reasons.
  void closeNotes() {
    // A single note lists no lines.
    if (doc_.general.deliveryNotes.size() == 1) doc_.general.deliveryNotes[0].lines.clear();
    const std::string reason = trimmed(f_.reason);
    // A leftover text becomes a reason unless the form reason already begins with it.
    for (const std::string& t : texts_)
      if (reason.rfind(t, 0) != 0) doc_.general.reasons.push_back(t);
    texts_.clear();
  }

  // The stamp kind typed on the form must agree with the stamp rows: "F" or "N" with stamp rows,
  // or "S" without any, records a problem.
  void stampChecks() {
    if (stampRows_ && f_.stampKind == "F")
      problem("In presenza di bolli a carico del fornitore\nnon va utilizzato il conto bolli telematici");
    if (stampRows_ && f_.stampKind == "N")
      problem("Nelle righe di dettaglio della fattura sono presenti bolli\nma non sono stati indicati nella fattura "
              "elettronica");
    if (!stampRows_ && f_.stampKind == "S")
      problem("Sono stati indicati bolli in fattura elettronica\nma non sono presenti nelle righe di dettaglio della "
              "fattura");
  }

  void payment() {
    const std::string cond = trimmed(f_.conditions);
    // No payment block for self-invoices, credit notes, empty conditions or "TP00".
    if (d_.selfInvoice || cond.empty() || cond == "TP00" || f_.docType == "TD04") return;
    Payment p;
    p.conditions = cond;
    Instalment model;
    model.method = trimmed(f_.method);
    const std::string iban = trimmed(f_.iban);
    model.iban = iban;
    // ABI and CAB exist only in an Italian account number.
    if (iban.size() >= 15 && iban.compare(0, 2, "IT") == 0 && digitsOnly(iban.substr(5, 10))) {
      model.abi = iban.substr(5, 5);
      model.cab = iban.substr(10, 5);
    }
    model.bic = trimmed(f_.bic);
    // The form amount less both withholdings and the split-payment tax. splitTax_ was signed, and
    // multiplying by sign_ again restores its typed sign: 122.00 with 22.00 split tax is due as
    // 100.00.
    const int64_t due = Cents::of(f_.amount).count() - Cents::of(d_.ritacc).count() - Cents::of(d_.ritinps).count() -
                        splitTax_ * sign_;
    // Without terms on the document the default Terms are used.
    p.instalments = FpaRules::schedule(due, d_.hasTerms ? d_.terms : FpaRules::Terms{}, d_.date, model);
    doc_.payment = p;
  }

  void attachment() {
    if (trimmed(f_.attachmentName).empty()) return;
    Attachment a;
    a.name = einvoice::FileNames::baseName(trimmed(f_.attachmentName));
    const size_t dot = a.name.rfind('.');
    // "offerta.pdf" gives format "PDF"; a name with no dot, or ending in one, gets no format.
    if (dot != std::string::npos && dot + 1 < a.name.size()) a.format = upperAscii(a.name.substr(dot + 1));
    a.description = trimmed(f_.attachmentDescription);
    a.base64 = einvoice::Base64::encode(f_.attachmentBytes);
    doc_.attachment = a;
  }

  const FpaSource& s_;
  const CompanyData& c_;
  const PartyData& p_;
  const FormData& f_;
  const DocumentData& d_;
  std::vector<std::string>& problems_;
  FpaDocument doc_;
  std::string regime_;
  // A deposit note cited by a description row: its note number, the cited text and the date.
  struct Reference {
    std::string note, text;
    Date date;
  };
  std::vector<Reference> references_;
  std::vector<std::string> texts_;  // free texts waiting for the next line
  bool withholding_ = false, stampRows_ = false;
  int64_t splitTax_ = 0;
  // Set by run() from writtenSign() before any amount is converted.
  int sign_ = 1;
};

}  // namespace

FpaDocument FpaBuilder::build(const FpaSource& source, std::vector<std::string>& problems) {
  return Builder(source, problems).run();
}

// Leading zeros are dropped, and an empty or all-zero number becomes "0": type "FV" with "000123"
// gives "FV/123".
std::string FpaBuilder::numberText(const std::string& type, const std::string& number) {
  std::string n = trimmed(number);
  const size_t first = n.find_first_not_of('0');
  n = first == std::string::npos ? "0" : n.substr(first);
  return trimmed(type) + "/" + n;
}

}  // namespace kob::fatturapa
