// The demo company's NSO order and the issued e-invoices of another program.
#include "tools/demodata/demo_exchange.h"

#include <zip.h>

#include <fstream>

#include "books/common/code_record.h"
#include "books/company/pilot/pilot_demo.h"
#include "books/einvoice/nso_order.h"
#include "books/einvoice/work_folders.h"
#include "books/exchange/nso_import.h"
#include "books/felimport/file_selection.h"
#include "books/invoices/invoice_save.h"
#include "books/journal/numbering.h"
#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "platform/core/text.h"
#include "tools/demodata/demo_company_scope.h"
#include "tools/demodata/demo_parties.h"
#include "vorlan/data/table_open.h"

namespace kob::demodata {
namespace {

// This order is invoiced and linked. add checks for that link first, so a second run writes
// nothing.
constexpr const char* kLinkedOrder = "DEMO_OZ_00001.xml";
// Written to the same folder but never loaded or linked, so it stays waiting.
constexpr const char* kWaitingOrder = "DEMO_OZ_00002.xml";

// A standard business document around an order of `office` (buyer `buyer`)
// to the company `seller`, for `total`, issued on `date` (yyyy-mm-dd).
std::string order(const std::string& seller, const std::string& buyer, const std::string& office,
                  const std::string& name, const std::string& id, const std::string& total, const std::string& date) {
  // The namespace declarations are built once and put on the Order element. All arguments are
  // inserted without XML escaping, so they must not contain & or <.
  const std::string cac = "xmlns:cac=\"" + std::string(einvoice::kUblCacNs) + "\"";
  const std::string cbc = "xmlns:cbc=\"" + std::string(einvoice::kUblCbcNs) + "\"";
  // office is the endpoint of both the buyer and the accounting customer, with scheme 0201. The
  // buyer's VAT number and the seller's endpoint both get an IT prefix. total is written as the
  // anticipated tax-inclusive amount in EUR.
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
         "<sh:StandardBusinessDocument xmlns:sh=\"http://www.unece.org/cefact/namespaces/StandardBusinessDocumentHeader\">"
         "<sh:StandardBusinessDocumentHeader><sh:HeaderVersion>1.0</sh:HeaderVersion></sh:StandardBusinessDocumentHeader>"
         "<Order xmlns=\"" + std::string(einvoice::kUblOrderNs) + "\" " + cac + " " + cbc + ">"
         "<cbc:ID>" + id + "</cbc:ID><cbc:IssueDate>" + date + "</cbc:IssueDate><cbc:Note>FORNITURA CANCELLERIA</cbc:Note>"
         "<cac:BuyerCustomerParty><cac:Party><cbc:EndpointID schemeID=\"0201\">" + office + "</cbc:EndpointID>"
         "<cac:PartyTaxScheme><cbc:CompanyID>IT" + buyer + "</cbc:CompanyID><cac:TaxScheme><cbc:ID>VAT</cbc:ID>"
         "</cac:TaxScheme></cac:PartyTaxScheme></cac:Party></cac:BuyerCustomerParty>"
         "<cac:SellerSupplierParty><cac:Party><cbc:EndpointID schemeID=\"0211\">IT" + seller + "</cbc:EndpointID>"
         "</cac:Party></cac:SellerSupplierParty>"
         "<cac:AccountingCustomerParty><cac:Party><cbc:EndpointID schemeID=\"0201\">" + office + "</cbc:EndpointID>"
         "<cac:PartyName><cbc:Name>" + name + "</cbc:Name></cac:PartyName><cac:PostalAddress>"
         "<cbc:StreetName>PIAZZA DUOMO 1</cbc:StreetName><cbc:CityName>MILANO</cbc:CityName>"
         "<cbc:PostalZone>20121</cbc:PostalZone><cbc:CountrySubentity>MI</cbc:CountrySubentity>"
         "<cac:Country><cbc:IdentificationCode>IT</cbc:IdentificationCode></cac:Country></cac:PostalAddress>"
         "</cac:Party></cac:AccountingCustomerParty>"
         "<cac:AnticipatedMonetaryTotal><cbc:TaxInclusiveAmount currencyID=\"EUR\">" + total +
         "</cbc:TaxInclusiveAmount></cac:AnticipatedMonetaryTotal></Order></sh:StandardBusinessDocument>";
}

// An e-invoice from `seller` to `buyer`; `body` the XML after DatiGenerali.
std::string einvoice(const std::string& seller, const std::string& sellerName, const std::string& buyer,
                     const std::string& buyerName, const std::string& number, const std::string& date,
                     const std::string& total, const std::string& body) {
  // The lambda leaves DatiAnagrafici open: the seller adds RegimeFiscale before closing it, while
  // the buyer closes it at once.
  auto party = [](const std::string& vat, const std::string& name) {
    return "<DatiAnagrafici><IdFiscaleIVA><IdPaese>IT</IdPaese><IdCodice>" + vat + "</IdCodice></IdFiscaleIVA>"
           "<Anagrafica><Denominazione>" + name + "</Denominazione></Anagrafica>";
  };
  // Document type TD01 in EUR. body is appended right after DatiGenerali, so it must carry its own
  // DatiBeniServizi, as goods does.
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><p:FatturaElettronica versione=\"FPR12\" "
         "xmlns:p=\"http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v1.2\"><FatturaElettronicaHeader>"
         "<CedentePrestatore>" + party(seller, sellerName) + "<RegimeFiscale>RF01</RegimeFiscale></DatiAnagrafici>"
         "<Sede><Indirizzo>VIA ROMA 1</Indirizzo><CAP>20121</CAP><Comune>MILANO</Comune><Provincia>MI</Provincia>"
         "<Nazione>IT</Nazione></Sede></CedentePrestatore><CessionarioCommittente>" + party(buyer, buyerName) +
         "</DatiAnagrafici><Sede><Indirizzo>VIA VERDI 3</Indirizzo><CAP>20121</CAP><Comune>MILANO</Comune>"
         "<Provincia>MI</Provincia><Nazione>IT</Nazione></Sede></CessionarioCommittente></FatturaElettronicaHeader>"
         "<FatturaElettronicaBody><DatiGenerali><DatiGeneraliDocumento><TipoDocumento>TD01</TipoDocumento>"
         "<Divisa>EUR</Divisa><Data>" + date + "</Data><Numero>" + number + "</Numero><ImportoTotaleDocumento>" +
         total + "</ImportoTotaleDocumento></DatiGeneraliDocumento></DatiGenerali>" + body +
         "</FatturaElettronicaBody></p:FatturaElettronica>";
}

// One line and its VAT summary at 22 %.
std::string goods(const std::string& descr, const std::string& taxable, const std::string& vat) {
  // The unit and total prices are both the taxable amount. taxable and vat arrive already
  // computed, such as 1000.00 and 220.00, and nothing checks that they agree.
  return "<DatiBeniServizi><DettaglioLinee><NumeroLinea>1</NumeroLinea><Descrizione>" + descr + "</Descrizione>"
         "<PrezzoUnitario>" + taxable + "</PrezzoUnitario><PrezzoTotale>" + taxable + "</PrezzoTotale>"
         "<AliquotaIVA>22.00</AliquotaIVA></DettaglioLinee><DatiRiepilogo><AliquotaIVA>22.00</AliquotaIVA>"
         "<ImponibileImporto>" + taxable + "</ImponibileImporto><Imposta>" + vat + "</Imposta><EsigibilitaIVA>I"
         "</EsigibilitaIVA></DatiRiepilogo></DatiBeniServizi>";
}

// The stream state after flush reports a failure either to open or to write; no reason is given.
bool writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  return static_cast<bool>(out.flush());
}

// The VAT code keeps its leading blank, " 22".
invoices::VatLine vatLine(const std::string& account, double taxable, double vat) {
  invoices::VatLine l;
  l.kind = "G";
  l.code = account;
  l.vatCode = " 22";
  l.taxable = taxable;
  l.vat = vat;
  return l;
}

// Class 'V' gives document type "V " with customer kind "C"; any other class gives "A " with
// supplier kind "F". The number comes from Numbering::next for that type and date. Payment code
// 001 is fixed, and the due date is 30 days after the invoice date.
invoices::InvoiceHeader headerOf(Runtime& rt, char cls, Date date, const std::string& party, const std::string& descr) {
  invoices::InvoiceHeader h;
  const std::string type = cls == 'V' ? "V " : "A ";
  h.key = {date, type, journal::Numbering::next(rt, type, date), cls};
  h.partyKind = cls == 'V' ? "C" : "F";
  h.partyCode = party;
  h.paymentCode = "001";
  h.dueDate = date.plusDays(30);
  h.descr = descr;
  return h;
}

// Saves an invoice; the information messages of the save are acknowledged
// as a user would.
common::Outcome saveInvoice(Runtime& rt, const invoices::InvoiceHeader& h, const invoices::VatLine& line,
                            const invoices::ReceivedFile& file = {}) {
  // Four Enter keys are queued before the save to answer the messages it shows. The queue is
  // cleared afterwards so that unused keys do not reach a later prompt.
  KeyQueue& keys = rt.service<Console>().queue();
  for (int i = 0; i < 4; ++i) keys.push(key::kEnter);
  const invoices::SaveResult r = invoices::InvoiceSave::save(rt, h, {line}, file);
  keys.clear();
  if (!r.ok()) return r;
  // With a received file present, the outcome of its registration decides; otherwise the save
  // alone does.
  return file.present() ? r.registered : common::Outcome::done();
}

// The order read, its customer made, invoiced and linked; another left waiting.
common::Outcome addOrders(Runtime& rt, int year, const std::string& company) {
  std::string problem;
  const std::string folder = einvoice::WorkFolders(rt).ensure("ordini/", problem);
  if (folder.empty()) return common::Outcome::refused(problem);
  // issued has the yyyy-mm-dd form order expects, for example "2024-05-02".
  const std::string linked = folder + kLinkedOrder, issued = std::to_string(year) + "-05-02";
  if (!writeFile(linked, order(company, DemoParties::vatNumber("8001234567"), "UFDEMO", "COMUNE DI MILANO",
                               "NSO-15", "1220.00", issued)) ||
      !writeFile(folder + kWaitingOrder, order(company, DemoParties::vatNumber("8009876543"), "UFPROV",
                                               "PROVINCIA DI MILANO", "NSO-22", "610.00", issued)))
    return common::Outcome::refused("Ordini non scritti in " + folder);
  const exchange::NsoLoad l = exchange::NsoImport::load(rt, linked, company);
  if (!l.ok()) return l;
  const invoices::InvoiceHeader h =
      headerOf(rt, 'V', Date::fromYmd(year, 5, 5), l.customer, "FORNITURA DA ORDINE NSO-15");
  if (common::Outcome out = saveInvoice(rt, h, vatLine("500101", 1000.00, 220.00)); !out.ok()) return out;
  // The link uses the key of the invoice just saved, so the invoice must be saved before this
  // call.
  return exchange::NsoImport::link(rt, "O", h.key.type, h.key.number, linked, {});
}

// A zip package of `entries` (name, bytes); false when it cannot be written.
bool writePackage(const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries) {
  // The zip64 calls are used, with a zeroed zip_fileinfo so that no date or file attributes are
  // set.
  zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
  if (!zip) return false;
  bool ok = true;
  for (const auto& [name, bytes] : entries) {
    zip_fileinfo info{};
    ok = ok &&
         zipOpenNewFileInZip64(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                               Z_DEFAULT_COMPRESSION, 0) == ZIP_OK &&
         zipWriteInFileInZip(zip, bytes.data(), static_cast<unsigned>(bytes.size())) == ZIP_OK &&
         zipCloseFileInZip(zip) == ZIP_OK;
  }
  // zipClose runs even after a failed entry, and the result is true only when every entry and the
  // close succeeded.
  return zipClose(zip, nullptr) == ZIP_OK && ok;
}

// Two invoices issued by another program, in the package the mass import
// of "vendite" unpacks when the folder holds no invoice of its own.
common::Outcome addIssued(Runtime& rt, int year, const std::string& company) {
  // The two invoices are only packaged in the "vendite" folder; importing them is left to the mass
  // import.
  std::string problem;
  const std::string folder = einvoice::WorkFolders(rt).ensure("vendite/", problem);
  if (folder.empty()) return common::Outcome::refused(problem);
  const std::string y = std::to_string(year), customerVat = DemoParties::vatNumber("0912345678");
  std::vector<std::pair<std::string, std::string>> entries;
  // The entry name is "IT", the company, "_X" and the number after "EXT/", so "EXT/101".substr(4)
  // gives "101". The date is the year followed by the month and day given, such as "-05-22". Each
  // total of 1220.00 is the 1000.00 taxable plus 220.00 VAT.
  for (const auto& [number, day] : {std::pair<std::string, const char*>{"EXT/101", "-05-22"}, {"EXT/102", "-05-29"}})
    entries.emplace_back("IT" + company + "_X" + number.substr(4) + ".xml",
                         einvoice(company, "DEMO SRL", customerVat, "EDILIZIA LOMBARDA SRL", number, y + day,
                                  "1220.00", goods("LAVORI DI MANUTENZIONE", "1000.00", "220.00")));
  // The package is written under the name the mass import looks for.
  const std::string package = folder + felimport::kPackageName;
  if (!writePackage(package, entries)) return common::Outcome::refused("Pacchetto non scritto: " + package);
  return common::Outcome::done();
}

}  // namespace

