// WorkAreas: the Runtime service that holds the open work areas (numbers 1 to
// kMaxAreas, each with an alias), the current area, the network-error flag and
// the network mode; it is also the hook through which expressions read and
// write table fields (kob::FieldAccess), installed on the Runtime when the
// service is created: rt.service<kob::dbf::WorkAreas>().
//
// Errors of the engine are raised through Runtime::raise; operations that
// fail return false / nullptr when a handler gave a value instead of unwinding.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dbf/order_scratch.h"
#include "platform/dbf/table_key_recipe.h"
#include "platform/dbf/work_area.h"
#include "platform/lang/runtime.h"

namespace kob::dbf {

class WorkAreas final : public FieldAccess {
 public:
  static constexpr int kMaxAreas = 250;

  explicit WorkAreas(Runtime& rt);
  ~WorkAreas() override;
  WorkAreas(const WorkAreas&) = delete;
  WorkAreas& operator=(const WorkAreas&) = delete;

  Runtime& runtime() { return rt_; }
  files::FileSystem& fileSystem();

  // A file name without a folder gets the default folder (the DEFAULT setting)
  // in front; "\" becomes "/".
  std::string resolvePath(std::string_view name) const;

  // Opens a table in area `area` (0: the lowest free one), selects it and
  // goes to its first visible record in the AUTORDER order. The alias defaults
  // to the file's base name. A sharing violation also sets NETERR.
  WorkArea* use(std::string_view path, std::string_view alias, bool exclusive, bool readOnly, int area = 0);
  // Creates a table file (and its memo file) from a field list.
  bool create(std::string_view path, std::vector<FieldDef> fields);

  // The program's definitions of the tags of an index file (by its path, as
  // Table::indexPath or the index functions resolve it), in the file's tag
  // order. Only these texts are ever compiled as keys and conditions: a
  // table's index file is used when its tags are exactly these, its orders
  // stay out (and the table refuses writes) when they differ, and an index
  // file the program never defined gives orders that can be read but not
  // kept up, so the table refuses writes. Making an index records it here.
  void defineIndex(std::string_view indexPath, std::vector<TagDefinition> tags);
  // Told how far a rebuild that repairs an index left cut short has come
  // (records done, records in all; (0, 0) once it has ended, done or not),
  // for the tables opened from now on.
  void setRepairProgress(std::function<void(uint32_t, uint32_t)> progress) { repairProgress_ = std::move(progress); }
  const std::vector<TagDefinition>* indexDefinition(std::string_view indexPath) const;
  // The recipe of an order's key and condition over a table of `layout`,
  // read once for the same texts over the same fields and shared after.
  std::shared_ptr<const KeyRecipe> keyRecipe(const DbfLayout& layout, std::string_view key,
                                             std::string_view forCond);

  WorkArea* current() { return area(current_); }
  WorkArea* area(int n);
  WorkArea* find(std::string_view alias);
  int currentNumber() const { return current_; }
  // Selects area n (0: the lowest free one). Returns the number selected.
  int select(int n);
  int freeArea() const;
  // Closes area n, writing what it holds back; false when that failed (the
  // error is raised; the area is closed all the same).
  bool close(int n);
  bool closeAll();
  std::vector<int> openAreas() const;

  bool netErr() const { return netErr_; }
  void setNetErr(bool on) { netErr_ = on; }
  // Network mode off: every lock succeeds at once and takes nothing.
  bool network() const { return network_; }
  void setNetwork(bool on) { network_ = on; }

  // Raises the error; returns false (for the callers' convenience).
  bool fail(Ref<ErrorObject> err);

  // The key buffers that order builds borrow, kept between builds.
  OrderScratch& orderScratch() { return orderScratch_; }

  // Makes `n` current for the life of the scope (no change when it already is).
  class Selection {
   public:
    Selection(WorkAreas& w, int n) : w_(w), old_(w.current_) {
      if (n != old_) w_.setCurrent(n);
    }
    ~Selection() {
      if (w_.current_ != old_) w_.setCurrent(old_);
    }
    Selection(const Selection&) = delete;
    Selection& operator=(const Selection&) = delete;

   private:
    WorkAreas& w_;
    int old_;
  };

  // FieldAccess.
  bool find(std::string_view alias, std::string_view field, FieldSlot& out) override;
  bool hasAlias(std::string_view alias) const override;
  Value get(const FieldSlot& slot) override;
  void put(const FieldSlot& slot, const Value& v) override;
  int currentArea() const override { return current_; }
  bool selectAlias(std::string_view alias) override;
  void selectArea(int area) override { select(area); }

 private:
  void setCurrent(int n) {
    current_ = n;
    ++epoch_;
  }

  Runtime& rt_;
  std::map<int, std::unique_ptr<WorkArea>> areas_;
  std::map<std::string, std::vector<TagDefinition>> indexDefinitions_;
  std::map<std::string, std::shared_ptr<const KeyRecipe>, std::less<>> recipes_;  // by texts and fields
  int current_ = 1;
  bool netErr_ = false;
  bool network_ = true;
  std::function<void(uint32_t, uint32_t)> repairProgress_;
  OrderScratch orderScratch_;
};

// Registers the table functions of expressions (RECNO, EOF, DBSEEK, ...).
void registerTableFunctions(Runtime& rt);

}  // namespace kob::dbf
