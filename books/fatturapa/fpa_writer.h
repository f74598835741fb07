// FpaWriter: writes an FpaDocument as the XML text of a FatturaPA 1.2 file,
// elements in the order of the official schema, UTF-8, without line breaks.
// Each value the schema would refuse (a required datum missing, a code of the
// wrong form, a text too long to be cut) is reported, in Italian and naming
// the field, in `problems`: the caller marks such an invoice not valid. Free
// texts are transliterated to Latin-1; the reason texts are cut to their 200
// characters, other over-long texts are reported.
#pragma once

#include <string>
#include <vector>

#include "books/fatturapa/fpa_model.h"

namespace kob::fatturapa {

inline constexpr const char* kNamespace = "http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v1.2";
inline constexpr const char* kSchemaLocation =
    "http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v1.2 "
    "http://www.fatturapa.gov.it/export/fatturazione/sdi/fatturapa/v1.2/Schema_del_file_xml_FatturaPA_versione_1.2.xsd ";

class FpaWriter {
 public:
  static std::string write(const FpaDocument& doc, std::vector<std::string>& problems);
};

}  // namespace kob::fatturapa
