// FormEngine: reading, showing, the entry and exit steps and the key
// handling of a running data-entry form.
#include "vorlan/forms/engine/form_engine.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "platform/console/console.h"
#include "platform/lang/compiler.h"
#include "platform/lang/named_call.h"
#include "platform/lang/runtime.h"
#include "platform/lang/variables.h"
#include "platform/widgets/clipboard.h"
#include "vorlan/forms/colour_slots.h"
#include "vorlan/forms/engine/form_engine_keys.h"
#include "vorlan/forms/engine/form_fault.h"
#include "vorlan/forms/engine/key_fault.h"
#include "vorlan/forms/keys/keybar.h"
#include "vorlan/forms/keys/keylabel.h"
#include "vorlan/forms/keys/keymenu.h"
#include "vorlan/forms/engine/memo_field.h"
#include "vorlan/forms/engine/refusal_text.h"
#include "vorlan/forms/message/msgbox.h"

namespace kob::forms {

namespace {

using widgets::ExitState;
using widgets::FieldEditor;

// Splits the header text from the footer text in the size-and-texts string that readPlace reads.
constexpr char kTextSeparator = '\xA7';
// Used by addField to mark fields that have keys of their own.
constexpr uint8_t kYellow = 0x0E;

// Reads a leading integer after blanks and one optional plus sign; from_chars leaves n at 0 when
// no digits follow, so "  +5" gives 5, "-3" gives -3 and "ab" gives 0.
int signedNumber(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  int n = 0;
  std::from_chars(s.data(), s.data() + s.size(), n);
  return n;
}

// A text value made exactly `len` long (padded with blanks or cut).
Value sizedText(const Value& v, int len) {
  if (!v.isText()) return v;
  std::string s = v.textCopy();
  // A negative len is clamped to 0, which gives the empty text.
  s.resize(static_cast<size_t>(std::max(0, len)), ' ');
  return Value::text(s);
}

}  // namespace

FormEngine::FormEngine(Runtime& rt) : FormReader(rt) {}

Value FormEngine::eval(std::string_view text) {
  // An error of the language in the form's own expression is told, naming
  // the field, and the form goes on (form_fault.h).
  auto guarded = [&] {
    return guardedExpression(runtime(), [this] { return fieldPrompt(activePos_); },
                             [&] { return evaluate(runtime(), text); });
  };
  // While the fields are loaded nothing is typed yet: the expressions of
  // that pass (defaults, WHEN, decodes) read the variables as they are.
  if (sources_.empty() || loading_) return guarded();
  // The expression reads the variables as they stand on the form, and what
  // it puts into them shows in their fields.
  sources_.push(runtime(), *this);
  // The field values on screen are pushed into their bound variables first; _VAR and the active
  // field are noted so the pull afterwards can tell whether the expression set _VAR itself.
  const Value before = var("_VAR");
  const int active = activePos_;
  Value result = guarded();
  // When the pull reports true and the expression left _VAR as it was, _VAR follows the active
  // field's value, which the pull may have changed; an expression that set _VAR keeps what it set.
  if (sources_.pull(runtime(), *this, active) && var("_VAR").sameAs(before) && active > 0 && active <= size())
    setVar("_VAR", get(active).value());
  return result;
}

// A source is read as it stands: the field is being loaded from it.
Value FormEngine::evalSource(std::string_view text) {
  // There is no push or pull here, unlike eval, so loading a field never writes screen values into
  // the variables.
  return guardedExpression(runtime(), [this] { return fieldPrompt(activePos_); },
                           [&] { return evaluate(runtime(), text); });
}

std::string FormEngine::fieldPrompt(int pos) const {
  // No active field (0) or a position out of range gives an empty name; otherwise the prompt set
  // by namePrompts is used, or the field's source expression when that prompt is empty.
  if (pos <= 0 || pos > size()) return std::string();
  const VrlGet& f = get(pos);
  if (!f.prompt().empty()) return f.prompt();
  return f.texts().source;
}

void FormEngine::namePrompts() {
  for (int i = 1; i <= size(); ++i) {
    VrlGet& f = get(i);
    const Label* best = nullptr;
    // The nearest label to the left of the field on its row is the one with the largest column
    // among those before the field.
    for (const Label& l : labels_)
      if (l.row == f.row() && l.col < f.col() && (!best || l.col > best->col)) best = &l;
    // Without such a label the help text is used; trailing blanks and colons are trimmed, so "Code
    // :" becomes "Code".
    std::string s = best ? best->text : f.texts().help;
    while (!s.empty() && (s.back() == ' ' || s.back() == ':')) s.pop_back();
    // For an all-blank text find_first_not_of gives npos, which min turns into s.size(), so
    // everything is erased.
    s.erase(0, std::min(s.size(), s.find_first_not_of(' ')));
    f.setPrompt(s);
  }
}

Value FormEngine::evalKey() {
  const std::string text = keyFun_;
  return guardedKey(runtime(), text, [&] { return eval(text); });
}

void FormEngine::setVar(std::string_view name, const Value& v) { runtime().service<Variables>().assign(name, v); }

Value FormEngine::var(std::string_view name) {
  const Value* p = runtime().service<Variables>().find(name);
  return p ? *p : Value();
}

std::string FormEngine::macro(const std::string& text) {
  // A text starting with '=' is an expression: its result is used when it is text, and any other
  // result gives the empty string.
  if (text.empty() || text.front() != '=') return text;
  const Value v = eval(std::string_view(text).substr(1));
  return v.isText() ? v.textCopy() : std::string();
}

// ---- reading ---------------------------------------------------------------

void FormEngine::formRead(const FormSpec& desc, const Value& top, const Value& left, ArrayData* getList) {
  ColourSlots& slots = runtime().service<ColourSlots>();
  // Everything the form changes globally (standard colour, cursor shape, hot keys, click map) is
  // saved here so close() can put it back; the hot keys are then cleared so the caller's keys
  // cannot fire inside this form.
  savedStandard_ = slots.standard();
  savedCursor_ = console().screen().cursorShape();
  savedKeys_ = console().hotKeys().saveAll();
  savedButtons_ = runtime().service<KeyClickMap>().map();
  console().hotKeys().clear();
  CurrentForm& cur = runtime().service<CurrentForm>();
  // The form becomes the current one, remembering the previous form and its active field so that
  // close() can reactivate them.
  saved_ = cur.form;
  savedGet_ = saved_ ? saved_->activePos() : 0;
  cur.form = Ref<FormEngine>(this);
  current_ = true;
  name_ = desc.name;
  backUnchecked_ = desc.backUnchecked;
  // The place is read before the items, since labels and fields are placed at top_ and left_ plus
  // their own offsets.
  readPlace(desc, top, left);
  readColours(macro(desc.colours));
  slots.setStandard(standard_);
  formKeys_ = macro(desc.formKeys);
  bindFormKeys();
  // This is the key set with only the form's keys bound; postInput and leaveUnchecked restore it
  // to drop a field's own keys.
  formKeySet_ = console().hotKeys().saveAll();
  int item = 0;
  for (const FormItemSpec& it : desc.items) {
    // Fields are numbered 1, 2, ... in the order met, labels not counted; that number is also the
    // field's index in the form's array.
    if (it.isField)
      addField(++item, it.field, getList);
    else
      labels_.push_back({top_ + it.label.row, left_ + it.label.col, it.label.text});
  }
  // Prompts are named after every label has been read, since a field's label may come later in the
  // item list.
  namePrompts();
}

void FormEngine::readPlace(const FormSpec& desc, const Value& top, const Value& left) {
  const Screen& s = console().screen();
  // Only numeric arguments replace the description's place; any other value keeps desc.top or
  // desc.left.
  top_ = top.isNumber() ? static_cast<int>(top.asNumber()) : desc.top;
  left_ = left.isNumber() ? static_cast<int>(left.asNumber()) : desc.left;
  help_ = macro(desc.pageHelp);
  const std::string size = macro(desc.sizeAndTexts);
  const std::string_view sv(size);
  // Two characters of width, then two of height; a negative value counts from the screen's edge:
  // width -2 with maxCol 127 gives 125 columns.
  const int w = signedNumber(sv.substr(0, 2));
  const int h = signedNumber(sv.substr(std::min<size_t>(2, sv.size()), 2));
  cols_ = w < 0 ? s.maxCol() + w : w;
  rows_ = h < 0 ? s.maxRow() - top_ + h : h;
  const std::string texts = size.size() > 4 ? size.substr(4) : std::string();
  const size_t sep = texts.find(kTextSeparator);
  header_ = texts.substr(0, sep);
  footer_ = sep == std::string::npos ? std::string() : texts.substr(sep + 1);
}

void FormEngine::readColours(std::string_view colours) {
  const ColourSlots& slots = runtime().service<ColourSlots>();
  // Up to three comma-separated numbers fill standard, unselected and enhanced in turn; an empty,
  // zero or out-of-range entry takes slot 17, 18 or 19, so "31,,0" gives 31, then slot 18, then
  // slot 19.
  uint8_t* targets[3] = {&standard_, &unselected_, &enhanced_};
  for (int i = 0; i < 3; ++i) {
    const size_t comma = colours.find(',');
    const int attr = signedNumber(colours.substr(0, comma));
    *targets[i] = attr > 0 && attr < 256 ? static_cast<uint8_t>(attr) : slots.slot(17 + i);
    colours = comma == std::string_view::npos ? std::string_view() : colours.substr(comma + 1);
  }
}

void FormEngine::bindFormKeys() {
  // Each form key calls hotKey with mode 'U' and the form's key list; the expression for that key
  // runs later, from the read loop.
  for (const FormKeyEntry& e : parseFormKeys(formKeys_))
    console().hotKeys().bind(e.code, [this](Runtime&, int k) { return hotKey('U', k, formKeys_); });
  console().hotKeys().bind(key::kShiftF1, [this](Runtime&, int) {
    formMenu();
    return Value::logical(false);
  });
  // Ctrl+F1 a screenshot of the application window, Alt+F1 a print of the
  // screen, through the application's functions when they are registered.
  for (const auto& binding : {std::pair{key::kCtrlF1, "VRL_SCREENSHOT"}, std::pair{key::kAltF1, "HARDCOPY"}}) {
    const char* name = binding.second;
    console().hotKeys().bind(binding.first, [name](Runtime& rt, int) {
      callIfRegistered(rt, name);
      return Value::logical(false);
    });
  }
}

void FormEngine::formMenu() {
  KeyMenu::Request req;
  req.keys = KeyList::parse(formKeys_);
  req.pageHelp = help_;
  // Without a window, the row above the form serves as the menu's border row.
  req.borderRow = win_ ? win_->geometry().boxTop : top_ - 1;
  req.left = left_;
  req.cols = cols_;
  KeyMenu::run(runtime(), req);
}

void FormEngine::contextMenu(VrlGet& f) {
  Screen& screen = console().screen();
  const int row = screen.cursorRow(), col = screen.cursorCol();
  std::vector<int> codes;
  KeyMenuPick pick;
  const KeyList keys = KeyList::parse(f.activeKeys());
  for (const KeyEntry& e : keys.entries()) {
    codes.push_back(e.code);
    pick.items.push_back(KeyMenu::entryText(e.code, e.label.empty() ? keyDescrDefault(e.code) : e.label));
  }
  codes.push_back(key::kF1);
  pick.items.push_back("   F1    Questo help di campo");
  int widest = 0;
  for (const std::string& s : pick.items) widest = std::max(widest, static_cast<int>(s.size()));
  const int height = static_cast<int>(pick.items.size()) + 2;
  // The menu opens below the field, or above it when its height would pass the last row: 5 items
  // (height 7) for a field on row 30 with maxRow 34 go to row 24.
  pick.top = f.row() + 1 + height > screen.maxRow() ? std::max(0, f.row() - height + 1) : f.row() + 1;
  pick.left = std::max(0, std::min(f.col(), screen.maxCol() - widest - 1));
  pick.header = "Tasti attivi";
  const ColourSlots& slots = runtime().service<ColourSlots>();
  pick.colours = {slots.slot(22), slots.slot(23), slots.slot(22), slots.slot(22)};
  const int chosen = KeyMenu::zoomArray(runtime(), pick);
  // The chosen key is queued as if it were pressed, so its binding runs from the read loop; the F1
  // entry, which is this menu, queues nothing.
  if (chosen > 0 && chosen <= static_cast<int>(codes.size()) && codes[static_cast<size_t>(chosen - 1)] != key::kF1)
    console().queue().push(codes[static_cast<size_t>(chosen - 1)]);
  screen.setCursor(row, col);
}

void FormEngine::addField(int item, const FormFieldSpec& desc, ArrayData* getList) {
  const std::string& pic = desc.texts.picture;
  const PictureParts parts = splitPicture(!pic.empty() && pic.front() == '=' ? macro(pic) : pic);
  Runtime* rt = &runtime();
  const std::string array = name_;
  const size_t index = static_cast<size_t>(item - 1);
  // The array and element are looked up by name and index on every access, so the accessor keeps
  // working once the array is declared after formRead; while either is missing, reads give an
  // empty value and writes are dropped.
  auto element = [rt, array, index]() -> Value* {
    Value* a = rt->service<Variables>().find(array);
    ArrayData* data = a ? a->asArray() : nullptr;
    return data && index < data->items.size() ? &data->items[index] : nullptr;
  };
  widgets::ValueAccessor access(
      [element]() {
        const Value* v = element();
        return v ? *v : Value();
      },
      [element](const Value& v) {
        if (Value* slot = element()) *slot = v;
      });
  // A hidden field gets the screen's row count as its row instead of a place on the form.
  const int row = parts.hidden ? console().screen().rows() : top_ + desc.row;
  auto g = makeRef<VrlGet>(runtime(), item, row, left_ + desc.col, std::move(access), desc.texts, parts);
  // A field with its own keys is drawn with kYellow as the unselected foreground and the selected
  // background: unselected 0x70 gives 0x7E, and enhanced 0x1F gives 0xEF.
  if (desc.texts.keys.empty())
    g->setColors(unselected_, enhanced_);
  else
    g->setColors((unselected_ & 0xF0) | kYellow, static_cast<uint8_t>((kYellow << 4) | (enhanced_ & 0x0F)));
  add(g);
  if (getList) getList->items.push_back(Value::object(g));
}

// ---- showing -----------------------------------------------------------------

void FormEngine::show(int frameMode, bool load) {
  frameMode_ = frameMode;
  Screen& screen = console().screen();
  Screen::Batch batch(screen);
  // frameMode 0 draws no window, 1 draws only the border, and 2 draws the full window; close()
  // removes the window only in mode 2.
  if (frameMode > 0) {
    win_ = makeRef<Window>();
    win_->init(runtime(), WindowSpec{.top = top_,
                                     .left = left_,
                                     .cols = cols_,
                                     .rows = rows_,
                                     .style = 1,
                                     .header = header_,
                                     .footer = footer_,
                                     .colour = standard_,
                                     .borderOnly = frameMode == 1});
  }
  if (frameMode > 0) drawKeyBar();
  for (const Label& l : labels_) screen.write(l.row, l.col, l.text, standard_);
  // Without a frame (mode 0), defaults replace every field's value, not only the empty ones.
  if (load) loadAll(frameMode == 0);
}

void FormEngine::loadAll(bool defaultsAlways) {
  // loading_ is restored to its old value rather than cleared, so a nested load does not end an
  // outer one; while it is set, eval neither pushes nor pulls.
  const bool wasLoading = loading_;
  loading_ = true;
  loadFields(defaultsAlways);
  loading_ = wasLoading;
}

void FormEngine::loadFields(bool defaultsAlways) {
  defaultsAlways_ = defaultsAlways;
  setVar("_VAR", Value());
  for (int i = 1; i <= size(); ++i) {
    activePos_ = i;
    loadField(get(i));
  }
  // Decodes run only after every field is loaded, so a decode can read the fields that come after
  // its own.
  decodeAll();
}

void FormEngine::decodeAll() {
  for (int i = 1; i <= size(); ++i) {
    if (get(i).hidden() || get(i).texts().decode.empty()) continue;
    activePos_ = i;
    runDecode(get(i));
  }
}

void FormEngine::drawKeyBar() {
  if (formKeys_.empty()) return;
  const KeyBar bar = KeyBar::build(KeyList::parse(formKeys_));
  butLine_ = top_ + rows_;
  // With a footer, the key bar moves down by its lines plus two: a footer with one '|' moves it
  // four rows.
  if (!footer_.empty()) butLine_ += static_cast<int>(std::count(footer_.begin(), footer_.end(), '|')) + 1 + 2;
  butLeft_ = KeyBar::rightAligned(left_, cols_, bar.length());
  bar.draw(console().screen(), butLine_, butLeft_, runtime().service<ColourSlots>().slot(21), cols_);
  buttons_ = bar.clickMap();
  // The click map is kept for frameClickKey and also published; close() puts back the one saved in
  // formRead.
  runtime().service<KeyClickMap>().set(buttons_);
}

void FormEngine::loadField(VrlGet& f) {
  const FieldTexts& t = f.texts();
  if (!t.source.empty()) {
    f.setValue(evalSource(t.source));
    // Password fields are left out of the source bindings that eval pushes and pulls and that
    // close() restores.
    if (!f.password()) sources_.bind(runtime(), f.item(), t.source, f.value());
  }
  if (!t.defaultExpr.empty() && (f.value().isEmpty() || defaultsAlways_)) f.setValue(eval(t.defaultExpr));
  // An empty WHEN counts as true; a false one draws the field in the standard colour instead of
  // its own.
  const bool when = t.when.empty() || eval(t.when).asLogical();
  // Text values are padded or cut to the input length; values of other types are left alone.
  if (f.inputLen() > 0) f.setValue(sizedText(f.value(), f.inputLen()));
  if (f.hidden()) return;
  if (when)
    f.display(console().screen());
  else
    f.displayIn(console().screen(), standard_);
}

void FormEngine::runDecode(VrlGet& f) {
  if (f.texts().decode.empty()) return;
  setVar("_VAR", f.value());
  eval(f.texts().decode);
}

// Unlike reload, no value is read again: each visible field is redrawn as it stands and its decode
// is run again.
void FormEngine::refresh() {
  for (int i = 1; i <= size(); ++i) {
    VrlGet& f = get(i);
    if (f.hidden()) continue;
    activePos_ = i;
    f.display(console().screen());
    runDecode(f);
  }
}

void FormEngine::reload() {
  for (int i = 1; i <= size(); ++i) {
    VrlGet& f = get(i);
    if (f.hidden() || f.texts().source.empty()) continue;
    activePos_ = i;
    f.setValue(evalSource(f.texts().source));
    if (!f.password()) sources_.bind(runtime(), i, f.texts().source, f.value());
    f.display(console().screen());
    runDecode(f);
  }
}

void FormEngine::reloadStored() {
  const bool wasLoading = loading_;
  loading_ = true;
  reloadStoredFields();
  loading_ = wasLoading;
}

void FormEngine::reloadStoredFields() {
  // _INIT is true while the fields are reloaded and is given back its old value at the end; the
  // active position is kept as well.
  Value* init = runtime().service<Variables>().find("_INIT");
  const Value before = init ? *init : Value();
  if (init) *init = Value::logical(true);
  const int keep = activePos_;
  for (int i = 1; i <= size(); ++i) {
    VrlGet& f = get(i);
    if (f.hidden()) continue;
    activePos_ = i;
    const FieldTexts& t = f.texts();
    // A source takes precedence; without one, the default replaces the value whether or not it is
    // empty, unlike in loadField.
    if (!t.source.empty()) {
      f.setValue(evalSource(t.source));
      if (!f.password()) sources_.bind(runtime(), i, t.source, f.value());
    } else if (!t.defaultExpr.empty())
      f.setValue(eval(t.defaultExpr));
    if (f.inputLen() > 0) f.setValue(sizedText(f.value(), f.inputLen()));
    f.display(console().screen());
  }
  for (int i = 1; i <= size(); ++i) {
    if (get(i).hidden() || get(i).texts().decode.empty()) continue;
    activePos_ = i;
    runDecode(get(i));
  }
  activePos_ = keep;
  // The variable is looked up again instead of reusing init, since the expressions run in between
  // may have changed the variable table.
  if (Value* again = runtime().service<Variables>().find("_INIT")) *again = before;
}

void FormEngine::redisplay(int pos) {
  VrlGet& f = get(pos);
  Screen& screen = console().screen();
  // The cursor, the active position and _VAR are saved and put back around the display and the
  // decode, so an edit in progress goes on as it was.
  const int row = screen.cursorRow(), col = screen.cursorCol();
  f.display(screen);
  if (!f.hidden() && !f.texts().decode.empty()) {
    const int keep = activePos_;
    const Value var = this->var("_VAR");
    activePos_ = pos;
    runDecode(f);
    activePos_ = keep;
    setVar("_VAR", var);
  }
  screen.setCursor(row, col);
}

namespace {

// Trailing blanks, colons and dots and leading blanks are trimmed: "  Total...: " gives "Total",
// and an all-blank text gives empty.
std::string captionText(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == ':' || s.back() == '.')) s.pop_back();
  const size_t first = s.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : s.substr(first);
}

}  // namespace

