// A company folder for the import of received invoices: the invoice
// fixture with the import registered, the company's VAT number and fiscal
// code (A002), the purchases folder, and helpers that put files into it,
// write zip packages and list what the folder holds.
#pragma once

#include <zip.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "books/einvoice/xml_document.h"
#include "books/felimport/felimport_module.h"
#include "tests/books/einvoice/shared_files.h"
#include "tests/books/invoices/invoice_fixture.h"

namespace kob::felimport::test {

namespace fs = std::filesystem;

template <class Base>
class FelImportOver : public Base {
 protected:
  using Base::areas;
  using Base::dir;
  using Base::ok;
  using Base::open;
  using Base::rt;
  using Base::txt;

  FelImportOver() {
    registerFelImport(rt);
    // The register's viewer: the invoices shown, with their style sheet.
    rt.functions().add("FTELDISPLAY", [](Runtime& r, Args& a) {
      const bool shown = einvoice::XmlDocument::of(a[0]) && a[1].isLogical() && !a[1].asLogical();
      Value* count = r.service<Variables>().find("NSHOWNFEL");
      const double before = count && count->isNumber() ? count->asNumber() : 0;
      r.service<Variables>().setPublic("NSHOWNFEL", Value::number(before + (shown ? 1 : 0)));
      return Value::logical(true);
    });
    addSupplierAccounts();
    inbox = dir + "/ftel/001/acquisti/";
    fs::create_directories(inbox);
  }

  // The accounts of automatic account 011 (suppliers), for new suppliers.
  void addSupplierAccounts() {
    areas().closeAll();
    ASSERT_TRUE(ok("NETAPRFILE", {txt("pdc")}));
    dbf::WorkArea* a = areas().find("pdc");
    for (const char* code : {"32    ", "3201  ", "320101"}) {
      a->setOrder(1);
      if (a->seek(txt(code), false, false) && a->found()) continue;
      ASSERT_TRUE(a->append(false));
      a->put(a->fieldPos("CODICE") - 1, txt(code));
      a->put(a->fieldPos("DENOMI") - 1, txt("FORNITORI"));
      a->put(a->fieldPos("TIPO") - 1, txt("2"));
      a->put(a->fieldPos("REFINA") - 1, txt("PB"));
      a->commit();
      a->unlock(0);
    }
    areas().closeAll();
    open();
  }

  // A002: the company's VAT number (DESCR) and fiscal code (FILLER).
  void setCompany(const std::string& vat, const std::string& fiscalCode) {
    areas().closeAll();
    ASSERT_TRUE(ok("NETAPRFILE", {txt("tabe")}));
    dbf::WorkArea* t = areas().current();
    t->setOrder(1);
    if (!(t->seek(txt("A002"), false, false) && t->found())) {
      ASSERT_TRUE(t->append(false));
      t->put(t->fieldPos("TIPO") - 1, txt("A"));
      t->put(t->fieldPos("CODICE") - 1, txt("002"));
    } else {
      ASSERT_TRUE(t->lockRecord(t->recno(), true));
    }
    t->put(t->fieldPos("DESCR") - 1, txt(vat));
    t->put(t->fieldPos("FILLER") - 1, txt(fiscalCode));
    t->commit();
    areas().closeAll();
    open();
  }

  void put(const std::string& name, const std::string& bytes) {
    std::ofstream out(inbox + name, std::ios::binary);
    out << bytes;
  }
  void putShared(const std::string& name, const std::string& as = "") {
    fs::copy_file(einvoice::test::receivedFolder() + name, inbox + (as.empty() ? name : as));
  }
  // A shared file with one text replaced.
  void putChanged(const std::string& name, const std::string& as, const std::string& from, const std::string& to) {
    std::string text = einvoice::test::received(name);
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
    put(as, text);
  }
  // How many invoices were shown with the alternative style sheet.
  int shownInvoices() {
    Value v = this->rt.template service<Variables>().value("NSHOWNFEL");
    return v.isNumber() ? static_cast<int>(v.asNumber()) : 0;
  }
  std::set<std::string> inboxFiles() const { return filesIn(inbox); }
  static std::set<std::string> filesIn(const std::string& folder) {
    std::set<std::string> out;
    if (!fs::exists(folder)) return out;
    for (const auto& e : fs::directory_iterator(folder))
      if (e.is_regular_file()) out.insert(e.path().filename().string());
    return out;
  }

  // A zip with the entries given (name, bytes) as they stand, deflated or
  // (method 0) stored.
  static void writeZip(const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries,
                       int method = Z_DEFLATED) {
    zipFile z = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(z, nullptr);
    for (const auto& [name, bytes] : entries) {
      zip_fileinfo info{};
      ASSERT_EQ(zipOpenNewFileInZip64(z, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, method,
                                      method == 0 ? 0 : 6, 0),
                ZIP_OK);
      ASSERT_EQ(zipWriteInFileInZip(z, bytes.data(), static_cast<unsigned>(bytes.size())), ZIP_OK);
      ASSERT_EQ(zipCloseFileInZip(z), ZIP_OK);
    }
    ASSERT_EQ(zipClose(z, nullptr), ZIP_OK);
  }

  std::string inbox;
};

using FelImportTest = FelImportOver<invoices::test::InvoiceTest>;

}  // namespace kob::felimport::test