// An existing link on the first order counts as already done and returns true. Otherwise the
// orders come first and the issued invoices follow only when the orders succeeded; the first
// failure is reported with its message and returns false.
bool DemoExchange::add(Runtime& rt, std::string_view year, std::vector<std::string>& report) {
  const std::string what = "Fatture elettroniche esterne dell'azienda " + std::string(company::PilotDemo::kCode);
  DemoCompanyScope scope(rt, year);
  if (!data::netAprFile(rt, "semnet\xA7tabe\xA7pdc\xA7" "ana\xA7" "fel\xA7*tmov\xA7mov")) {
    report.push_back(what + ": archivi non aperti");
    return false;
  }
  if (exchange::NsoImport::linkedTo(rt, kLinkedOrder)) {
    report.push_back(what + ": gi\xE0 presenti");
    return true;
  }
  // The trimmed DESCR of code record A002, or "" when it is missing, is used as the seller's VAT
  // number in every order and invoice written here.
  const std::string company = trimmed(common::codeRecordField(rt, "A002", "DESCR").value_or(""));
  const int y = std::stoi(std::string(year));
  common::Outcome out = addOrders(rt, y, company);
  if (out.ok()) out = addIssued(rt, y, company);
  if (!out.ok()) {
    report.push_back(what + ": " + out.message);
    return false;
  }
  report.push_back(what + ": ordine NSO fatturato, 2 fatture emesse da importare");
  return true;
}

}  // namespace kob::demodata