std::string FormEngine::caption(int pos) const {
  const VrlGet& f = get(pos);
  const Label* best = nullptr;
  for (const Label& l : labels_)
    if (l.row == f.row() && l.col < f.col() && (!best || l.col > best->col)) best = &l;
  if (best) {
    bool between = false;
    // A label names the field only when no other field lies between them on the row; otherwise the
    // label belongs to the nearer field.
    for (int i = 1; i <= size(); ++i)
      between = between || (i != pos && get(i).row() == f.row() && get(i).col() > best->col && get(i).col() < f.col());
    if (!between && !captionText(best->text).empty()) return captionText(best->text);
  }
  // Without a label, a header that names columns gives the heading above the field: the header's
  // first line, cut at the field's offset from left_ for the field's display width.
  if (headerNamesColumns()) {
    const std::string line = header_.substr(0, header_.find('|'));
    const size_t from = static_cast<size_t>(std::max(0, f.col() - left_));
    if (from < line.size()) {
      const std::string heading = captionText(line.substr(from, static_cast<size_t>(f.displayWidth())));
      if (!heading.empty()) return heading;
    }
  }
  return captionText(f.texts().help);
}

int FormEngine::getPos(std::string_view name) const {
  // Names are compared in upper case with each field's source; the first match wins, and 0 means
  // none.
  const std::string wanted = upperName(name);
  for (int i = 1; i <= size(); ++i)
    if (upperName(get(i).texts().source) == wanted) return i;
  return 0;
}

