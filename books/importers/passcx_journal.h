// The journal export of the other package ("prim.asc") made documents of the
// journal. Every "T" line opens a document: a general-journal document
// ("P ", numbered when written), a purchase ("A ") or a sale ("V " or "VS",
// numbered by the package's registration number). "C" lines are account
// rows, "I" lines the VAT analysis booked on the account held last, "D" a
// description for the next sale's customer row.
//
// An account row that no VAT line books on is written with its own amount
// when the document ends. A line that cannot be read refuses its document,
// named with its line; so does a document that does not balance, one whose
// registration date is outside the year, and one naming a party or an
// account that does not exist. A general account that cannot be converted
// is booked on the suspense account and noted.
#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "books/common/journal_row.h"
#include "books/importers/import_plan.h"
#include "books/importers/import_source.h"

namespace kob::importers::passcx {

struct JournalLookups {
  int year = 0;
  std::function<bool(common::PartyKind, const std::string& code)> partyExists;
  std::function<bool(const std::string& code)> accountExists;
  // A document with that head (type, number, date) is in the journal.
  std::function<bool(const std::string& type, const std::string& number, Date date)> documentExists;
};

struct JournalResult {
  ImportPlan plan;
  std::vector<RefusedLine> suspense;  // rows booked on the suspense account
};

JournalResult readJournal(const SourceFile& file, const JournalLookups& lookups);

class JournalReader {
 public:
  JournalReader(const JournalLookups& lookups, const std::string& file);
  void read(const SourceLine& line);
  // Closes the last document; the result.
  JournalResult finish();

 private:
  enum class Kind { General, Purchase, Sale };
  struct Held {
    common::PartyKind kind = common::PartyKind::Account;
    std::string code;
    Cents amount;
    bool used = false;
  };
  struct Doc {
    int line = 0;
    bool broken = false;
    Kind kind = Kind::General;
    Date date, refDate;
    std::string type, number, refNumber, party;
    char cls = 'P';
    std::vector<common::JournalRecord> rows;
    std::optional<Held> held;
  };

  void header(const SourceLine& l);
  void account(const SourceLine& l);
  void vat(const SourceLine& l);
  void close();
  // Refuses the line and, inside a document, the document with it.
  void refuse(int line, const std::string& why);
  common::JournalRecord base() const;
  // The kind and code of an account row; false (line refused) when unknown.
  bool codeOf(const SourceLine& l, Held& out);
  // The six-digit party number of positions 5-9, when the party exists.
  std::optional<std::string> partyNumber(const SourceLine& l, common::PartyKind kind);
  void partyRow(const SourceLine& l, Cents amount);
  void flushHeld();
  std::string label() const;

  const JournalLookups& look_;
  JournalResult out_;
  std::optional<Doc> doc_;
  std::string description_;  // of the next sale's customer row
  std::set<std::tuple<std::string, std::string, Date>> seen_;
};

}  // namespace kob::importers::passcx
