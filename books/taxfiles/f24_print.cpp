// The F24 form printed on PDF.
#include <filesystem>

#include "books/common/data_paths.h"
#include "books/common/outcome_box.h"
#include "books/taxfiles/f24_editing.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_visit.h"
#include "vorlan/report/report_functions.h"

namespace kob::taxfiles {

// Before the form's code is read, every field of the "anaf24" form on screen is assigned to the
// expression it edits.
void printF24Form(Runtime& rt) {
  takeF24FormValues(rt);
  const std::string code = editedF24Head(rt).code;
  const std::string image = common::DataPaths(rt).common("f24.jpg");
  std::error_code ec;
  // The error_code overload does not throw, so a missing or unreachable image just gives false.
  // The form is then printed with CF24SFONDO left empty, after a notice.
  const bool present = std::filesystem::is_regular_file(image, ec);
  if (!present)
    common::tell(rt, common::Outcome::done("Immagine di sfondo " + image +
                                           " non trovata:\xA7la delega viene stampata senza sfondo."));
  // CF24SFONDO lives in this private scope until the function returns, so the "f24" layout can
  // read it during dataPrint.
  PrivateScope scope(rt);
  scope.declare("CF24SFONDO", Value::text(present ? image : std::string()));
  data::TableVisit f(rt, "f24");
  if (!f) return;
  f->setOrder(1);
  // Under order 1 the table is positioned on the key made of the form code followed by "A" before
  // the report runs.
  f->seek(Value::text(code + "A"), true, false);
  report::PrintRequest request;
  request.layout = "f24";
  request.device = Value::text("pdf");
  request.message = "Stampa delega F24";
  (void)report::dataPrint(rt, request);
}

}  // namespace kob::taxfiles
