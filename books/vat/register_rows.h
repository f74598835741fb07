// RegisterRows: what a register print reads of the current journal row,
// kept while the print runs. Within a run (Run, opened by the register
// around its print) the field places of the printed table are found once,
// the printed columns of a row are built once however often the layout
// asks for them, a row's amounts and VAT code are read once for its columns
// and the VAT accumulator, the head row's description waits for its first VAT row,
// and the names of parties and of the totals' variables are
// looked up once. Outside a run everything is read afresh on every call.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "books/common/journal_row.h"
#include "books/vat/journal_fields.h"
#include "books/vat/register_lines.h"
#include "books/vat/vat_codes.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/runtime.h"
#include "platform/lang/variables.h"

namespace kob::vat {

// The amounts and the VAT code of a journal row, read once per row in a run
// for both the printed columns and the VAT accumulator.
struct RowFigures {
  int64_t debit = 0, credit = 0, vat = 0;  // cents
  std::string vatCode;
  const VatCodeInfo* code = nullptr;       // of vatCode, once asked for
};

class RegisterRows {
 public:
  explicit RegisterRows(Runtime& rt) : rt_(rt), areas_(rt.service<dbf::WorkAreas>()) {}

  // A print run: its rows are not written while it lasts.
  class Run {
   public:
    explicit Run(Runtime& rt);
    ~Run();
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

   private:
    RegisterRows& rows_;
    bool outer_;
  };

  // The work areas of the runtime.
  dbf::WorkAreas& areas() { return areas_; }
  // The field places of the table `a` reads.
  const JournalFields& fields(dbf::WorkArea& a);
  // The printed columns of the current row of `a`, from `build` once per row.
  const RegisterRowCells& cells(dbf::WorkArea& a, const std::function<void(RegisterRowCells&)>& build);
  // Those already built in a run for the current row of `a`, else null.
  const RegisterRowCells* builtCells(dbf::WorkArea& a) const {
    return running_ && built_ && area_ == a.number() && table_ == &a.table() && recno_ == a.recno() ? &cells_ : nullptr;
  }
  // The amounts and VAT code of the current row of `a`.
  const RowFigures& figures(dbf::WorkArea& a);
  // What the registers need of that row's VAT code.
  const VatCodeInfo& vatCode(dbf::WorkArea& a);
  // The name of a party or an account (VISDESCON), asked once per run.
  std::string partyName(std::string_view type, std::string_view code);
  // That name cut or padded with blanks to `width` characters, as a printed
  // column; made once per run.
  const Value& partyCell(std::string_view type, std::string_view code, size_t width);
  // `width` blanks as a printed column.
  const Value& blanks(size_t width);
  // `s` cut or padded with blanks to `width` characters as a printed
  // column; one too long to live in a value is made again only when it
  // differs from the one before of its width.
  const Value& column(std::string_view s, size_t width);
  // The description of the last head row printed, kept until the first VAT
  // row of a sale takes it for its first column (later ones take nothing);
  // the text taken holds until the next head row.
  void keepHeadDescription(std::string_view descr) {
    headDescr_.assign(descr);
    headKept_ = true;
  }
  std::string_view takeHeadDescription() { return std::exchange(headKept_, false) ? std::string_view(headDescr_) : std::string_view(); }
  // A journal record to fill in for the VAT accumulator, kept from row to
  // row (only the fields filled in are meant).
  common::JournalRecord& record() { return record_; }
  // A text to build a row's columns in, its room kept from row to row.
  std::string& scratch() { return scratch_; }
  // The visible variable of a name (a literal), null when there is none.
  Value* find(const char* name);
  // The same, created public when missing.
  Value& variable(const char* name);

 private:
  void reset();

  Runtime& rt_;
  dbf::WorkAreas& areas_;
  bool running_ = false;
  std::optional<JournalFields> fields_;
  const dbf::Table* fieldsOf_ = nullptr;
  // The row the columns were built for: area, table, record.
  int area_ = 0;
  const dbf::Table* table_ = nullptr;
  uint32_t recno_ = 0;
  bool built_ = false;
  RegisterRowCells cells_;
  // The row the figures were read for, as for the columns.
  int figuresArea_ = 0;
  const dbf::Table* figuresTable_ = nullptr;
  uint32_t figuresRecno_ = 0;
  bool figuresRead_ = false;
  RowFigures figures_;
  std::unordered_map<std::string, std::string> partyNames_;
  std::unordered_map<std::string, Value> partyCells_;  // by width, type and code
  std::vector<Value> blanks_;                          // by width
  Value made_;                                         // a column made outside a run
  std::vector<std::pair<std::string, Value>> columns_;  // by width: the last long column
  std::string headDescr_;
  bool headKept_ = false;
  std::string scratch_, columnText_;
  common::JournalRecord record_;
  // The first VAT codes looked up in a run, and what they are.
  static constexpr size_t kCodesAtHand = 16;
  std::vector<std::pair<std::string, const VatCodeInfo*>> codes_;
  // Names interned once: a name's record lives as long as the variables.
  std::unordered_map<const char*, VariableName*> names_;  // by the literal's address
};

}  // namespace kob::vat
