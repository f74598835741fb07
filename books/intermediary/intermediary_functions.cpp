// The service's functions by name. A reply's items travel as an array of
// items, each an array of {name, text} pairs in the reply's order.
//
//   SF_ENVELOPE(cOperation, cUser, cPlainFile[, cEncodedFile])  the request
//       of the plain file encrypted and wrapped (kept in memory; the
//       encrypted text also written to cEncodedFile when named)
//   SF_AES(cPlainFile[, cEncodedFile, cKey, cIv])  the encrypted text, ""
//   SF_CURL()                       posts the last envelope
//   SF_REPLY(@aItems)               reads the last reply
//   SF_VALIDATE([cFile])            default: fattura.xml of the work folder
//   SF_SEND_FT(cFile, @aItems)
//   SF_GET_MSG(lSelect, cId, dFrom, dTo, @aItems)
//   SF_GET_FTA(lSelect, cId, dFrom, dTo[, cFolder])  default: acquisti/
//   SF_GET_FTV(lSelect, cId, dFrom, dTo)   items through SF_REPLY afterwards
//   FTELSYNCREG()
#include <openssl/crypto.h>

#include "books/einvoice/work_folders.h"
#include "books/einvoice/einvoice_lent.h"
#include "books/exchange/exchange_lent.h"
#include "books/intermediary/intermediary_module.h"
#include "books/intermediary/intermediary_names.h"
#include "books/intermediary/register_sync.h"
#include "books/intermediary/service_channel.h"
#include "books/intermediary/service_operations.h"
#include "books/einvoice/xml_document.h"
#include "platform/files/bounded_read.h"
#include "vorlan/forms/message/msgbox.h"

namespace kob::intermediary {

namespace {

std::string textArg(const Args& a, int i) { return a.size() > i && a[i].isText() ? a[i].textCopy() : std::string(); }
Date dateArg(const Args& a, int i) { return a.size() > i && a[i].isDate() ? a[i].asDate() : Date(); }
bool logicalArg(const Args& a, int i) { return a.size() > i && a[i].isLogical() && a[i].asLogical(); }

Value itemsValue(const std::vector<ReplyItem>& items) {
  std::vector<Value> list;
  for (const ReplyItem& item : items) {
    std::vector<Value> pairs;
    for (const auto& [name, text] : item.fields)
      pairs.push_back(Value::array({Value::text(name), Value::text(text)}));
    list.push_back(Value::array(std::move(pairs)));
  }
  return Value::array(std::move(list));
}

Selection selection(const Args& a) { return {logicalArg(a, 0), textArg(a, 1), dateArg(a, 2), dateArg(a, 3)}; }

// A plain request file of the caller's; nothing after the message.
std::optional<std::string> plainFile(Runtime& rt, const std::string& path) {
  files::BoundedRead read =
      files::readBounded(rt.service<files::FileSystem>(), path, einvoice::XmlDocument::kMaxFileBytes);
  if (!read.ok()) forms::msgStop(rt, "Impossibile leggere il messaggio di richiesta:\n" + read.reason, "ERRORE");
  return std::move(read.bytes);
}

bool writeEncoded(Runtime& rt, const std::string& path, const std::string& encoded) {
  if (path.empty()) return true;
  std::error_code ec;
  if (rt.service<files::FileSystem>().writeAll(path, encoded, ec)) return true;
  forms::msgStop(rt, "Impossibile scrivere il file " + path + ": " + ec.message(), "ERRORE");
  return false;
}

Value envelopeFn(Runtime& rt, Args& a) {
  std::optional<std::string> plain = plainFile(rt, textArg(a, 2));
  if (!plain) return Value::logical(false);
  ServiceChannel& channel = rt.service<ServiceChannel>();
  const bool ok = channel.envelope(textArg(a, 0), textArg(a, 1), *plain);
  OPENSSL_cleanse(plain->data(), plain->size());
  return Value::logical(ok);
}

Value aesFn(Runtime& rt, Args& a) {
  std::optional<std::string> plain = plainFile(rt, textArg(a, 0));
  if (!plain) return Value::text("");
  ServiceChannel& channel = rt.service<ServiceChannel>();
  const ServiceAccount account = channel.account();
  const std::string key = a.has(2) ? textArg(a, 2) : account.key;
  const std::string iv = a.has(3) ? textArg(a, 3) : account.iv;
  std::string encoded = channel.encrypt(*plain, key, iv);
  OPENSSL_cleanse(plain->data(), plain->size());
  if (encoded.empty() || !writeEncoded(rt, textArg(a, 1), encoded)) return Value::text("");
  return Value::text(encoded);
}

Value replyFn(Runtime& rt, Args& a) {
  std::vector<ReplyItem> items;
  const bool ok = rt.service<ServiceChannel>().reply(items);
  a.assign(0, itemsValue(items));
  return Value::logical(ok);
}

Value validateFn(Runtime& rt, Args& a) {
  std::string file = textArg(a, 0);
  if (file.empty()) file = einvoice::WorkFolders(rt).company() + "fattura.xml";
  return Value::logical(ServiceOperations(rt).validate(file));
}

Value sendFn(Runtime& rt, Args& a) {
  std::vector<ReplyItem> items;
  const bool ok = ServiceOperations(rt).send(textArg(a, 0), items);
  a.assign(1, itemsValue(items));
  return Value::logical(ok);
}

Value receiptsFn(Runtime& rt, Args& a) {
  std::vector<ReplyItem> items;
  const bool ok = ServiceOperations(rt).receipts(selection(a), items);
  a.assign(4, itemsValue(items));
  return Value::logical(ok);
}

Value receivedFn(Runtime& rt, Args& a) {
  std::string folder = textArg(a, 4);
  if (folder.empty()) {
    std::string problem;
    folder = einvoice::WorkFolders(rt).ensure("acquisti/", problem);
    if (folder.empty()) {
      forms::msgStop(rt, problem, "ERRORE");
      return Value::logical(false);
    }
  }
  return Value::logical(ServiceOperations(rt).received(selection(a), folder));
}

Value issuedFn(Runtime& rt, Args& a) {
  std::vector<ReplyItem> items;
  return Value::logical(ServiceOperations(rt).issued(selection(a), items));
}

}  // namespace

void registerIntermediary(Runtime& rt) {
  FunctionRegistry& f = rt.functions();
  f.add("SF_ENVELOPE", envelopeFn);
  f.add("SF_AES", aesFn);
  f.add("SF_CURL", [](Runtime& rt, Args&) { return Value::logical(rt.service<ServiceChannel>().post()); });
  f.add(names::kSfReply, replyFn);
  f.add(names::kSfValidate, validateFn);
  f.add("SF_SEND_FT", sendFn);
  f.add("SF_GET_MSG", receiptsFn);
  f.add(names::kSfGetFta, receivedFn);
  f.add("SF_GET_FTV", issuedFn);
  const NativeFunction sync = [](Runtime& rt, Args&) { return Value::logical(RegisterSync::run(rt) >= 0); };
  f.add(names::kFtelSyncReg, sync);
  rt.service<einvoice::EinvoiceLent>().serviceValidation = {names::kSfValidate, validateFn};
  rt.service<exchange::ExchangeLent>().registerSync = {names::kFtelSyncReg, sync};
  rt.service<exchange::ExchangeLent>().channelSend = {"SF_SEND_FT", sendFn};
}

}  // namespace kob::intermediary
