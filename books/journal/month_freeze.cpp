// The month-freeze flags, the progressives of a frozen month and the
// freezing screen.
#include "books/journal/month_freeze.h"

#include <map>
#include <tuple>
#include <vector>

#include "books/common/journal_bytes.h"
#include "books/common/outcome_box.h"
#include "books/journal/balance.h"
#include "books/journal/document_types.h"
#include "books/journal/journal_area.h"
#include "books/journal/numbering.h"
#include "books/journal/journal_gateway.h"
#include "books/journal/progressive_rule.h"
#include "books/journal/warehouse_freeze_side.h"
#include "platform/console/console.h"
#include "platform/core/cents.h"
#include "platform/core/picture.h"
#include "platform/dbf/areas_closer.h"
#include "platform/lang/compiler.h"
#include "platform/lang/stdlib.h"
#include "platform/lang/variables.h"
#include "vorlan/data/document_writer.h"
#include "vorlan/data/lock_wait.h"
#include "vorlan/data/table_open.h"
#include "vorlan/forms/message/alert.h"
#include "vorlan/forms/colour_slots.h"
#include "vorlan/forms/engine/dataentry.h"
#include "vorlan/forms/engine/form_engine_catalog.h"
#include "vorlan/forms/message/wait_window.h"
#include "vorlan/forms/message/msgbox.h"
#include "vorlan/forms/window.h"
#include "vorlan/users/user_login.h"