// ---- closing -----------------------------------------------------------------

void FormEngine::runKeysOnly() {
  for (;;) {
    const KeyEvent ev = console().waitEvent();
    // A click on the frame or the key bar becomes its key; any other click gives 0 and is skipped.
    const int code = ev.isMouse() ? frameClickKey(ev) : ev.code;
    if (code == key::kEsc || killed()) {
      escapedKeysOnly_ = true;
      return;
    }
    // The mode is cleared before the key runs, so only a form key ('U') can set it; any other key
    // leaves it blank and the loop goes on.
    hotKeyMode_ = ' ';
    if (code == 0 || !console().runHotKey(code) || hotKeyMode_ != 'U') continue;
    hotKeyMode_ = ' ';
    setVar("_EXITKEY", Value::integer(exitKey_));
    if (evalKey().asLogical()) return;
  }
}

bool FormEngine::close() {
  // Worked out before the closed_ test, so a second call returns the same answer without putting
  // anything back again.
  const bool confirmed = !(killed() || escapedKeysOnly_ || lastExitState() == ExitState::Escape);
  if (closed_) return confirmed;
  closed_ = true;
  // Left unconfirmed: the variables get back what they held.
  if (!confirmed) sources_.restore(runtime());
  tooltip_.erase(runtime());
  // The key set, the click map, the window, the standard colour and the cursor go back first; the
  // previous form gets its active field back before it becomes current again.
  console().hotKeys().restore(savedKeys_);
  runtime().service<KeyClickMap>().set(savedButtons_);
  if (win_ && frameMode_ == 2) win_->close(runtime());
  runtime().service<ColourSlots>().setStandard(savedStandard_);
  console().screen().setCursorShape(savedCursor_);
  if (current_) {
    Ref<FormEngine> previous = saved_;
    saved_ = nullptr;
    if (previous) previous->setActive(savedGet_);
    runtime().service<CurrentForm>().form = previous;  // may release this form's last other owner
  }
  return confirmed;
}

