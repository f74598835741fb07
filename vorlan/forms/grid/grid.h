// GridForm (class `vrl_BrowseGet`): a form that edits the records of one
// table as rows of a grid. The form describes one row; the grid repeats it
// once per client row over the records of the current work area (a row of
// several lines takes as many lines for each record) and runs
// one form input per row, acting on the form key that ended it (navigation,
// append on Down past the last record, F3 delete, F5 insert, Shift+F3
// empty, Esc, confirmation).
//
// Contract:
// - activate() calls the preparation function by name with true first (it
//   selects the table and pushes the previous work area); when the grid is
//   confirmed by a form key other than the navigation keys it calls it with
//   false and that key (with false and -12 after Shift+F3 emptied the table);
//   at the end the previous work area is popped (POPAREA).
// - Moving past the last field of a row queues Down, before the first Up.
// - The result is true unless the grid was left with Esc.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "vorlan/forms/engine/form_engine.h"
#include "vorlan/forms/grid/grid_table.h"

namespace kob::forms {

class GridForm : public FormEngine {
 public:
  explicit GridForm(Runtime& rt);
  std::string_view className() const override { return "VRL_BROWSEGET"; }

  bool activate(const std::string& prepare, bool append);

  int floorPos() const { return floor_; }
  int highlight() const { return highlight_; }
  int maxRec() const { return maxrec_; }
  int maxRow() const { return maxRow_; }
  int curRec() const { return curRec_; }

 protected:
  void wrapped(bool down) override;
  bool stayOnSingleEnter() const override { return false; }
  bool headerNamesColumns() const override { return true; }
  void applyKey(widgets::FieldEditor& f, const KeyEvent& ev) override;

 private:
  enum class Step { Go, End };
  void callPrepare(bool start, int key = 0);
  void refreshGrid();
  void display(int rows);
  void redraw();
  void placeFields(int screenRow);
  // The first screen line of the visible record `visible` (1-based).
  int recordRow(int visible) const;
  void showRow();
  void recomputeMaxRow();
  Step act(int key, bool confirmed);
  Step onEsc();
  Step onEmpty();
  Step onDelete();
  void onInsert();
  void onDown();
  void onUp();
  void keepTyped();
  void showKept();

  std::unique_ptr<GridTable> table_;
  std::string prepare_;
  std::vector<int> rowOffsets_;  // each field's row within the row template
  int rowHeight_ = 1;            // the lines of the row template: each record takes as many
  int toscroll_ = 0;
  int rowfin_ = 0, colfin_ = 0, numrows_ = 0;
  int floor_ = 1, highlight_ = 1, maxrec_ = 0, ceiling_ = 0;
  bool append_ = false;
  int curGet_ = 1;
  int curRec_ = 1;
  int maxRow_ = 0;
  bool appending_ = false;
  // The row as typed when Esc or Shift+F3 left it (every field's value, and
  // the text typed in the field left, which those keys drop), put back in
  // the row shown again when the question that follows is answered No; the
  // row's save keys then save it.
  int typedPos_ = 0;
  Value typed_;
  std::vector<Value> kept_;
};

// TABENTRY (form name, preparation function name, append flag).
void registerGridForm(Runtime& rt);

}  // namespace kob::forms
