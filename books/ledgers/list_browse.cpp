// The journal lists with drill-down.
#include "books/ledgers/list_browse.h"

#include <memory>

#include "books/ledgers/list_help.h"
#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "platform/os/desktop.h"
#include "platform/widgets/browser.h"
#include "vorlan/forms/colour_slots.h"
#include "vorlan/forms/message/msgbox.h"
#include "vorlan/report/kept_text.h"

namespace kob::ledgers {
namespace {

// True when the heading starts with "Documento" (rfind at position 0 is a prefix test); F4 and F5
// use it to choose between the column's own action and the row's party.
bool documentColumn(const ListColumn& c) { return c.heading.rfind("Documento", 0) == 0; }

// Keeps the spec, the `mov` record numbers that rows() returned and a 1-based index shared with
// the browser's source, so both always point at the same row.
class List {
 public:
  List(Runtime& rt, ListSpec list) : rt_(rt), list_(std::move(list)) {}

  // Returns false before the screen is saved when `mov` is not open or rows() gives nothing, so an
  // empty list never draws anything.
  bool run() {
    mov_ = rt_.service<dbf::WorkAreas>().find("mov");
    if (!mov_) return false;
    recnos_ = list_.rows();
    if (recnos_.empty()) return false;
    Screen& screen = rt_.service<Console>().screen();
    // The list covers the screen: what stood under it comes back when the
    // list is left, however it is left.
    struct Keeper {
      Screen& screen;
      SavedBox saved;
      ~Keeper() { screen.restore(saved); }
    } keeper{screen, screen.saveAll()};
    // Example: 80 columns and two columns of widths 10 and 20 need 2 + 13 + 23 = 38, so left is
    // (80 - 38) / 2 = 21 and the browser spans columns 21 to 58.
    const int width = std::min(screen.cols(), widthNeeded());
    const int left = (screen.cols() - width) / 2;
    widgets::TableBrowser b(rt_, 0, left, screen.rows() - 3, left + width - 1);
    // The row count is read live from recnos_, so after act() reads the rows again the browser
    // sees the new count without a new source.
    b.setSource(widgets::BrowseSource::overIndex(index_, [this] { return static_cast<int>(recnos_.size()); }));
    b.setHeader(list_.title);
    b.setFooter("\x18\x19 Righe  PgSu PgGi Pagine  F1 Help  F8 Mastrino  F5 Vedi allegati  F4 Edita  F9 Stampa");
    std::vector<uint8_t> colours;
    for (int slot : {25, 26, 29, 30, 27, 28}) colours.push_back(rt_.service<forms::ColourSlots>().slot(slot));
    b.setColors(std::move(colours));
    for (size_t i = 0; i < list_.columns.size(); ++i) addColumn(b, i);
    bindKeys(b);
    // Set only after bindKeys has pushed onto active(), so the destructor pops only what this list
    // pushed.
    bound_ = true;
    (void)b.run([this] { place(); });
    return true;
  }

