// The deletion of a document on the screen: asked and told here, written by
// DocumentDeletion.
#include "books/deletion/deletion_screen.h"

#include "books/common/outcome_box.h"
#include "books/deletion/document_deletion.h"
#include "vorlan/forms/message/msgbox.h"

namespace kob::deletion {

bool DeletionScreen::run(Runtime& rt) {
  const DeletionRequest request = DocumentDeletion::editing(rt);
  if (!common::tell(rt, DocumentDeletion::check(rt, request))) return false;
  if (!forms::msgNoYes(rt, "Confermi la cancellazione del documento\n" + request.doc.name())) return true;
  const common::Confirm ask = [&rt](const std::string& question) { return forms::msgNoYes(rt, question); };
  return common::tell(rt, DocumentDeletion::remove(rt, request, ask));
}

}  // namespace kob::deletion
