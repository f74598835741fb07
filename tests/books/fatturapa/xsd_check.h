// The official FatturaPA 1.2.2 schema of the shared folder, loaded once with
// libxml2 through the shared catalog (no network): errors() gives the
// validator's messages for a document, "" when it is valid. Without the
// schema a test is skipped, except under CI=true, where it fails.
#pragma once

#include <gtest/gtest.h>

#include <libxml/catalog.h>
#include <libxml/parser.h>
#include <libxml/xmlschemas.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace kob::einvoice::test {

class XsdCheck {
 public:
  static std::string schemaPath() {
    return KOB_SHARED_DIR "/schemas/fatturapa/Schema_del_file_xml_FatturaPA_v1.2.2.xsd";
  }
  static bool missing() {
    if (std::filesystem::exists(schemaPath())) return false;
    const char* ci = std::getenv("CI");
    if (ci && std::string(ci) == "true") ADD_FAILURE() << "missing " << schemaPath();
    return true;
  }

  static std::string errors(const std::string& xml) {
    static XsdCheck check;
    if (!check.schema_) return "schema not loaded";
    std::string out;
    xmlDocPtr doc = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "fattura.xml", nullptr, XML_PARSE_NONET);
    if (!doc) return "not well formed";
    xmlSchemaValidCtxtPtr v = xmlSchemaNewValidCtxt(check.schema_);
    xmlSchemaSetValidStructuredErrors(v, collect, &out);
    const int rc = xmlSchemaValidateDoc(v, doc);
    xmlSchemaFreeValidCtxt(v);
    xmlFreeDoc(doc);
    if (rc != 0 && out.empty()) out = "invalid";
    return out;
  }

 private:
  XsdCheck() {
    xmlInitParser();
    xmlLoadCatalog(KOB_SHARED_DIR "/schemas/catalog.xml");
    xmlSchemaParserCtxtPtr p = xmlSchemaNewParserCtxt(schemaPath().c_str());
    schema_ = xmlSchemaParse(p);
    xmlSchemaFreeParserCtxt(p);
  }
  ~XsdCheck() {
    if (schema_) xmlSchemaFree(schema_);
  }
  static void collect(void* out, xmlErrorPtr e) {
    if (e && e->message) *static_cast<std::string*>(out) += e->message;
  }
  xmlSchemaPtr schema_ = nullptr;
};

}  // namespace kob::einvoice::test

#define KOB_NEEDS_SCHEMA()                                   \
  do {                                                       \
    if (::kob::einvoice::test::XsdCheck::missing())          \
      GTEST_SKIP() << "official schema missing";             \
  } while (0)