 private:
  // Three characters are added for each column, plus two overall.
  int widthNeeded() const {
    int w = 2;
    for (const ListColumn& c : list_.columns) w += c.width + 3;
    return w;
  }
  // The `mov` row of the browser's current index.
  void place() {
    // An index of 0, or one past the end after a refresh shrank the list, leaves `mov` where it
    // is; otherwise index n goes to recnos_[n - 1].
    if (*index_ >= 1 && *index_ <= static_cast<int>(recnos_.size())) (void)mov_->goTo(recnos_[*index_ - 1]);
  }
  void addColumn(widgets::TableBrowser& b, size_t i) {
    const ListColumn& c = list_.columns[i];
    widgets::BrowseColumn col;
    col.heading = c.heading;
    col.width = c.width;
    col.picture = c.picture;
    auto value = c.value;
    // value() reads whatever `mov` row is current, so the row of the index is placed first for
    // each cell drawn.
    col.value = [this, value] {
      place();
      return value();
    };
    // Columns with an action are drawn in colour pair 3/4, apart from the others.
    if (c.action) col.colors = [](const Value&) { return widgets::ColorPair{3, 4}; };
    b.addColumn(std::move(col));
  }
  std::vector<bool> actions() const {
    std::vector<bool> out;
    for (const ListColumn& c : list_.columns) out.push_back(static_cast<bool>(c.action));
    return out;
  }
  // Runs an action on the current row, then reads the rows again.
  void act(widgets::TableBrowser& b, const std::function<void()>& action) {
    place();
    if (!action) return;
    // The index is kept and clamped: at row 5 of 5, if the action leaves 3 rows the list returns
    // to row 3; if none are left it becomes 0 and place() leaves `mov` alone.
    const int at = *index_;
    action();
    recnos_ = list_.rows();
    *index_ = std::min(at, static_cast<int>(recnos_.size()));
    place();
    b.stabilize();
  }
  const ListColumn& current(widgets::TableBrowser& b) const {
    // colPos() is 1-based, while the columns vector is 0-based.
    return list_.columns[static_cast<size_t>(b.colPos() - 1)];
  }
  // A key of the list (the arrows as kStepLeft and kStepRight, a double
  // click as kCellAction); -1 when a click is not on a data cell.
  int handle(widgets::TableBrowser& b, int code, const KeyEvent& ev) {
    if (code == kStepLeft || code == kStepRight) {
      // With no action column in that direction, target equals colPos() and the cursor stays put.
      const int target = farthestAction(actions(), b.colPos(), code == kStepRight ? 1 : -1);
      while (b.colPos() < target) b.right();
      while (b.colPos() > target) b.left();
      b.stabilize();
    } else if (code == kCellAction) {
      // A click outside the data cells gives -1, which the bound keys turn into 0 and
      // activeListKey passes on.
      if (!b.moveToCell(ev.row, ev.col)) return -1;
      b.stabilize();
      // Choice 0 shows the column's menu rather than running one of its entries.
      if (const ListColumn& c = current(b); c.action) act(b, [&c] { c.action(0); });
    } else if (code == key::functionKey(1)) {
      (void)openListHelp(rt_);
    } else if (code == key::functionKey(9)) {
      act(b, list_.print);
    } else if (code == key::functionKey(8)) {
      act(b, list_.ledger);
    } else if (code == key::functionKey(4) || code == key::functionKey(5)) {
      // F4 is choice 2 and F5 is 3; the document column's action gets them one lower (1 or 2),
      // while party gets them as they are.
      const int choice = code == key::functionKey(4) ? 2 : 3;
      const ListColumn& c = current(b);
      if (documentColumn(c) && c.action)
        act(b, [&c, choice] { c.action(choice - 1); });
      else if (list_.party)
        act(b, [this, choice] { list_.party(choice); });
    }
    return 0;
  }
  void bindKeys(widgets::TableBrowser& b) {
    // Every browser key is mapped to an internal code; the -1 of handle() becomes 0 for the
    // browser.
    auto bind = [this, &b](int key, int code) {
      b.setKey(key, [this, code](widgets::TableBrowser& br, const KeyEvent& ev) {
        const int r = handle(br, code, ev);
        return r < 0 ? 0 : r;
      });
    };
    bind(key::kRight, kStepRight);
    bind(key::kLeft, kStepLeft);
    bind(key::kLeftDouble, kCellAction);
    for (int n : {1, 4, 5, 8, 9}) bind(key::functionKey(n), key::functionKey(n));
    // The handler pushed here lets the named functions reach this list; it takes the click
    // position from the console's last event.
    active().push_back([this, &b](int code) {
      return handle(b, code, rt_.service<Console>().lastEvent());
    });
  }

 public:
  ~List() {
    if (bound_) active().pop_back();
  }
  // One stack shared by all lists, used last-in first-out: a list opened from an action sits on
  // top until its destructor pops it.
  static std::vector<std::function<int(int)>>& active() {
    static std::vector<std::function<int(int)>> lists;
    return lists;
  }

 private:
  bool bound_ = false;
  Runtime& rt_;
  ListSpec list_;
  dbf::WorkArea* mov_ = nullptr;
  std::vector<uint32_t> recnos_;
  std::shared_ptr<int> index_ = std::make_shared<int>(1);
};

}  // namespace

// Example: flags {true, false, true, false} from column 1 going right check 2, 3 and 4, keeping 3;
// going left from 1 the loop does not run and 1 is returned.
int farthestAction(const std::vector<bool>& actions, int at, int step) {
  int target = at;
  for (int c = at + step; c >= 1 && c <= static_cast<int>(actions.size()); c += step)
    if (actions[static_cast<size_t>(c - 1)]) target = c;
  return target;
}

bool runList(Runtime& rt, ListSpec list) { return List(rt, std::move(list)).run(); }

int activeListKey(Runtime&, int code) {
  std::vector<std::function<int(int)>>& lists = List::active();
  // Only the innermost list, the last one pushed, receives the key.
  return lists.empty() ? -1 : lists.back()(code);
}

// The page is kept with the reports (it stays readable in the browser
// after the next start empties the output folder).
bool openListHelp(Runtime& rt) {
  std::string error;
  const std::string path = report::writeKeptPage(rt, "aiuto_liste.html", listHelpPage(), error);
  // A failed write gives an empty path and fills error, so both failures end in the same message.
  if (path.empty() || !rt.service<os::Desktop>().open(path, error)) {
    forms::msgStop(rt, "Impossibile aprire la pagina di aiuto: " + error, "ERRORE");
    return false;
  }
  return true;
}

}  // namespace kob::ledgers
