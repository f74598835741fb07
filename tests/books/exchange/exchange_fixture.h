// A company folder with the register `fel` and the settings `tabe` (VAT
// number 01234567890), the e-invoice and exchange functions registered,
// the desktop opener recording what it is asked to open, and helpers that
// add register records and write files into the e-invoice folders.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "books/einvoice/einvoice_module.h"
#include "books/fatturapa/fatturapa_module.h"
#include "books/einvoice/stored_memo.h"
#include "books/exchange/exchange_module.h"
#include "platform/console/keys.h"
#include "platform/core/text.h"
#include "platform/os/desktop.h"
#include "tests/vorlan/data/data_fixture.h"

namespace kob::exchange::test {

inline std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A receipt of SdI of the given root element.
inline std::string receiptXml(const std::string& root, const std::string& id, const std::string& received) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ns2:" + root +
         " xmlns:ns2=\"http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fattura/messaggi/v1.0\">"
         "<IdentificativoSdI>" + id + "</IdentificativoSdI><NomeFile>IT01234567890_00042.xml</NomeFile>"
         "<DataOraRicezione>" + received + "</DataOraRicezione></ns2:" + root + ">";
}

class ExchangeTest : public data::test::DataTest {
 protected:
  ExchangeTest() {
    einvoice::registerEinvoice(rt);
    fatturapa::registerFatturapa(rt);
    registerExchange(rt);
    EXPECT_TRUE(ok("NETAPRFILE", {txt("fel\xA7tabe\xA7semnet")}));
    dbf::WorkArea& t = *areas().find("tabe");
    t.append(false);
    t.put(t.fieldPos("TIPO") - 1, txt("A"));
    t.put(t.fieldPos("CODICE") - 1, txt("002"));
    t.put(t.fieldPos("DESCR") - 1, txt("01234567890"));
    t.commit();
    rt.service<os::Desktop>().setOpener([this](const std::string& target, std::string&) {
      opened.push_back(target);
      return true;
    });
  }
  dbf::WorkArea& fel() { return *areas().find("fel"); }
  std::string folder(const std::string& sub = "") {
    const std::string f = dir + "/ftel/001/" + sub;
    std::filesystem::create_directories(f);
    return f;
  }
  std::string put(const std::string& sub, const std::string& name, const std::string& bytes) {
    const std::string path = folder(sub) + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  struct Rec {
    std::string type, prot, caus, ndoc, name, file;
  };
  uint32_t add(const Rec& r) {
    dbf::WorkArea& f = fel();
    f.append(false);
    auto set = [&](const char* field, const std::string& v) { f.put(f.fieldPos(field) - 1, txt(v)); };
    set("TIPO", r.type);
    set("PROTINV", r.prot);
    set("CAUS", r.caus);
    set("NDOC", r.ndoc);
    set("NOMEFILE", r.name);
    if (!r.file.empty()) set("FILEXML", einvoice::StoredMemo::compress(r.file));
    f.commit();
    return f.recno();
  }
  std::string field(uint32_t rec, const char* name) {
    dbf::WorkArea& f = *areas().find("fel");
    f.goTo(rec);
    return f.text(name);
  }
  std::string memo(uint32_t rec, const char* name) {
    return einvoice::StoredMemo::expand(field(rec, name)).value_or("<illeggibile>");
  }
  // Answers the message boxes in order: 'S' for Yes, Enter for the focused button.
  void answer(std::initializer_list<int> keys) {
    for (int k : keys) backend->key(k);
  }
  std::vector<std::string> opened;
};

}  // namespace kob::exchange::test
