// The e-invoice of a draft built, checked, written, stored and signed.
#include "books/fatturapa/fpa_issue.h"

#include "books/einvoice/work_folders.h"
#include "books/fatturapa/fpa_builder.h"
#include "books/fatturapa/fpa_store.h"
#include "books/fatturapa/fpa_text.h"
#include "books/fatturapa/fpa_writer.h"
#include "books/fatturapa/sdi_checks.h"
#include "platform/core/text.h"
#include "platform/files/filesystem.h"

namespace kob::fatturapa {

namespace {

// The XML of the draft's invoice; the problems of the build, of the writer
// and of the exchange system's checks added to `problems`.
std::string invoiceXml(const FpaDraft& d, std::vector<std::string>& problems, IssueResult& result) {
  // The build, the writer and the checks all add to one list, so every problem is reported
  // together rather than stopping at the first.
  FpaDocument doc = FpaBuilder::build(d.source, problems);
  std::string xml = FpaWriter::write(doc, problems);
  for (std::string& p : SdiChecks::content(xml)) problems.push_back(std::move(p));
  // The build's notices are kept even when there are problems.
  result.notices = std::move(doc.notices);
  return xml;
}

// The file in the company's e-invoice folder; its path, or "" with the
// reason added to `problems`.
std::string writeFile(Runtime& rt, const FpaDraft& d, const std::string& xml, std::vector<std::string>& problems) {
  std::string problem;
  const std::string folder = einvoice::WorkFolders(rt).ensure("", problem);
  if (folder.empty()) {
    problems.push_back(problem);
    return "";
  }
  // The file name comes from the company's VAT number and the form's progressive.
  const std::string path = folder + FpaStore::fileName(d.source.company.vat, d.source.form.progressive);
  std::error_code ec;
  if (rt.service<files::FileSystem>().writeAll(path, xml, ec)) return path;
  problems.push_back("Impossibile scrivere il file " + path + ": " + ec.message());
  return "";
}

IssuedInvoice issuedOf(const FpaDraft& d, const std::string& xml) {
  const FormData& f = d.source.form;
  IssuedInvoice issued;
  issued.progressive = f.progressive;
  issued.docType = padRight(d.request.type, 2);
  issued.docNumber = d.request.number;
  issued.note = d.extra.note;
  issued.detail = f.detail;
  // Kind "F" stores the amount negated and "S" as it is; any other kind stores 0. For example, 200
  // with "F" gives -200.
  issued.stamp = f.stampKind == "F" ? -f.stampAmount : f.stampKind == "S" ? f.stampAmount : 0;
  // With no sent date given, today is used.
  issued.sentDate = d.extra.sentDate.empty() ? Date::today() : d.extra.sentDate;
  issued.vatNumber = d.source.company.vat;
  issued.xml = xml;
  return issued;
}

}  // namespace

std::string FpaIssue::problemsText(const std::vector<std::string>& problems) {
  std::string text;
  bool notValid = false;
  for (const std::string& p : problems) {
    // Each problem loses the shared ending, which is added once at the end if any problem had it:
    // {"A"+end, "B"} gives "A\nB"+end.
    const bool ends = p.ends_with(kNotValid);
    notValid = notValid || ends;
    if (!text.empty()) text += "\n";
    text += ends ? p.substr(0, p.size() - std::string_view(kNotValid).size()) : p;
  }
  if (notValid) text += kNotValid;
  return text;
}

common::Outcome FpaIssue::write(Runtime& rt, const FpaDraft& draft, IssueResult& result, const PinAsk& pin) {
  result = IssueResult{};
  std::vector<std::string> problems;
  const std::string xml = invoiceXml(draft, problems, result);
  result.path = writeFile(rt, draft, xml, problems);
  // Any problem stops the invoice before the register, but `result.path` still names the file that
  // was written.
  if (!problems.empty()) return common::Outcome::refused(problemsText(problems));
  common::Outcome stored = FpaStore::store(rt, issuedOf(draft, xml));
  result.stored = stored.ok();
  // Signing happens only after a successful store, with a PIN callback, and when the mode wants it
  // for this kind of buyer; otherwise the store's outcome is returned.
  if (!result.stored || !pin || !SignMode::wanted(rt, draft.publicAdmin)) return stored;
  return SignMode::sign(rt, result.path, pin, result.signedFile);
}

common::Outcome FpaIssue::generate(Runtime& rt, const IssueRequest& request, const common::Confirm& confirm,
                                   IssueResult& result) {
  result = IssueResult{};
  FpaDraft draft;
  if (common::Outcome out = FpaDrafts::open(rt, request, confirm, draft); !out.ok()) return out;
  if (common::Outcome out = FpaDrafts::carryOver(rt, draft); !out.ok()) return out;
  // No PIN callback is passed here, so this path never signs.
  return write(rt, draft, result);
}

}  // namespace kob::fatturapa
