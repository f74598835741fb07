// The save of a warehouse document (MEMAVM with WRITEFATTMAG) into `mag`,
// as one write of the all-or-nothing writer: the head row (appended, or
// rewritten under its change counter), the goods rows in place of the
// stored records in list order and then appended, the VAT rows on the
// automatic VAT account and the non-deductible account, the records left
// on the list removed. Checks under the locks: a new document's key free
// (for a delivery note also a number no invoiced note of the year still
// holds), an existing one's head unchanged since it was read. A refusal writes
// nothing. In a frozen month only the user code of the stored rows is
// rewritten.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "books/common/outcome.h"
#include "books/journal/edit_rows.h"
#include "books/warehouse/mag_edit.h"
#include "platform/lang/runtime.h"
#include "vorlan/data/document.h"
#include "vorlan/data/document_writer.h"

namespace kob::warehouse {

struct WarehouseHead {
  std::string partyKind = "C";  // "C" sales side, "F" purchase side
  std::string party, descr, agent, destination, payment, supplierNumber;
  double total = 0, paid = 0;
  Date refDate, dueDate;
};

struct WarehouseWrite {
  journal::DocumentKey key;
  WarehouseHead head;
  std::vector<MagEditRow> rows;
  bool exists = false;
  uint32_t headRecord = 0;
  Value counter;
  std::vector<uint32_t> records;  // further stored rows to rewrite, in order
  bool frozen = false;
  bool lots = false;              // lots managed: negative lot stock is told
  std::string user;
  std::string warehouse = "01";
  char warehouseKind = 'G';
  std::string vatAccount, ndVatAccount;
  // Transport data typed for the document: its `trs` record (0: new).
  std::optional<data::FieldValues> transport;
  uint32_t transportRecord = 0;
};

// NUMFAT (14) and NDOCUM (6) of a supplier's number.
std::pair<std::string, std::string> splitSupplierNumber(std::string_view number);

struct SaveResult : common::Outcome {
  uint32_t head = 0;  // record of the head row
  Value counter;      // its counter as stored
};

class WarehouseSave {
 public:
  // The request as the editor's shared variables and `tmag` describe it.
  static WarehouseWrite request(Runtime& rt);
  // The transport data of the editor's variables for the document, with its
  // `trs` record when it has one.
  static void takeTransport(Runtime& rt, WarehouseWrite& w);
  // The changes of the save added to `doc`; the check to run under the
  // locks added to `writer`.
  static void addChanges(Runtime& rt, const WarehouseWrite& w, data::Document& doc);
  static data::DocumentWriter::Check check(const WarehouseWrite& w);
  // The save under the save lock; a negative lot stock after it is a note.
  static SaveResult write(Runtime& rt, const WarehouseWrite& w);
  // The note on lots gone below zero by the rows ("" when none); `prefix`
  // opens each line.
  static std::string negativeLots(Runtime& rt, const std::vector<MagEditRow>& rows, const std::string& prefix);
};

}  // namespace kob::warehouse
