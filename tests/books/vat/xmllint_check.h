// A text checked by xmllint against one of the official schemas of the
// shared folder, with the shared catalog and no network: the exit code (0
// valid) of `xmllint --nonet --noout --schema`; the validator's messages go
// to the test's log. Without xmllint or the schema the test is skipped
// (a failure when CI=true).
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/outside_tools.h"

namespace kob::test {

inline const std::string kSchemas = KOB_SHARED_DIR "/schemas";
inline const std::string kIvpSchema = "lipe/common/main/fornituraIvp_2017_v1.xsd";
inline const std::string kDatiFatturaSchema = "datifattura/DatiFatturav2.0.xsd";

inline bool schemaAvailable(const std::string& schema) {
  return std::filesystem::exists(kSchemas + "/" + schema) && !kob::testing::findInPath("xmllint").empty();
}

// xmllint's exit code on `xml` written to a file of a fresh temporary name.
inline int xmllint(const std::string& xml, const std::string& schema) {
  const std::string file = (std::filesystem::temp_directory_path() /
                            ("kob_xsd_" + std::to_string(::getpid()) + "_" + std::to_string(std::hash<std::string>{}(xml)) + ".xml"))
                               .string();
  {
    std::ofstream out(file, std::ios::binary);
    out << xml;
  }
  int code = -1;
  kob::testing::runProgram({kob::testing::findInPath("env"), "XML_CATALOG_FILES=" + kSchemas + "/catalog.xml",
                            kob::testing::findInPath("xmllint"), "--nonet", "--noout", "--schema", kSchemas + "/" + schema,
                            file},
                           code);
  std::filesystem::remove(file);
  return code;
}

}  // namespace kob::test

#define KOB_NEEDS_XMLLINT(schema) KOB_REQUIRE_OUTSIDE(::kob::test::schemaAvailable(schema), "xmllint or schema missing")