// ---- validation ----------------------------------------------------------------

bool FormEngine::validateGet(VrlGet& f) {
  Screen& screen = console().screen();
  // The box count before the check tells whether VALID showed its own message; only when it did
  // not is the generic refusal shown, with the field drawn in slot 8's colour meanwhile.
  const int boxesBefore = runtime().service<BoxCount>().shown;
  if (!f.texts().valid.empty() && !eval(f.texts().valid).asLogical()) {
    // A check that said why it refused is the one box of the refusal.
    if (!f.password() && runtime().service<BoxCount>().shown == boxesBefore) {
      f.displayIn(screen, runtime().service<ColourSlots>().slot(8));
      msgStop(runtime(), refusalText(*this, f), "ERRORE");
      f.display(screen);
    }
    return false;
  }
  Value v = var("_VAR");
  // For a fixed-length field the display cells are blanked, and the value from _VAR is padded or
  // cut to the input length before it is stored.
  if (f.inputLen() > 0) {
    if (!f.hidden()) screen.write(f.row(), f.col(), std::string(static_cast<size_t>(f.displayWidth()), ' '), standard_);
    v = sizedText(v, f.inputLen());
  }
  if (!f.put(v)) {
    // What the check left in _VAR cannot be held: the field keeps its value.
    setVar("_VAR", f.value());
    if (!f.hidden()) f.display(screen);
    return false;
  }
  if (!f.hidden()) {
    f.display(screen);
    runDecode(f);
  }
  return true;
}