namespace kob::journal {
namespace {

// The code-table key of the month flags; ensureFlags writes TIPO "G" and CODICE "000" for a new
// record so this exact seek finds it.
constexpr const char* kFlagsKey = "G000";
// The user right that run() checks through okUte before any table is opened.
constexpr int kFreezeRight = 8;
// Compared with ThisApp():cUser after right trimming; only this user may set or open months
// flagged "s".
constexpr const char* kSupervisor = "000";

// Two digits with a leading zero, e.g. 3 gives "03", the form used for MESE and in the progressive
// keys.
std::string month2(int m) { return zeroPadded(m, 2); }

// An amount through a picture, as TRANSFORM writes it.
std::string shown(Runtime& rt, int64_t amount, const char* pic) {
  return stdlib::transformText(rt, Value::number(Cents::whole(amount).amount(), 14, 2), Picture::parse(pic));
}

// Exact seek in order 1, which also stays set on the area; a true result needs found() as well as
// the seek.
bool seekFlags(dbf::WorkArea& tabe) {
  tabe.setOrder(1);
  return tabe.seek(Value::text(kFlagsKey), false, false) && tabe.found();
}

// The date being read, centred on the bottom row of the wait window.
void showDate(Runtime& rt, const forms::Window& w, Date d) {
  // Centred on the window's bottom row: a 10-character date in a 30-column window starts at left +
  // 10.
  const forms::WindowGeometry& g = w.geometry();
  const std::string text = d.format("dd/mm/yyyy");
  rt.service<Console>().screen().write(g.bottom, g.left + (g.cols - static_cast<int>(text.size())) / 2, text,
                                      rt.service<forms::ColourSlots>().slot(10));
}

// The month's sums per account, read from `mov` as the freeze counts them.
std::map<ProgressiveAccount, ProgressiveSums> monthSums(Runtime& rt, int month, ProgressiveSums& total,
                                                       const forms::Window* wait) {
  // The scan starts with a soft seek to day 1 of the month in date order and stops at the first
  // row with an empty date or a different year or month, so rows of other months are never read.
  std::map<ProgressiveAccount, ProgressiveSums> out;
  data::TableVisit mov(rt, "mov");
  // Without `mov` the map is empty and `total` is left as the caller passed it.
  if (!mov) return out;
  const int year = DocumentTypes::currentYear(rt);
  mov->setOrder(Numbering::kByDate);
  mov->seek(Value::text(Date::fromYmd(year, month, 1).dtos()), true, false);
  const common::JournalBytes places(mov->table().layout());
  for (; !mov->eof(); mov->skip(1)) {
    const common::JournalRecord r = places.current(*mov);
    if (r.date.empty() || r.date.year() != year || r.date.month() != month) break;
    // Rows that ProgressiveRule does not count are skipped without ending the scan.
    if (!ProgressiveRule::counted(r)) continue;
    if (wait) showDate(rt, *wait, r.date);
    // operator[] creates the account's sums on its first row; each counted row adds to its account
    // and to the running total.
    ProgressiveRule::add(out[ProgressiveRule::accountOf(r)], total, r, +1);
  }
  return out;
}

// The removal of the month's progressives from the current `prg`.
void addMonthRemoval(dbf::WorkArea& prg, const std::string& mm, data::Document& doc) {
  // Erasures are only queued in `doc`; `prg` is unchanged until the document is written, and the
  // caller's order is restored afterwards.
  const int saved = prg.order();
  prg.setOrder(2);
  // Order 2 keys begin with MESE: soft seek to the month, then walk while MESE still matches.
  for (prg.seek(Value::text(mm), true, false); !prg.eof() && prg.text("MESE") == mm; prg.skip(1))
    doc.erase(prg.alias(), prg.recno());
  prg.setOrder(saved);
}

// The stored trial balance is stale once a month is frozen: emptied when its
// table exists and can be had exclusively.
void emptyTrialBalance(Runtime& rt) {
  auto& areas = rt.service<dbf::WorkAreas>();
  // When `prs` is already open in this run, nothing is done.
  if (areas.find("prs")) return;  // someone of this run uses it
  const int previous = areas.currentNumber();
  // If `prs` cannot be opened this way, the previous selection is restored and nothing is emptied.
  if (!data::getArea(rt, "prs", false, true)) {
    areas.select(previous);
    return;
  }
  if (dbf::WorkArea* prs = areas.find("prs")) {
    // Zapped only when it holds records; the area is then closed so `prs` is not left open.
    if (prs->table().recCount() > 0) prs->zap();
    areas.close(prs->number());
  }
  areas.select(previous);
}

void setCong(Runtime& rt, int month, const char* flag) {
  // Only an array CONG with at least `month` elements is changed, so freezes made with no such
  // array change nothing.
  Value cong = rt.service<Variables>().value("CONG");
  if (ArrayData* a = cong.asArray(); a && static_cast<int>(a->items.size()) >= month)
    a->items[static_cast<size_t>(month - 1)] = Value::text(flag);
}

std::string currentUser(Runtime& rt) {
  // Without a THISAPP function the user is empty and never the supervisor.
  if (!rt.functions().contains("THISAPP")) return "";
  Value v = evaluate(rt, "ThisApp():cUser");
  return v.isText() ? std::string(trimRight(v.asText())) : std::string();
}

}  // namespace

bool MonthFreeze::ensureFlags(Runtime& rt) {
  dbf::WorkArea* tabe = rt.service<dbf::WorkAreas>().current();
  if (!tabe) return false;
  // Works on the current area, which the callers make `tabe`; an existing record is left as it is.
  if (seekFlags(*tabe)) return true;
  if (!data::appendBlank(rt)) return false;
  putField(*tabe, "TIPO", Value::text("G"));
  putField(*tabe, "CODICE", Value::text("000"));
  putField(*tabe, "DESCR", Value::text(kOpenFlags));
  data::recStable(rt);
  data::recSignal(rt);
  return true;
}

std::optional<std::string> MonthFreeze::flags(Runtime& rt) {
  data::TableVisit tabe(rt, "tabe");
  if (!tabe || !seekFlags(*tabe)) return std::nullopt;
  // Only the first 12 characters of DESCR, one per month.
  return tabe->text("DESCR").substr(0, 12);
}

bool MonthFreeze::frozen(Runtime& rt, int month) {
  // Documents of class "F" are never frozen, whatever the flags say.
  if (rt.service<Variables>().text("MCLASDOC") == "F") return false;
  std::optional<std::string> f = flags(rt);
  // A missing "G000" gives twelve spaces, and a space is not 'N', so every month counts as frozen;
  // months outside 1..12 are frozen too. With flags "NNNSNNNNNNNN", month 4 reads 'S' and is
  // frozen.
  const std::string text = f ? *f : std::string(12, ' ');
  return month < 1 || month > 12 || text[static_cast<size_t>(month - 1)] != 'N';
}

common::Outcome MonthFreeze::removeMonth(Runtime& rt, std::string_view month) {
  dbf::WorkArea* p = rt.service<dbf::WorkAreas>().current();
  // No current area: refused with an empty message.
  if (!p) return common::Outcome::refused("");
  data::Document doc;
  addMonthRemoval(*p, std::string(month), doc);
  const data::WriteOutcome out = data::DocumentWriter(rt).write(doc);
  // Order 1 is restored whatever the write gave.
  p->setOrder(1);
  common::Outcome removed = common::Outcome::of(out);
  if (!removed.ok())
    removed.message = "Progressivi del mese " + std::string(month) + " non cancellati: " + data::writerReason(out.message);
  return removed;
}

common::Outcome MonthFreeze::freeze(Runtime& rt, std::string_view monthText, bool* unbalanced,
                                    const forms::Window* wait) {
  dbf::WorkArea* prg = rt.service<dbf::WorkAreas>().current();
  if (!prg) return common::Outcome::refused("Archivio dei progressivi non aperto.");
  const std::string mm(monthText);
  // "03" gives 3; text that is not a number makes std::stoi throw.
  const int month = std::stoi(mm);
  ProgressiveSums total;
  const std::map<ProgressiveAccount, ProgressiveSums> sums = monthSums(rt, month, total, wait);
  // Every failure path removes the month's progressives, and a failed removal adds its message on
  // a new line of the returned message.
  auto undo = [&](common::Outcome failed) {
    if (common::Outcome removed = removeMonth(rt, mm); !removed.ok()) failed.message += "\n" + removed.message;
    return failed;
  };
  // The balance is checked before anything is written; with debit 100.00 and credit 90.00 the
  // message shows an imbalance of 10.00.
  if (total.debit != total.credit) {
    if (unbalanced) *unbalanced = true;
    return undo(common::Outcome::refused(
        "\xA7" "Congelamento impossibile:\xA7" "Dare      := " + shown(rt, total.debit, "@E 99,999,999,999.99") +
        "\xA7" "Avere     := " + shown(rt, total.credit, "@E 99,999,999,999.99") +
        "\xA7" "Sbilancio := " + shown(rt, total.debit - total.credit, "@E 99,999,999,999.99") + "\xA7"));
  }
  // The month's old progressives go and the new ones come in one write:
  // either the month is frozen anew or it stays as it was.
  data::Document doc;
  // Removals, one record per account and the total record go in one document, so the old and new
  // rows are written together.
  addMonthRemoval(*prg, mm, doc);
  for (const auto& [account, s] : sums) doc.append(prg->alias(), ProgressiveRule::fields(account, mm, s));
  ProgressiveSums r;
  r.debit = total.debit;
  r.credit = total.credit;
  // Only debit and credit of the total go into the total record; the other sums stay at their
  // defaults.
  doc.append(prg->alias(), ProgressiveRule::fields(ProgressiveRule::totalAccount(), mm, r));
  std::string failure;
  data::DocumentWriter writer(rt);
  // The trapped write may fill `failure` itself; otherwise the writer's reason is used when the
  // write is not ok.
  const data::WriteOutcome out = JournalGateway::trappedWrite(rt, writer, doc, failure);
  if (!out.ok() && failure.empty()) failure = data::writerReason(out.message);
  // Order 1 is restored before the undo so removeMonth starts from the same state on every path.
  prg->setOrder(1);
  if (!failure.empty())
    return undo(common::Outcome::refused("Congelamento del mese " + mm + " non riuscito:\n" + failure));
  // The stored trial balance is emptied only after a successful write.
  emptyTrialBalance(rt);
  return common::Outcome::done();
}

bool MonthFreeze::freezeMonth(Runtime& rt, std::string_view monthText, bool wait) {
  const std::string mm(monthText);
  bool unbalanced = false;
  common::Outcome out;
  {
    // The wait window lives only in this block, so it is gone before any alert or message; its
    // window is passed to freeze even when `wait` is false.
    forms::WaitWindow window(rt);
    if (wait) window.show("Attendere prego \xA7\xA7 elaborazione in corso ..... ");
    out = freeze(rt, mm, &unbalanced, window.window());
  }
  if (out.ok()) return true;
  // On failure the month's CONG element goes back to "N", so the flags saved by run() show it
  // open.
  setCong(rt, std::stoi(mm), "N");
  // An imbalance is shown as a one-button alert; other failures go through common::tell.
  if (unbalanced) forms::Alert(rt, {out.message, forms::alertButtons(1)}).run();
  else common::tell(rt, out);
  return false;
}

namespace {

// The screen's state: OLD, CONG and TOT as privates of the run.
struct FreezeState {
  explicit FreezeState(Runtime& rt) : scope(rt) {}
  // Privates declared through this scope exist while the FreezeState lives, that is for the whole
  // screen.
  PrivateScope scope;
  std::string old;
  Value cong, tot;
};

void loadTotals(Runtime& rt, std::vector<Value>& tot) {
  data::TableVisit prg(rt, "prg");
  if (!prg) return;
  prg->setOrder(1);
  for (int m = 1; m <= 12; ++m) {
    // The key of the total record freeze() writes for month m; a month with no such record gets 0,
    // so 12 values are pushed whenever `prg` opens.
    const bool found = prg->seek(Value::text("R000000      " + month2(m)), false, false) && prg->found();
    tot.push_back(Value::number(found ? prg->number("DARE") : 0, 13, 2));
  }
}

// One character per element: the first character of a non-empty text, else "N"; {"S", "", 5} gives
// "SNN".
std::string congText(const Value& cong) {
  std::string out;
  if (ArrayData* a = cong.asArray())
    for (const Value& v : a->items) out += v.isText() && !v.asText().empty() ? std::string(1, v.asText()[0]) : "N";
  return out;
}

// Opens or freezes the months whose flag changed.
void applyChanges(Runtime& rt, const std::string& old, Value& cong, bool supervisor) {
  // `prg` is kept selected because removeMonth and freezeMonth work on the current area.
  data::TableVisit prg(rt, "prg", data::TableVisit::Keep::selection);
  for (int m = 1; m <= 12; ++m) {
    // Rebuilt for each month because freezeMonth may set an earlier element back to "N".
    const std::string now = congText(cong);
    const char was = old[static_cast<size_t>(m - 1)], is = now[static_cast<size_t>(m - 1)];
    if (was == is) continue;
    if (is == 'N') {
      // A month frozen by the supervisor is opened only by the supervisor; other months open for
      // anyone.
      if (was != 's' || supervisor) {
        common::tell(rt, MonthFreeze::removeMonth(rt, month2(m)));
        WarehouseFreezeSide::open(rt, month2(m));
      }
    } else if (was == 'N' && MonthFreeze::freezeMonth(rt, month2(m), true)) {
      WarehouseFreezeSide::freeze(rt, month2(m));
    }
  }
}

}  // namespace

void MonthFreeze::run(Runtime& rt, bool december) {
  if (!users::okUte(rt, kFreezeRight)) return;
  auto& areas = rt.service<dbf::WorkAreas>();
  if (!data::netAprFile(rt, "semnet\xA7tabe\xA7pdc\xA7mov\xA7*prg" + WarehouseFreezeSide::tables(rt))) return;
  // Every area opened above is closed on any return from here.
  dbf::AreasCloser closeAll{areas};
  data::TableVisit tabe(rt, "tabe", data::TableVisit::Keep::selection);
  // ensureFlags needs `tabe` current; a missing record that cannot be written or a lock held
  // elsewhere both stop the screen.
  if (!ensureFlags(rt) || !data::recLock(rt)) {
    forms::msgStop(rt, "Mesi congelati non modificabili: il record dei mesi \xE8 bloccato da un altro utente.", "ERRORE");
    return;
  }
  // Kept because the later table visits move `tabe`; the flags are written back to this record.
  const uint32_t flagRecord = tabe->recno();
  FreezeState st(rt);
  // Padded to 12 so the indexing by month - 1 below stays in range when DESCR is short.
  st.old = padRight(tabe->text("DESCR").substr(0, 12), 12);
  std::vector<Value> cong, tot;
  for (char c : st.old) cong.push_back(Value::text(std::string(1, c)));
  loadTotals(rt, tot);
  st.scope.declare("OLD", Value::text(st.old));
  Value& congVar = st.scope.declare("CONG", Value::array(cong));
  // NTOTGEL is the sum of the twelve month totals read from `prg`.
  double grand = 0;
  for (const Value& v : tot) grand += v.asNumber();
  st.scope.declare("TOT", Value::array(tot));
  st.scope.declare("NTOTGEL", Value::number(grand, 16, 2));
  const bool supervisor = currentUser(rt) == kSupervisor;
  std::string kept;
  // December is opened and frozen again without the form; `prg` stays selected for freezeMonth.
  if (december) {
    data::TableVisit prg(rt, "prg", data::TableVisit::Keep::selection);
    WarehouseFreezeSide::open(rt, "12");
    if (freezeMonth(rt, "12", true)) WarehouseFreezeSide::freeze(rt, "12");
  } else {
    std::optional<forms::FormSpec> form = rt.service<forms::FormCatalog>().find(rt, "gelato");
    if (!form) {
      forms::msgStop(rt, "Maschera dei mesi congelati non disponibile.", "ERRORE");
      return;
    }
    // A cancelled form leaves before applyChanges, but the flags are still written back below.
    if (!forms::dataEntry(rt, *form)) return;
    ArrayData* a = congVar.asArray();
    for (int m = 1; m <= 12 && a; ++m) {
      Value& v = a->items[static_cast<size_t>(m - 1)];
      const char was = st.old[static_cast<size_t>(m - 1)];
      // A month the supervisor freezes is stored as "s".
      if (supervisor && v.isText() && v.asText() == "S") v = Value::text("s");
      // Other users cannot change an "s" month: its flag is put back and its number is listed for
      // the message.
      if (!supervisor && was == 's') {
        v = Value::text("s");
        kept += month2(m) + " ";
      }
    }
    applyChanges(rt, st.old, congVar, supervisor);
  }
  areas.select(tabe->number());
  tabe->goTo(flagRecord);
  std::string descr = padRight(tabe->text("DESCR"), 30);
  // The first 12 characters of DESCR get the final flags; the rest of DESCR, padded to 30, is
  // kept.
  descr.replace(0, 12, congText(congVar));
  putField(*tabe, "DESCR", Value::text(descr));
  data::recStable(rt);
  data::recSignal(rt);
  // Shown after the flags are saved.
  if (!kept.empty())
    forms::msgStop(rt, "Impossibile scongelare i mesi:\n" + kept + "\n\nContattare il supervisore.", "ATTENZIONE");
}

}  // namespace kob::journal
