// The explanatory notes' text items.
#include "books/statements/notes_items.h"

#include "books/statements/common_model.h"
#include "books/common/outcome_box.h"
#include "platform/core/text.h"
#include "platform/dbf/areas_closer.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/named_call.h"
#include "platform/lang/variables.h"
#include "vorlan/data/document_writer.h"
#include "vorlan/data/table_open.h"
#include "vorlan/forms/forms_names.h"
#include "vorlan/forms/picklist/picklist_array.h"

namespace kob::statements {
namespace {

// Name of the model table that `fillNotesFromModel` passes to `readCommonModel` as the source of a
// new `nix`.
constexpr const char* kNotesModel = "m_nix";

// One "C " record of `nix`: its record number, which the edit replaces, its pick-list line, its
// trimmed DESCR shown in the form, and its COMMENTO as stored.
struct NoteItem {
  uint32_t recno;
  std::string line, text, comment;
};

std::vector<NoteItem> textItems(dbf::WorkArea& nix) {
  std::vector<NoteItem> out;
  // The pick list follows index order 1, and a choice maps back to `items` by position, so lines
  // and items must come from this same pass.
  nix.setOrder(1);
  for (nix.goTop(); !nix.eof(); nix.skip(1)) {
    // TIPO is compared as stored, padded to two characters, so only records holding exactly "C "
    // become items.
    if (nix.text("TIPO") != "C ") continue;
    const std::string comment = nix.text("COMMENTO");
    // The mark tests the trimmed comment, so a comment made only of spaces still shows as
    // uncommented ("  ").
    out.push_back({nix.recno(), noteLine(!trimmed(comment).empty(), nix.text("FOGLIO"), nix.text("DESCR")),
                   trimmed(nix.text("DESCR")), comment});
  }
  return out;
}

// The comment of one item edited; false when the form was left.
common::Outcome editComment(Runtime& rt, const NoteItem& item) {
  // The form "commni" reads cNixVoce and edits cNixTesto in this scope; `text` refers to the
  // declared variable, so after the form it holds the edited comment.
  PrivateScope scope(rt);
  // Only the first 94 characters of the item's text are offered to the form.
  scope.declare("cNixVoce", Value::text(item.text.substr(0, 94)));
  Value& text = scope.declare("cNixTesto", Value::text(item.comment));
  const std::optional<Value> done = callIfRegistered(rt, forms::names::kDataEntry, {Value::text("commni")});
  // A form that is not registered, a result that is not logical, or false all leave the record
  // unwritten.
  if (!done || !done->isLogical() || !done->asLogical()) return common::Outcome::done();
  data::Document doc;
  // Only COMMENTO of the chosen record is replaced, addressed by its record number.
  doc.replace("nix", item.recno, {{"COMMENTO", Value::text(text.textCopy())}});
  return common::Outcome::of(data::DocumentWriter(rt).write(doc));
}

Value fnPrg234(Runtime& rt, Args&) {
  if (!data::netAprFile(rt, "semnet\xA7tabe\xA7*nix")) return Value();
  auto& areas = rt.service<dbf::WorkAreas>();
  // Held to the end of the function, so every return path goes through its destructor.
  dbf::AreasCloser closeAll{areas};
  dbf::WorkArea& nix = *areas.find("nix");
  // Only an empty `nix` is filled from the model; if that fill is not told as a success, the
  // function ends.
  if (nix.table().recCount() == 0 && !common::tell(rt, fillNotesFromModel(rt))) return Value();
  for (;;) {
    // The items are re-read on each pass, so a comment saved just before shows its "* " mark.
    const std::vector<NoteItem> items = textItems(nix);
    std::vector<std::string> lines;
    for (const NoteItem& i : items) lines.push_back(i.line);
    forms::PickOptions opts;
    opts.header = "Selezione voce nota integrativa|C Foglio Descrizione";
    const int chosen = forms::ArrayPickList(rt, lines, opts).run();
    // `chosen` is 1-based; 0 or less ends the loop.
    if (chosen <= 0) return Value();
    if (!common::tell(rt, editComment(rt, items[static_cast<size_t>(chosen - 1)]))) return Value();
  }
}

}  // namespace

std::string noteLine(bool commented, const std::string& sheet, const std::string& text) {
  // For example, a commented item on sheet "A1" gives "* A1  " followed by at most 80 characters
  // of text; the sheet is used untrimmed.
  return std::string(commented ? "* " : "  ") + sheet + "  " + text.substr(0, 80);
}

common::Outcome fillNotesFromModel(Runtime& rt) {
  data::Document doc;
  const common::Outcome read =
      readCommonModel(rt, "nix", kNotesModel, "Modello della nota integrativa", [&doc](dbf::WorkArea& m) {
        for (m.goTop(); !m.eof(); m.skip(1)) {
          data::FieldValues values;
          // These fields are copied as text; COMMENTO and the numeric VALORE (width 15, 2
          // decimals) are added after them.
          for (const char* f : {"FOGLIO", "TIPO", "SCENARIO", "DESCR", "TAG_XBRL", "FORMULA", "PERIODO", "RIFCEE"})
            values.push_back({f, Value::text(m.text(f))});
          values.push_back({"COMMENTO", Value::text(m.text("COMMENTO"))});
          values.push_back({"VALORE", Value::number(m.number("VALORE"), 15, 2)});
          doc.append("nix", values);
        }
      });
  // A failed read returns its own outcome and writes nothing; otherwise every appended record goes
  // in one write.
  if (!read.ok()) return read;
  return common::Outcome::of(data::DocumentWriter(rt).write(doc));
}

void registerNotesItems(Runtime& rt) { rt.functions().add("PRG234", fnPrg234); }

}  // namespace kob::statements