bool FormEngine::validateAllGets() {
  const int keep = activePos_;
  // _EXITKEY is set once for all the checks; each visible field's value goes into _VAR before its
  // check, as during entry.
  setVar("_EXITKEY", Value::integer(exitKey_));
  for (int i = 1; i <= size(); ++i) {
    VrlGet& f = get(i);
    if (f.hidden()) continue;
    activePos_ = i;
    setVar("_VAR", f.value());
    if (!validateGet(f)) {
      // The first refused field becomes the next one to edit, and the current editor is marked
      // JumpFailed, which postValidate and editMemo let through so that the jump happens.
      setNextField(i);
      if (FieldEditor* c = current()) c->setExitState(ExitState::JumpFailed);
      activePos_ = keep;
      return false;
    }
  }
  activePos_ = keep;
  return true;
}

// ---- the loop's steps ------------------------------------------------------------

int FormEngine::settle(int pos, bool initial) {
  // The first settle, no position and a killed form all go straight to the base class.
  if (initial || pos == 0 || killed()) return FormReader::settle(pos, initial);
  const ExitState e = field(pos).exitState();
  if (size() == 1 && e == ExitState::Enter && stayOnSingleEnter()) return pos;
  const int next = FormReader::settle(pos, initial);
  // A move past the last field (or before the first) also when the fields
  // at that edge were passed over because hidden or refused by their WHEN.
  const bool skipped = e == ExitState::When;
  const bool down = e == ExitState::Down || e == ExitState::Enter || (skipped && movingDown());
  const bool up = e == ExitState::Up || (skipped && !movingDown());
  // A wrap is reported when a move down lands on or before the start, or a move up on or after it:
  // Down from field 5 of 5 to field 1 reports wrapped(true).
  if (next > 0 && down && next <= pos) wrapped(true);
  if (next > 0 && up && next >= pos) wrapped(false);
  return next;
}

