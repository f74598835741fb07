// The rows of a register print, read once per row.
#include "books/vat/register_rows.h"

#include "books/ledgers/ledgers_names.h"
#include "platform/lang/named_call.h"

namespace kob::vat {

// Only the outermost Run resets on entry and on exit; nested ones leave the state to it, so
// nothing read before a run is reused and nothing from it outlives it.
RegisterRows::Run::Run(Runtime& rt) : rows_(rt.service<RegisterRows>()), outer_(!rows_.running_) {
  if (!outer_) return;
  rows_.reset();
  rows_.running_ = true;
}

RegisterRows::Run::~Run() {
  if (!outer_) return;
  // running_ is cleared first, so any call after the run reads afresh.
  rows_.running_ = false;
  rows_.reset();
}

void RegisterRows::reset() {
  fields_.reset();
  fieldsOf_ = nullptr;
  table_ = nullptr;
  area_ = 0;
  recno_ = 0;
  built_ = false;
  figuresRead_ = false;
  figuresArea_ = 0;
  figuresTable_ = nullptr;
  figuresRecno_ = 0;
  partyNames_.clear();
  partyCells_.clear();
  columns_.clear();
  codes_.clear();
  headDescr_.clear();
  headKept_ = false;
}

// Keyed by type and code; the name comes from VISDESCON when it is registered, "" otherwise or for
// a non-text answer, and within a run even that "" is kept.
std::string RegisterRows::partyName(std::string_view type, std::string_view code) {
  std::string key(type);
  key += code;
  if (running_)
    if (auto it = partyNames_.find(key); it != partyNames_.end()) return it->second;
  std::optional<Value> v = callIfRegistered(rt_, ledgers::names::kVisDesCon, {Value::text(type), Value::text(code)});
  std::string name = v && v->isText() ? v->textCopy() : std::string();
  if (running_) partyNames_.emplace(std::move(key), name);
  return name;
}

const Value& RegisterRows::partyCell(std::string_view type, std::string_view code, size_t width) {
  // The width leads the key as one character, so one party shown at widths 26 and 31 has two
  // entries.
  std::string key(1, static_cast<char>(width));
  key += type;
  key += code;
  if (running_)
    if (auto it = partyCells_.find(key); it != partyCells_.end()) return it->second;
  std::string name = partyName(type, code);
  name.resize(width, ' ');
  // Outside a run the returned reference is the shared made_, overwritten by the next such call.
  if (!running_) return made_ = Value::text(name);
  return partyCells_.emplace(std::move(key), Value::text(name)).first->second;
}

const Value& RegisterRows::blanks(size_t width) {
  // Grown to width plus one so `width` is a valid index; reset() does not clear it, so blanks
  // outlive runs.
  if (blanks_.size() <= width) blanks_.resize(width + 1);
  Value& v = blanks_[width];
  if (!v.isText()) v = Value::text(std::string(width, ' '));
  return v;
}

const Value& RegisterRows::column(std::string_view s, size_t width) {
  std::string& text = columnText_;
  text.assign(s.substr(0, width));
  text.resize(width, ' ');
  // Short widths, and any width outside a run, share made_; a long column is rebuilt only when its
  // text differs from the last one of that width.
  if (width <= Value::kInlineText || !running_) return made_ = Value::text(text);
  if (columns_.size() <= width) columns_.resize(width + 1);
  auto& [last, cell] = columns_[width];
  if (!cell.isText() || last != text) {
    last = text;
    cell = Value::text(text);
  }
  return cell;
}

const JournalFields& RegisterRows::fields(dbf::WorkArea& a) {
  // Outside a run the field places are found on every call; fieldsOf_ stays null then, so a run
  // finds them afresh.
  if (!running_ || !fields_ || fieldsOf_ != &a.table()) {
    fields_.emplace(a);
    fieldsOf_ = running_ ? &a.table() : nullptr;
  }
  return *fields_;
}

const RowFigures& RegisterRows::figures(dbf::WorkArea& a) {
  // Same area, table and record as last read within a run: the figures are reused.
  if (running_ && figuresRead_ && figuresArea_ == a.number() && figuresTable_ == &a.table() && figuresRecno_ == a.recno())
    return figures_;
  const JournalFields& f = fields(a);
  figures_.debit = f.cents(a, JournalFields::DARE);
  figures_.credit = f.cents(a, JournalFields::AVERE);
  figures_.vat = f.cents(a, JournalFields::IVA);
  figures_.vatCode.clear();
  f.appendText(a, JournalFields::ALIQUO, figures_.vatCode);
  // Cleared so vatCode() looks the new row's code up.
  figures_.code = nullptr;
  figuresArea_ = a.number();
  figuresTable_ = &a.table();
  figuresRecno_ = a.recno();
  // Outside a run the flag stays false, so the next call reads again.
  figuresRead_ = running_;
  return figures_;
}

const VatCodeInfo& RegisterRows::vatCode(dbf::WorkArea& a) {
  const RowFigures& f = figures(a);
  if (f.code) return *f.code;
  // A register has a few codes: within a run the first ones met are kept at hand.
  for (const auto& [code, info] : codes_)
    if (code == f.vatCode) return *(figures_.code = info);
  figures_.code = &rt_.service<VatCodes>().of(f.vatCode);
  // At most 16 codes are kept; codes beyond them are asked of VatCodes each time.
  if (running_ && codes_.size() < kCodesAtHand) codes_.emplace_back(f.vatCode, figures_.code);
  return *figures_.code;
}

const RegisterRowCells& RegisterRows::cells(dbf::WorkArea& a, const std::function<void(RegisterRowCells&)>& build) {
  if (const RegisterRowCells* built = builtCells(a)) return *built;
  area_ = a.number();
  table_ = &a.table();
  recno_ = a.recno();
  // Both lines start empty, so a row whose letter builds nothing prints no columns.
  cells_.first.count = cells_.second.count = 0;
  build(cells_);
  built_ = running_;
  return cells_;
}

Value* RegisterRows::find(const char* name) {
  // Only the interning is done once per literal; visibility is asked on every call.
  auto [at, added] = names_.try_emplace(name, nullptr);
  if (added) at->second = rt_.service<Variables>().intern(name);
  return at->second->visible();
}

Value& RegisterRows::variable(const char* name) {
  Value* v = find(name);
  // No visible variable: a public one is created holding an empty value.
  return v ? *v : rt_.service<Variables>().setPublic(name, Value());
}

}  // namespace kob::vat
