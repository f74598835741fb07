// The deletion of a document on the screen: asked and told here, written by
// DocumentDeletion.
#include "books/deletion/deletion_screen.h"

#include "books/common/outcome_box.h"
#include "books/deletion/document_deletion.h"
#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "vorlan/forms/message/msgbox.h"

namespace kob::deletion {

namespace {

// The grid is left as with Esc twice: without its question of abandon,
// without emptying the rows and without saving them again.
void leaveGrid(Runtime& rt) {
  Console& console = rt.service<Console>();
  console.queue().push(key::kEsc);
  console.queue().push(key::kEsc);
}

}  // namespace

bool DeletionScreen::run(Runtime& rt) {
  const DeletionRequest request = DocumentDeletion::editing(rt);
  if (!common::tell(rt, DocumentDeletion::check(rt, request))) return false;
  if (!forms::msgNoYes(rt, "Confermi la cancellazione del documento\n" + request.doc.name())) return false;
  const common::Confirm ask = [&rt](const std::string& question) { return forms::msgNoYes(rt, question); };
  if (!common::tell(rt, DocumentDeletion::remove(rt, request, ask))) return false;
  leaveGrid(rt);
  return false;
}

}  // namespace kob::deletion
