// The files of a company as a backup holds them, made directly with the
// table engine for the restore tests: the code table with the company card
// (A000 name, A002 VAT number), the month flags and the one document type
// of the journal, the chart of accounts, the journal with two balanced sales
// documents dated in a year (so that the checker of the books finds them
// sound), and a table with a memo file; and a digest of every file of a
// folder, to tell a folder byte for byte.
#pragma once

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "books/common/journal_row.h"
#include "platform/core/date.h"
#include "platform/dbf/table.h"
#include "platform/files/filesystem.h"
#include "platform/lang/runtime.h"

namespace kob::archives::test {

struct CompanyFiles {
  std::string code = "001";
  std::string name = "ROSSI MARIO SRL";
  std::string vat = "01234567897";
  int year = 2026;
  std::string note = "fattura";  // the memo's text
};

// Appends one record of text fields (name -> value) to a table.
inline void appendRow(Runtime& rt, const std::string& path, const std::map<std::string, Value>& values) {
  Ref<ErrorObject> err;
  dbf::TableOptions opt;
  opt.autoOpenIndex = false;
  opt.network = false;
  opt.exclusive = true;
  auto t = dbf::Table::open(rt.service<files::FileSystem>(), path, opt, err);
  ASSERT_TRUE(t) << path << (err ? err->description : "");
  bool refused = false;
  ASSERT_TRUE(t->append(false, refused, err)) << path;
  for (const auto& [name, v] : values) {
    const int f = t->layout().fieldIndex(name);
    ASSERT_GE(f, 0) << name;
    ASSERT_TRUE(t->put(f, v, err)) << name;
  }
  ASSERT_TRUE(t->close(err)) << path;
}

inline void createTable(Runtime& rt, const std::string& path, std::vector<dbf::FieldDef> fields) {
  Ref<ErrorObject> err;
  std::error_code ec;
  if (std::filesystem::exists(path, ec)) return;
  ASSERT_TRUE(dbf::Table::create(rt.service<files::FileSystem>(), path, std::move(fields), 64, err)) << path;
}

// tab, pdc, mov and fel of the company in `folder` (the code table kept
// when it exists, the card added to it).
inline void writeCompany(Runtime& rt, const std::string& folder, const CompanyFiles& c) {
  const std::string base = folder + "/";
  createTable(rt, base + "tab" + c.code + ".dbf",
              {{"TIPO", 'C', 1, 0, 0}, {"CODICE", 'C', 3, 0, 0}, {"DESCR", 'C', 30, 0, 0}, {"FILLER", 'C', 35, 0, 0},
               {"NET_FLG", 'C', 1, 0, 0}});
  appendRow(rt, base + "tab" + c.code + ".dbf", {{"TIPO", Value::text("A")}, {"CODICE", Value::text("000")}, {"DESCR", Value::text(c.name)}});
  appendRow(rt, base + "tab" + c.code + ".dbf", {{"TIPO", Value::text("A")}, {"CODICE", Value::text("002")}, {"DESCR", Value::text(c.vat)}});
  appendRow(rt, base + "tab" + c.code + ".dbf",
            {{"TIPO", Value::text("G")}, {"CODICE", Value::text("000")}, {"DESCR", Value::text(std::string(12, 'N'))}});
  appendRow(rt, base + "tab" + c.code + ".dbf",
            {{"TIPO", Value::text("C")}, {"CODICE", Value::text("FV")}, {"DESCR", Value::text("FATTURE DI VENDITA")},
             {"FILLER", Value::text("V1       A")}});
  createTable(rt, base + "pdc" + c.code + ".dbf", {{"CODICE", 'C', 6, 0, 0}, {"DESCR", 'C', 40, 0, 0}});
  appendRow(rt, base + "pdc" + c.code + ".dbf", {{"CODICE", Value::text("010101")}, {"DESCR", Value::text("CASSA")}});
  appendRow(rt, base + "pdc" + c.code + ".dbf", {{"CODICE", Value::text("400101")}, {"DESCR", Value::text("RICAVI")}});
  using common::MovField;
  createTable(rt, base + "mov" + c.code + ".dbf",
              {{MovField::kDate, 'D', 8, 0, 0}, {MovField::kType, 'C', 2, 0, 0}, {MovField::kClass, 'C', 1, 0, 0},
               {MovField::kNumber, 'C', 6, 0, 0}, {MovField::kLetter, 'C', 1, 0, 0}, {MovField::kKind, 'C', 1, 0, 0},
               {MovField::kCode, 'C', 6, 0, 0}, {MovField::kDebit, 'N', 12, 2, 0}, {MovField::kCredit, 'N', 12, 2, 0}});
  // Two sales of 100.00 in cash: the head row on the cash account, the
  // revenue on the other side.
  for (int month : {1, 6}) {
    const Value date = Value::date(Date::fromYmd(c.year, month, 15));
    const Value number = Value::text(month == 1 ? "000001" : "000002");
    for (const auto& [letter, account, debit] : {std::tuple{"A", "010101", true}, std::tuple{"R", "400101", false}})
      appendRow(rt, base + "mov" + c.code + ".dbf",
                {{MovField::kDate, date}, {MovField::kType, Value::text("FV")}, {MovField::kClass, Value::text("V")},
                 {MovField::kNumber, number}, {MovField::kLetter, Value::text(letter)}, {MovField::kKind, Value::text("G")},
                 {MovField::kCode, Value::text(account)}, {debit ? MovField::kDebit : MovField::kCredit, Value::number(100)}});
  }
  createTable(rt, base + "fel" + c.code + ".dbf", {{"NOMEFILE", 'C', 30, 0, 0}, {"FILEXML", 'M', 10, 0, 0}});
  appendRow(rt, base + "fel" + c.code + ".dbf",
            {{"NOMEFILE", Value::text("IT01234567897_00001.xml")}, {"FILEXML", Value::text(c.note + std::string(300, 'x'))}});
}

inline std::string sha256(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  const std::string bytes = s.str();
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  EVP_Digest(bytes.data(), bytes.size(), md, &n, EVP_sha256(), nullptr);
  std::string hex;
  for (unsigned i = 0; i < n; ++i) hex += "0123456789abcdef"[md[i] >> 4], hex += "0123456789abcdef"[md[i] & 15];
  return hex;
}

// name -> digest of every file under `folder` (sub-folders with their path).
inline std::map<std::string, std::string> digests(const std::filesystem::path& folder) {
  std::map<std::string, std::string> out;
  std::error_code ec;
  for (const auto& e : std::filesystem::recursive_directory_iterator(folder, ec))
    if (e.is_regular_file()) out[std::filesystem::relative(e.path(), folder).string()] = sha256(e.path());
  return out;
}

// The hidden entries beside the company folder (a restore's work).
inline std::vector<std::string> hiddenBeside(const std::filesystem::path& company) {
  std::vector<std::string> out;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(company.parent_path(), ec))
    if (e.path().filename().string()[0] == '.') out.push_back(e.path().filename().string());
  return out;
}

}  // namespace kob::archives::test