bool FormEngine::refused(FieldEditor& f) {
  f.setExitState(ExitState::When);
  // Refusals are counted in a row; once they reach the number of fields, the next reader call
  // waits for a key instead of cycling through them again.
  if (++refusals_ < size()) return false;
  // No field can be entered: wait for a key rather than cycle.
  refusals_ = 0;
  waiting_ = true;
  f.setExitState(ExitState::Stay);
  return true;
}

bool FormEngine::preValidate(FieldEditor& fe) {
  VrlGet& f = static_cast<VrlGet&>(fe);
  // The position and _VAR are set before WHEN runs, so the expression sees this field.
  activePos_ = position();
  setVar("_VAR", f.value());
  if (killed()) {
    f.setExitState(ExitState::Escape);
    return false;
  }
  if (f.hidden()) return refused(f);
  if (!f.texts().when.empty() && !eval(f.texts().when).asLogical()) {
    if (!f.hidden()) f.displayIn(console().screen(), standard_);
    return refused(f);
  }
  // Checked again after WHEN, since running the expression may have ended the form.
  if (killed()) {
    f.setExitState(ExitState::Escape);
    return false;
  }
  // Entry is accepted: the refusal count, the key mode and the exit key start afresh for this
  // field.
  refusals_ = 0;
  hotKeyMode_ = ' ';
  exitKey_ = 0;
  f.setExitState(ExitState::Stay);
  prepToEdit(f);
  return true;
}

void FormEngine::bindFieldKeys(VrlGet& f) {
  for (const FormKeyEntry& e : parseFormKeys(f.activeKeys())) {
    const std::string list = f.activeKeys();
    console().hotKeys().bind(e.code, [this, list](Runtime&, int k) { return hotKey('C', k, list); });
  }
  VrlGet* field = &f;
  // F1 on a field opens the menu of that field's keys.
  console().hotKeys().bind(key::kF1, [this, field](Runtime&, int) {
    contextMenu(*field);
    return Value::logical(false);
  });
}

void FormEngine::prepToEdit(VrlGet& f) {
  const std::string& keys = f.texts().keys;
  f.setActiveKeys(!keys.empty() && keys.front() == '=' ? macro(keys) : keys);
  if (!f.activeKeys().empty()) bindFieldKeys(f);
  f.beginNumericEdit(console().screen());
  runDecode(f);
}

void FormEngine::reader(FieldEditor& fe) {
  // After every field refused entry, a single key is read here instead of an edit.
  if (waiting_) {
    waitForKey(fe);
    return;
  }
  VrlGet& f = static_cast<VrlGet&>(fe);
  if (f.isMemo())
    memoReader(f);
  else
    FormReader::reader(f);
}

void FormEngine::waitForKey(FieldEditor& f) {
  waiting_ = false;
  const KeyEvent ev = console().waitEvent();
  // Esc leaves the form; a form key whose expression returns true ends it with Write; any other
  // key moves on with Down, so the fields are tried again.
  if (!ev.isMouse() && ev.code == key::kEsc) {
    f.setExitState(ExitState::Escape);
    return;
  }
  hotKeyMode_ = ' ';
  if (!ev.isMouse() && console().runHotKey(ev.code) && hotKeyMode_ == 'U') {
    hotKeyMode_ = ' ';
    setVar("_EXITKEY", Value::integer(exitKey_));
    if (evalKey().asLogical()) {
      f.setExitState(ExitState::Write);
      return;
    }
  }
  hotKeyMode_ = ' ';
  f.setExitState(ExitState::Down);
}

