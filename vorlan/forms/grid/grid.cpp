// GridForm: the row loop of a grid form over the records of a table.
#include "vorlan/forms/grid/grid.h"

#include <algorithm>

#include "platform/console/console.h"
#include "platform/lang/named_call.h"
#include "platform/lang/runtime.h"
#include "platform/lang/variables.h"
#include "vorlan/forms/engine/form_engine_catalog.h"
#include "vorlan/forms/message/msgbox.h"

namespace kob::forms {

namespace {

using widgets::ExitState;

constexpr std::string_view kWarningTitle = "ATTENZIONE!!!";

// The function a form names, with or without its "()"; a missing one is skipped.
void callGridFunction(Runtime& rt, std::string_view name, std::vector<Value> args) {
  // The name is cut at its first '(', so "PREP()" and "PREP" call the same function.
  callIfRegistered(rt, name.substr(0, name.find('(')), std::move(args));
}

}  // namespace

GridForm::GridForm(Runtime& rt) : FormEngine(rt) {}

// Going past the last field queues Down, so the read ends with Down and act moves to the next
// record.
void GridForm::wrapped(bool down) { console().queue().push(down ? key::kDown : key::kUp); }

// Esc and Shift+F3 drop the edit buffer, so its changed text and the field position are saved
// before the base class handles the key.
void GridForm::applyKey(widgets::FieldEditor& f, const KeyEvent& ev) {
  if (!ev.isMouse() && (ev.code == key::kEsc || ev.code == key::kShiftF3) && f.buffer() && f.changed()) {
    typedPos_ = position();
    typed_ = f.buffer()->value();
  }
  FormEngine::applyKey(f, ev);
}

// Takes every field's value, with the field that was left replaced by its typed text. typedPos_ is
// reset to 0 before each read, so text typed in an earlier row is never used.
void GridForm::keepTyped() {
  kept_.clear();
  for (int i = 1; i <= size(); ++i) kept_.push_back(get(i).value());
  if (typedPos_ >= 1 && typedPos_ <= size()) kept_[static_cast<size_t>(typedPos_ - 1)] = typed_;
}

// Runs after showRow has loaded the record again; it puts back only the values that differ, then
// clears the copy so it is used once.
void GridForm::showKept() {
  if (kept_.empty()) return;
  for (int i = 1; i <= size(); ++i) {
    VrlGet& f = get(i);
    const Value& v = kept_[static_cast<size_t>(i - 1)];
    if (f.value().sameAs(v)) continue;
    f.setValue(v);
    if (!f.hidden()) f.display(console().screen());
  }
  kept_.clear();
  // Descriptions and the totals line drawn again from the figures typed.
  decodeAll();
}

// The start call passes only true; later calls pass false and the key that ended the grid.
void GridForm::callPrepare(bool start, int key) {
  if (start)
    callGridFunction(runtime(), prepare_, {Value::logical(true)});
  else
    callGridFunction(runtime(), prepare_, {Value::logical(false), Value::integer(key)});
}

// Hidden fields are not moved.
void GridForm::placeFields(int screenRow) {
  for (int i = 1; i <= size(); ++i)
    if (!get(i).hidden()) get(i).moveTo(screenRow + rowOffsets_[static_cast<size_t>(i - 1)], get(i).col());
}

// _INIT is true only while the fields load, and is set back to false after.
void GridForm::showRow() {
  Variables& vars = runtime().service<Variables>();
  vars.assign("_INIT", Value::logical(true));
  loadAll(true);
  vars.assign("_INIT", Value::logical(false));
}

// Draws `rows` records from floor_, each at its own screen lines, then puts the fields back on the
// highlighted row for the next read.
void GridForm::display(int rows) {
  for (int k = 0; k < rows; ++k) {
    table_->goTo(floor_ + k);
    placeFields(recordRow(k + 1));
    showRow();
  }
  placeFields(recordRow(highlight_));
}

int GridForm::recordRow(int visible) const { return top() + (visible - 1) * rowHeight_; }

void GridForm::redraw() {
  console().screen().clearRect(top(), left(), rowfin_, colfin_, standardColour());
  display(maxRow_);
}

// Counts the records from floor_ to the end, capped at the page and never below 0. For example,
// maxrec_ 12, floor_ 10 and numrows_ 5 give 3.
void GridForm::recomputeMaxRow() { maxRow_ = std::clamp(maxrec_ - floor_ + 1, 0, numrows_); }

void GridForm::refreshGrid() {
  floor_ = 1;
  maxrec_ = table_->count();
  maxRow_ = std::min(maxrec_, numrows_);
  highlight_ = 1;
  // An empty table with append allowed gets one blank record, and editing starts in appending
  // mode.
  if (maxrec_ == 0 && append_) {
    table_->appendBlank();
    maxrec_ = maxRow_ = 1;
    appending_ = true;
  }
  redraw();
  curRec_ = 1;
  ceiling_ = maxRow_;
}

bool GridForm::activate(const std::string& prepare, bool append) {
  prepare_ = prepare;
  runtime().service<Variables>().assign("_INIT", Value::logical(true));
  callPrepare(true);
  table_ = runtime().service<GridTables>().current(runtime());
  // Append (and F5 insert) is allowed only on a table without an active order.
  append_ = append && !table_->indexed();
  for (int i = 1; i <= size(); ++i) {
    rowOffsets_.push_back(get(i).row() - top());
    // The row height is the deepest visible field's offset plus 1; offsets 0 and 1 give 2 lines
    // per record.
    if (!get(i).hidden()) rowHeight_ = std::max(rowHeight_, rowOffsets_.back() + 1);
  }
  show(2, false);
  rowfin_ = top() + rows() - 1;
  colfin_ = left() + cols() - 1;
  // For example, 10 client rows with rowHeight_ 3 show 3 records.
  numrows_ = std::max(1, rows() / rowHeight_);
  toscroll_ = numrows_;
  refreshGrid();
  // An empty table without append ends at once, without a read.
  Step step = maxrec_ > 0 ? Step::Go : Step::End;
  while (step == Step::Go) {
    table_->goTo(curRec_);
    placeFields(recordRow(highlight_));
    showRow();
    showKept();
    if (appending_) curGet_ = 1;
    typedPos_ = 0;
    read(curGet_);
    curGet_ = std::max(1, position());
    // A killed read counts as Esc. Only an exit by Write confirms a non-navigation key.
    const bool escaped = killed() || lastExitState() == ExitState::Escape;
    const int key = escaped ? key::kEsc : exitKey();
    appending_ = false;
    step = act(key, !escaped && lastExitState() == ExitState::Write);
    // After act moves floor_ and highlight_, these give the record and the last visible record for
    // the next pass.
    curRec_ = floor_ + highlight_ - 1;
    ceiling_ = floor_ + maxRow_ - 1;
  }
  callGridFunction(runtime(), "POPAREA", {});
  return close();
}

GridForm::Step GridForm::act(int key, bool confirmed) {
  switch (key) {
    case key::kEsc:
      return onEsc();
    // Shift+F3 arrives as -12.
    case -12:
      return onEmpty();
    case key::kF3:
      return onDelete();
    case key::kF5:
      if (append_) onInsert();
      return Step::Go;
    case key::kDown:
      onDown();
      return Step::Go;
    case key::kUp:
      onUp();
      return Step::Go;
    case key::kCtrlPgUp:
      if (curRec_ > 1) refreshGrid();
      return Step::Go;
    case key::kF12:
      refreshGrid();
      return Step::Go;
    case key::kPgUp:
      if (floor_ > 1) {
        // Scrolls back by one page, not past record 1, keeping the highlight row.
        floor_ = std::max(1, floor_ - toscroll_);
        recomputeMaxRow();
        redraw();
      }
      return Step::Go;
    case key::kCtrlPgDn:
      if (ceiling_ < maxrec_) {
        // Shows the last page with the last row highlighted. For example, maxrec_ 23 and numrows_
        // 5 give floor_ 19 and highlight_ 5.
        floor_ = std::max(1, maxrec_ - numrows_ + 1);
        recomputeMaxRow();
        redraw();
        highlight_ = maxRow_;
      }
      return Step::Go;
    case key::kPgDn:
      if (ceiling_ < maxrec_) {
        floor_ = std::min(floor_ + numrows_, maxrec_);
        recomputeMaxRow();
        redraw();
        highlight_ = std::min(highlight_, maxRow_);
      }
      return Step::Go;
    default:
      // An unconfirmed key just continues the loop; a confirmed one tells the preparation function
      // and ends the grid.
      if (!confirmed) return Step::Go;
      callPrepare(false, key);
      return Step::End;
  }
}

GridForm::Step GridForm::onEsc() {
  // An Esc already waiting is consumed and ends the grid without the question.
  if (auto next = console().nextKey(); next && !next->isMouse() && next->code == key::kEsc) {
    console().inkey(0);
    return Step::End;
  }
  // Answering No keeps the typed row, which showKept puts back on the next pass.
  if (msgNoYes(runtime(), "Confermi l'abbandono senza registrazione?", kWarningTitle)) return Step::End;
  keepTyped();
  return Step::Go;
}

GridForm::Step GridForm::onEmpty() {
  if (!msgNoYes(runtime(), "Confermi la cancellazione?", kWarningTitle)) {
    keepTyped();
    return Step::Go;
  }
  // The table is emptied only after Yes, and the preparation function then gets -12.
  table_->empty();
  callPrepare(false, -12);
  return Step::End;
}

GridForm::Step GridForm::onDelete() {
  table_->goTo(curRec_);
  table_->removeCurrent();
  // Deleting the only record ends the grid, unless append is allowed, in which case a blank record
  // takes its place.
  if (maxrec_ == 1) {
    if (!append_) return Step::End;
    table_->appendBlank();
    appending_ = true;
    floor_ = highlight_ = maxRow_ = 1;
    redraw();
    return Step::Go;
  }
  --maxrec_;
  recomputeMaxRow();
  // maxRow_ is 0 when the deleted record was alone on the last page. For example, maxrec_ 6 and
  // floor_ 6 go to maxrec_ 5, so a blank record is appended and floor_ set on it.
  if (maxRow_ == 0) {
    table_->appendBlank();
    ++maxrec_;
    maxRow_ = 1;
    highlight_ = 1;
    floor_ = maxrec_;
    appending_ = true;
  } else {
    highlight_ = std::min(highlight_, maxRow_);
  }
  redraw();
  return Step::Go;
}

void GridForm::onInsert() {
  // The blank record takes curRec_'s place and pushes the current record down; editing restarts at
  // the first field.
  table_->insertBlank(curRec_);
  ++maxrec_;
  maxRow_ = std::min(maxRow_ + 1, numrows_);
  redraw();
  curGet_ = 1;
}

void GridForm::onDown() {
  // Down on the last record appends a blank one when allowed; otherwise the check below keeps the
  // grid on the last record.
  if (curRec_ == maxrec_ && append_) {
    table_->appendBlank();
    ++maxrec_;
    maxRow_ = std::min(maxRow_ + 1, numrows_);
    appending_ = true;
  }
  if (curRec_ >= maxrec_) return;
  if (highlight_ < maxRow_) {
    ++highlight_;
  } else {
    ++floor_;
    recomputeMaxRow();
    redraw();
  }
  recomputeMaxRow();
}

void GridForm::onUp() {
  // Up stops at record 1; on the first visible row it scrolls back one record.
  if (curRec_ <= 1) return;
  if (highlight_ > 1) {
    --highlight_;
  } else {
    --floor_;
    recomputeMaxRow();
    redraw();
  }
  recomputeMaxRow();
}

namespace {

Value tabEntryFn(Runtime& rt, Args& a) {
  const std::string name = a[0].textCopy();
  std::optional<FormSpec> desc = rt.service<FormCatalog>().find(rt, name);
  if (!desc) return rt.raise(makeError(0, 1011, "Vorlan", "Object v" + name + " not found", "FLocate()"));
  PrivateScope scope(rt);
  // These private variables exist only while the grid runs. _INIT stays true while formRead builds
  // the fields.
  Value& getList = scope.declare("GETLIST", Value::array(std::vector<Value>{}));
  Value& init = scope.declare("_INIT", Value::logical(true));
  scope.declare("_VAR");
  scope.declare("_EXITKEY", Value::integer(0));
  Ref<GridForm> grid = makeRef<GridForm>(rt);
  // Closes the grid on every way out, including a raised error, unless activate already closed it.
  struct Closer {
    GridForm& g;
    ~Closer() {
      if (!g.closed()) g.close();
    }
  } closer{*grid};
  grid->formRead(*desc, Value(), Value(), getList.asArray());
  // A variable named after the form gets an array with one slot per field.
  scope.declare(desc->name, Value::newArray(static_cast<size_t>(grid->size())));
  init = Value::logical(false);
  // The third argument counts as true unless it is a logical false.
  return Value::logical(grid->activate(a[1].textCopy(), !a[2].isLogical() || a[2].asLogical()));
}

}  // namespace

void registerGridForm(Runtime& rt) { rt.functions().add("TABENTRY", tabEntryFn); }

}  // namespace kob::forms
