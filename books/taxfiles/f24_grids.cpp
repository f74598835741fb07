// The sections of an F24 form, each edited in a grid over `tf24`, a new
// temporary copy of the section's stored lines; the totals shown beside
// the grid and in the form.
#include "books/common/form_field.h"
#include "books/common/outcome_box.h"
#include "books/taxfiles/f24_editing.h"
#include "books/taxfiles/taxfiles_names.h"
#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/compiler.h"
#include "platform/lang/variables.h"
#include "vorlan/data/area_stack.h"
#include "vorlan/data/table_definition.h"
#include "vorlan/data/table_open.h"
#include "vorlan/data/table_paths.h"
#include "vorlan/forms/engine/form_engine.h"
#include "vorlan/forms/grid/grid.h"

namespace kob::taxfiles {
namespace {

constexpr const char* kCopy = "tf24";
constexpr const char* kSectionNames[] = {"Erario", "INPS", "Regioni", "ICI", "INAIL"};

dbf::WorkArea* copyArea(Runtime& rt) { return rt.service<dbf::WorkAreas>().find(kCopy); }

void put(dbf::WorkArea& a, const char* name, const Value& v) { a.put(a.fieldPos(name) - 1, v); }

void fillCopy(dbf::WorkArea& tmp, const std::vector<F24Line>& lines) {
  for (const F24Line& l : lines) {
    if (!tmp.append(false)) return;
    put(tmp, "SEZIONE", Value::text(std::string(1, l.section)));
    put(tmp, "TRIBUTO", Value::text(l.tributo));
    put(tmp, "RATEAZ", Value::text(l.rateaz));
    put(tmp, "ANNO", Value::text(l.anno));
    put(tmp, "SEDE", Value::text(l.sede));
    put(tmp, "MATRINPS", Value::text(l.matrinps));
    put(tmp, "PERINI", Value::text(l.perini));
    put(tmp, "PERFIN", Value::text(l.perfin));
    put(tmp, "DEBITO", Value::number(l.debit.amount(), 12, 2));
    put(tmp, "CREDITO", Value::number(l.credit.amount(), 12, 2));
    tmp.commit();
  }
}

// A new temporary `tf24` with the section's stored lines, selected; the
// area before it pushed for the grid's POPAREA.
bool openCopy(Runtime& rt, char section) {
  const std::optional<data::TableDefinition> def = data::readTableDefinition(rt, "f24");
  if (!def) return false;
  const std::string file = rt.service<data::TempTables>().reserve(data::tempName(rt, "_tmp_f24"));
  if (!rt.service<data::AreaStack>().push("f24")) return false;
  if (!data::createTable(rt, file, *def) || !data::dbOpen(rt, {"f24", true, false, false, kCopy, file})) return false;
  dbf::WorkArea* tmp = copyArea(rt);
  if (!tmp) return false;
  rt.service<dbf::WorkAreas>().select(tmp->number());
  tmp->setOrder(0);
  fillCopy(*tmp, readF24Lines(rt, editedF24Head(rt).code, section));
  tmp->unlock(0);
  tmp->goTop();
  return true;
}

void closeCopy(Runtime& rt) {
  auto& areas = rt.service<dbf::WorkAreas>();
  if (dbf::WorkArea* tmp = areas.find(kCopy)) areas.close(tmp->number());
  rt.service<data::TempTables>().sweep();
}

// A row with nothing typed: the office or region it may hold is the grid's
// default, not the user's.
bool blank(const F24Line& l) {
  return trimmed(l.tributo).empty() && trimmed(l.rateaz).empty() && trimmed(l.anno).empty() &&
         trimmed(l.matrinps).empty() && trimmed(l.perini).empty() && trimmed(l.perfin).empty() &&
         l.debit == Cents() && l.credit == Cents();
}

// The lines of the copy; an empty row left at the end of the grid is none.
std::vector<F24Line> copyLines(dbf::WorkArea& tmp) {
  std::vector<F24Line> out;
  for (tmp.goTop(); !tmp.eof(); tmp.skip(1))
    if (F24Line l = f24LineOf(tmp); !blank(l)) out.push_back(std::move(l));
  return out;
}

// The section's lines stored from the grid (F10) or removed (Shift+F3).
void storeSection(Runtime& rt, char section, int key) {
  dbf::WorkArea* tmp = copyArea(rt);
  if (!tmp || (key != key::kF10 && key != -12)) return;
  const std::vector<F24Line> lines = key == -12 ? std::vector<F24Line>{} : copyLines(*tmp);
  if (!common::tell(rt, storeF24Section(rt, editedF24Head(rt), section, lines))) return;
  setEditedF24Exists(rt, true);
  rt.service<F24Editing>().existed = true;
}

// PREPF24(section, entering, key).
bool prepF24(Runtime& rt, char section, bool start, int key) {
  F24Editing& e = rt.service<F24Editing>();
  const size_t i = static_cast<size_t>(f24SectionIndex(section));
  if (start) {
    takeF24FormValues(rt);
    if (!openCopy(rt, section)) return false;
    const F24Totals t = f24Totals(copyLines(*copyArea(rt)));
    copyArea(rt)->goTop();
    e.totals.debit[i] = t.debit[i];
    e.totals.credit[i] = t.credit[i];
    drawF24SectionTotals(rt, section);
    return true;
  }
  storeSection(rt, section, key);
  closeCopy(rt);
  return true;
}

bool logicalArg(const Args& a, int i) { return a[i].isLogical() && a[i].asLogical(); }
int keyArg(const Args& a, int i) { return a[i].isNumber() ? static_cast<int>(a[i].asNumber()) : 0; }

template <char Section>
Value prepSection(Runtime& rt, Args& a) {
  return Value::logical(prepF24(rt, Section, logicalArg(a, 0), keyArg(a, 1)));
}

char sectionArg(const Args& a) {
  const std::string s = a[0].isText() ? trimmed(a[0].asText()) : std::string();
  return s.empty() || f24SectionIndex(s[0]) < 0 ? 'E' : s[0];
}

bool isAmountField(const forms::VrlGet& g, const char* field) {
  const std::string src = upperAscii(g.texts().source);
  return src.size() >= std::string(field).size() && src.compare(src.size() - std::string(field).size(), std::string::npos, field) == 0;
}

// The value of the grid's column `field` for the row being edited: the
// value being typed when that column is active.
Cents editedAmount(Runtime& rt, forms::FormEngine& grid, const char* field) {
  for (int p = 1; p <= grid.size(); ++p) {
    const forms::VrlGet& g = grid.get(p);
    if (!isAmountField(g, field)) continue;
    const Value* typed = rt.service<Variables>().find("_VAR");
    const Value v = grid.activePos() == p && typed ? *typed : g.value();
    return v.isNumber() ? Cents::of(v.asNumber()) : Cents();
  }
  return Cents();
}

// TOTF24(section [, quiet]): the section's totals over `tf24`, the row
// being edited with the values on screen.
bool totF24(Runtime& rt, char section, bool quiet) {
  const Value* init = rt.service<Variables>().find("_INIT");
  if (init && init->isLogical() && init->asLogical()) return true;
  dbf::WorkArea* tmp = copyArea(rt);
  if (!tmp) return true;
  auto* grid = dynamic_cast<forms::GridForm*>(common::currentForm(rt));
  const uint32_t here = tmp->recno();
  const uint32_t edited = grid ? static_cast<uint32_t>(grid->curRec()) : 0;
  Cents debit, credit;
  for (tmp->goTop(); !tmp->eof(); tmp->skip(1)) {
    if (tmp->recno() == edited) continue;
    debit += tmp->cents("DEBITO");
    credit += tmp->cents("CREDITO");
  }
  tmp->goTo(here);
  if (grid && edited > 0) {
    debit += editedAmount(rt, *grid, "->DEBITO");
    credit += editedAmount(rt, *grid, "->CREDITO");
  }
  F24Editing& e = rt.service<F24Editing>();
  const size_t i = static_cast<size_t>(f24SectionIndex(section));
  e.totals.debit[i] = debit;
  e.totals.credit[i] = credit;
  if (!quiet) drawF24SectionTotals(rt, section);
  return true;
}

// F24RIGAVUOTA(): the row being typed has every column blank, zero or as
// its default put it, and is left with a key that moves (Up, Down) or ends the grid (F3, F10, Esc):
// an empty new row is let go as in the journal's grid, Enter on it is not.
bool emptyRowLeft(Runtime& rt) {
  auto* grid = dynamic_cast<forms::GridForm*>(common::currentForm(rt));
  if (!grid) return false;
  const Value* exit = rt.service<Variables>().find("_EXITKEY");
  const int k = exit && exit->isNumber() ? static_cast<int>(exit->asNumber()) : 0;
  if (k != key::kUp && k != key::kDown && k != key::kF3 && k != key::kF10 && k != key::kEsc) return false;
  const Value* typed = rt.service<Variables>().find("_VAR");
  for (int p = 1; p <= grid->size(); ++p) {
    const forms::VrlGet& g = grid->get(p);
    const Value v = grid->activePos() == p && typed ? *typed : g.value();
    if (v.isEmpty()) continue;
    if (g.texts().defaultExpr.empty() || !v.isText()) return false;
    const Value d = grid->eval(g.texts().defaultExpr);
    if (!d.isText() || trimmed(d.textCopy()) != trimmed(v.textCopy())) return false;
  }
  return true;
}

Value fnTotF24(Runtime& rt, Args& a) {
  const bool quiet = logicalArg(a, 1);
  return Value::logical(totF24(rt, sectionArg(a), quiet));
}

Value fnDispTotF24(Runtime& rt, Args& a) {
  drawF24SectionTotals(rt, sectionArg(a));
  return Value::logical(true);
}

// F24TOT(): the totals of the stored lines in the form; false, so that the
// form goes on.
Value fnF24Tot(Runtime& rt, Args&) {
  closeCopy(rt);
  rt.service<F24Editing>().totals = f24Totals(readF24Lines(rt, editedF24Head(rt).code));
  drawF24Totals(rt);
  return Value::logical(false);
}

std::string totalsLine(const char* name, Cents debit, Cents credit) {
  return padRight(name, 10) + f24Money(debit, 18) + f24Money(credit, 18) + f24Money(debit - credit, 18);
}

}  // namespace

std::string f24Money(Cents c, size_t width) {
  std::string out;
  if (c != Cents() && c.appendItalian(out, width)) return out;
  return std::string(width, ' ');
}

forms::FormEngine* takeF24FormValues(Runtime& rt) {
  forms::FormEngine* form = common::currentForm(rt);
  while (form && form->formName() != "anaf24") form = form->savedForm();
  if (!form) return nullptr;
  for (int i = 1; i <= form->size(); ++i) {
    const forms::VrlGet& g = form->get(i);
    if (!g.texts().source.empty()) compile(rt, g.texts().source)->assign(rt, g.value());
  }
  return form;
}

void drawF24Totals(Runtime& rt) {
  forms::FormEngine* form = common::currentForm(rt);
  while (form && form->formName() != "anaf24") form = form->savedForm();
  if (!form || form->size() < 1) return;
  const F24Totals& t = rt.service<F24Editing>().totals;
  const int row = form->get(1).row() + 5;
  const int col = form->left() + 1;
  Screen& screen = rt.service<Console>().screen();
  const uint8_t attr = form->standardColour();
  for (size_t i = 0; i < 5; ++i)
    screen.write(row + static_cast<int>(i), col, totalsLine(kSectionNames[i], t.debit[i], t.credit[i]), attr);
  screen.write(row + 5, col, totalsLine("Totale", t.totalDebit(), t.totalCredit()), attr);
}

void drawF24SectionTotals(Runtime& rt, char section) {
  forms::FormEngine* form = common::currentForm(rt);
  if (!form) return;
  const F24Editing& e = rt.service<F24Editing>();
  const size_t i = static_cast<size_t>(f24SectionIndex(section));
  const int col = std::min(form->left() + form->cols() + 1, 128 - 36);
  Screen& screen = rt.service<Console>().screen();
  screen.write(20, col, f24Money(e.totals.debit[i], 18) + f24Money(e.totals.credit[i], 18), form->standardColour());
  screen.write(21, col, std::string(18, ' ') + f24Money(e.totals.debit[i] - e.totals.credit[i], 18), form->standardColour());
}

void registerF24Grids(Runtime& rt) {
  FunctionRegistry& f = rt.functions();
  f.add(names::kPrepF24, [](Runtime& rt, Args& a) {
    return Value::logical(prepF24(rt, sectionArg(a), logicalArg(a, 1), keyArg(a, 2)));
  });
  f.add(names::kPrepEF24, prepSection<'E'>);
  f.add(names::kPrepIF24, prepSection<'I'>);
  f.add(names::kPrepRF24, prepSection<'J'>);
  f.add(names::kPrepCF24, prepSection<'K'>);
  f.add(names::kPrepLF24, prepSection<'L'>);
  f.add(names::kTotF24, fnTotF24);
  f.add(names::kF24RigaVuota, [](Runtime& rt, Args&) { return Value::logical(emptyRowLeft(rt)); });
  f.add(names::kDispTotF24, fnDispTotF24);
  f.add(names::kF24Tot, fnF24Tot);
}

}  // namespace kob::taxfiles