bool FormEngine::postValidate(FieldEditor& fe) {
  VrlGet& f = static_cast<VrlGet&>(fe);
  // An escape is accepted at once, without any check.
  if (f.exitState() == ExitState::Escape) return true;
  if (f.buffer() && f.buffer()->badDate()) {
    console().beep();
    hotKeyMode_ = ' ';
    std::string typed = f.buffer()->text();
    // Trailing blanks of the typed text are cut; for an all-blank text npos + 1 wraps to 0, so the
    // text becomes empty.
    typed.erase(typed.find_last_not_of(' ') + 1);
    msgStop(runtime(), "Data non valida: " + typed, "ERRORE");
    return false;
  }
  if (f.buffer() && f.buffer()->badNumber()) {
    console().beep();
    hotKeyMode_ = ' ';
    const std::string name = caption(f.item());
    msgStop(runtime(),
            (name.empty() ? std::string("Numero") : name) + ": \"" + f.buffer()->entry() +
                "\" non \xE8 un numero che il campo possa contenere.\n"
                "Si scrive ad esempio 1.234,56 oppure 1234,56.",
            "ERRORE");
    return false;
  }
  // A changed buffer is assigned before any check, so even a field left unchecked keeps what was
  // typed.
  if (f.changed()) {
    f.assign();
    f.updateBuffer();
    setUpdated(true);
  }
  if (backUnchecked_ && movingBack(f)) {
    leaveUnchecked(f);
    return true;
  }
  const bool ok = postInput(f);
  // A JumpFailed exit passes even when refused, so the whole-form check's jump to the failing
  // field can go ahead.
  return ok || f.exitState() == ExitState::JumpFailed;
}

bool FormEngine::movingBack(const VrlGet& f) const {
  // Only a plain move counts as going back; a key in progress ('U' or 'C') is always checked.
  if (hotKeyMode_ != ' ') return false;
  switch (f.exitState()) {
    case ExitState::Up:
    case ExitState::Top: return position() > 1;
    case ExitState::MouseHit:
    // A click or shortcut counts as going back only when its target lies before the current field.
    case ExitState::Shortcut: return nextField() > 0 && nextField() < position();
    default: return false;
  }
}

void FormEngine::leaveUnchecked(VrlGet& f) {
  setVar("_VAR", f.value());
  if (!f.activeKeys().empty()) console().hotKeys().restore(formKeySet_);
  activePos_ = f.item();
  f.endNumericEdit();
  if (!f.hidden()) f.display(console().screen());
}

bool FormEngine::postInput(VrlGet& f) {
  setVar("_VAR", f.value());
  setVar("_EXITKEY", Value::integer(exitKey_));
  const bool ownKeys = !f.activeKeys().empty();
  if (ownKeys) console().hotKeys().restore(formKeySet_);
  bool ok = false;
  // A form key ('U') must first pass VALID, and then its expression decides; a field key ('C')
  // runs first, and the value it leaves in _VAR must fit the field and then pass VALID.
  if (hotKeyMode_ == 'U') {
    ok = validateGet(f);
    if (ok) {
      ok = evalKey().asLogical();
      if (ok) f.setExitState(ExitState::Write);
    }
  } else if (hotKeyMode_ == 'C') {
    const bool result = evalKey().asLogical();
    // What the key chose; a value the field cannot hold is refused, the
    // field keeping its value.
    const bool held = f.put(var("_VAR"));
    if (!held) setVar("_VAR", f.value());
    ok = held && result && validateGet(f);
  } else {
    ok = validateGet(f);
  }
  activePos_ = f.item();
  if (ok) {
    f.endNumericEdit();
  } else if (ownKeys && f.exitState() != ExitState::JumpFailed) {
    // Refused, the field stays and takes its keys back; a jump to the field
    // that failed the whole-form check leaves it, and the keys with it.
    bindFieldKeys(f);
  }
  // The mode is always cleared, so the next field starts with no pending key.
  hotKeyMode_ = ' ';
  return ok;
}

Value FormEngine::hotKey(char mode, int code, const std::string& list) {
  hotKeyMode_ = mode;
  exitKey_ = code;
  // Looks up the expression for this key, empty when the list has none, and ends the current edit
  // as Enter would, so that postInput acts on hotKeyMode_.
  keyFun_ = formKeyExpression(list, code).value_or(std::string());
  if (FieldEditor* c = current()) c->setExitState(ExitState::Enter);
  return Value::logical(true);
}

void FormEngine::applyKey(FieldEditor& f, const KeyEvent& ev) {
  if (!ev.isMouse() && ev.ctrl() && ev.code == key::ctrlLetter('V')) {
    pasteFiltered();
    return;
  }
  if (ev.code == key::kMouseMove) {
    toolTip(ev);
    return;
  }
  // Any other event first removes a tooltip that is shown.
  tooltip_.erase(runtime());
  if (ev.code == key::kLostChar) {
    tellLostChar(ev.lost);
    return;
  }
  if (const int code = frameClickKey(ev); code != 0) {
    // A frame or key-bar click is queued as its key only when that key is Esc or is bound now;
    // other clicks there are dropped.
    if (code == key::kEsc || console().hotKeys().contains(code)) console().queue().push(code);
    return;
  }
  // An error raised while the editor handles the key is reported against the key's code.
  guardedKey(runtime(), "Tasto " + std::to_string(ev.code), [&] {
    FormReader::applyKey(f, ev);
    return Value();
  });
}

void FormEngine::toolTip(const KeyEvent& ev) {
  if (!runtime().service<FormHelp>().on) return;
  if (!buttons_.empty() && ev.row == butLine_) {
    // On the key-bar row, the column measured from butLeft_ picks the key; a gap between keys
    // erases the tooltip.
    const int code = KeyBar::whatKey(buttons_, ev.col - butLeft_);
    if (code == 0)
      tooltip_.erase(runtime());
    else
      tooltip_.showKey(runtime(), code, butLine_ - 1, ev.col, KeyList::parse(formKeys_).describe(code));
    return;
  }
  for (int i = 1; i <= size(); ++i) {
    // The first field that holds the pointer shows its help on the row below the pointer, at the
    // field's column.
    if (get(i).hitTest(ev.row, ev.col) == 0) continue;
    tooltip_.showField(runtime(), i, ev.row + 1, get(i).col(), get(i).texts().help);
    return;
  }
  tooltip_.erase(runtime());
}

int FormEngine::frameClickKey(const KeyEvent& ev) const {
  if (ev.code != key::kLeftDown && ev.code != key::kLeftDouble) return 0;
  // On the top border, the cell left of the right corner gives Esc and the cell three left of it
  // gives Shift+F1; other border cells give nothing.
  if (win_ && ev.row == win_->geometry().boxTop) {
    if (ev.col == win_->geometry().boxRight - 1) return key::kEsc;
    if (ev.col == win_->geometry().boxRight - 3) return key::kShiftF1;
    return 0;
  }
  return buttons_.empty() ? 0 : KeyBar::clicked(ev, butLine_, butLeft_, buttons_);
}

void FormEngine::tellLostChar(char32_t cp) {
  char code[16];
  // The code point is written as hex with at least four digits: 0x3A9 gives U+03A9.
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(cp));
  msgStop(runtime(),
          std::string("Il carattere ") + code +
              " non esiste nell'alfabeto del programma\ne non ha una lettera simile: non \xE8 stato inserito.",
          "ATTENZIONE");
}

void FormEngine::pasteFiltered() {
  std::string text;
  // Control characters and DEL are dropped, so line breaks and tabs never reach the field; bytes
  // of 128 and above are kept and queued as typed.
  for (unsigned char c : runtime().service<widgets::Clipboard>().text)
    if (c >= 32 && c != 127) text += static_cast<char>(c);
  console().queue().pushText(text);
}

// ---- memo fields -------------------------------------------------------------------

std::optional<widgets::TextEditor::Ending> FormEngine::memoClick(const KeyEvent& ev, int pos, int& jump) {
  using Ending = widgets::TextEditor::Ending;
  if (const int code = frameClickKey(ev); code != 0) {
    // Esc from the frame ends the memo as escaped; other frame keys are queued only when bound.
    if (code == key::kEsc) return Ending::Escaped;
    if (console().hotKeys().contains(code)) console().queue().push(code);
    return std::nullopt;
  }
  const int target = fieldAt(ev.row, ev.col);
  // A click on another field ends the memo with Outside and stores that field in jump; a click on
  // this memo or on no field is left to the editor.
  if (target <= 0 || target == pos) return std::nullopt;
  jump = target;
  return Ending::Outside;
}

bool FormEngine::editMemo(VrlGet& f) {
  using Ending = MemoField::Ending;
  int jump = 0;
  // jump is captured by reference: the click callback sets it while edit() runs.
  MemoField memo(runtime(), f, enhanced_,
                 [this, &f, &jump](const KeyEvent& ev) { return memoClick(ev, f.item(), jump); });
  f.setExitState(ExitState::Stay);
  const Ending outcome = memo.edit();
  if (outcome == Ending::Escaped) {
    f.setExitState(ExitState::Escape);
    // On escape the edited text is not stored.
    return true;
  }
  if (memo.changed()) {
    // The memo's text is stored even when the move that follows is refused.
    f.setValue(Value::text(memo.text()));
    setUpdated(true);
  }
  if (outcome == Ending::Outside) {
    // A click on another field jumps straight to it, without postInput's checks.
    setNextField(jump);
    f.setExitState(ExitState::MouseHit);
    return true;
  }
  if (outcome == Ending::Next) f.setExitState(ExitState::Down);
  if (outcome == Ending::Previous) f.setExitState(ExitState::Up);
  // A save with no exit state set meanwhile counts as Enter.
  if (outcome == Ending::Saved && f.exitState() == ExitState::Stay) f.setExitState(ExitState::Enter);
  return postInput(f) || f.exitState() == ExitState::JumpFailed;
}

void FormEngine::memoReader(VrlGet& f) {
  // The memo is edited again until editMemo accepts the exit; then the field is redrawn and the
  // cursor hidden.
  while (!editMemo(f)) {
  }
  f.display(console().screen());
  console().screen().setCursorShape(CursorShape::kHidden);
}

}  // namespace kob::forms
