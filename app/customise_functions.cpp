// Colours, font, reset and about box.
#include "app/customise_functions.h"

#include <gnu/libc-version.h>

#include <vector>

#include "app/app_registry.h"
#include "app/program_version.h"
#include "platform/console/console.h"
#include "platform/console/font_catalog.h"
#include "platform/lang/program_exit.h"
#include "vorlan/forms/colour_editor.h"
#include "vorlan/forms/colour_slots.h"
#include "vorlan/forms/message/msgbox.h"
#include "vorlan/forms/picklist/picklist_array.h"
#include "vorlan/users/user_interface.h"
#include "vorlan/users/user_login.h"
#include "vorlan/users/user_state.h"

namespace kob::app {
namespace {

constexpr const char* kCustomiseTitle = "Personalizza interfaccia";

// The logged-in user's code from the user state; while that is empty, the application object's
// user name, and an empty string when there is no application object either.
std::string userCode(Runtime& rt) {
  const std::string& code = rt.service<users::UserState>().code();
  if (!code.empty()) return code;
  VrlApp* app = rt.service<AppRegistry>().app(false);
  return app ? app->cUser : std::string();
}

// Says why a choice was not stored; true when it was.
bool told(Runtime& rt, users::InterfaceWrite w) {
  // An empty text counts as stored: nothing is shown and true comes back; any other text is shown
  // in a stop box and false comes back.
  const std::string text = users::interfaceWriteText(w);
  if (!text.empty()) forms::msgStop(rt, text, kCustomiseTitle);
  return text.empty();
}

// The colours of the slots handed back to the application object.
void keepColours(Runtime& rt) {
  // app(false) gives null when there is no application object, and then the colours live in the
  // slots only.
  if (VrlApp* app = rt.service<AppRegistry>().app(false)) app->cColors = rt.service<forms::ColourSlots>().bytes();
}

Value fnAppColorShow(Runtime& rt, Args& a) {
  // Only a text argument of exactly kCount bytes replaces the slots before the editor opens; any
  // other argument leaves the current colours in the editor.
  if (a[0].isText() && a[0].asText().size() == forms::ColourSlots::kCount)
    rt.service<forms::ColourSlots>().setBytes(a[0].asText());
  const bool store = forms::runColourEditor(rt);
  // The edited colours go back to the application object whether or not the editor asked to store
  // them, so the running session keeps them; only a true result also writes them for the user.
  keepColours(rt);
  if (store) told(rt, users::storeInterfaceColours(rt, userCode(rt), rt.service<forms::ColourSlots>().bytes()));
  return Value();
}

Value fnChangeColor(Runtime& rt, Args& a) {
  // A missing or non-numeric argument picks slot 0.
  const int slot = a[0].isNumber() ? static_cast<int>(a[0].asNumber()) : 0;
  return Value::number(forms::runColourPicker(rt, slot));
}

std::string currentFont(Runtime& rt) {
  VrlApp* app = rt.service<AppRegistry>().app(false);
  // Without an application object the catalog's default family counts as current.
  return app ? app->cFont : std::string(FontCatalog::kDefaultFamily);
}

Value fnChangeAppFont(Runtime& rt, Args&) {
  const std::vector<std::string> families = FontCatalog::usable(FontCatalog::installed());
  // The current font is what FontCatalog::resolve picks from the same usable list, so it is
  // compared with exactly the names the lines show.
  const std::string current = FontCatalog::resolve(currentFont(rt), families).family;
  std::vector<std::string> lines;
  // Each line starts with three characters, " * " for the current family and three spaces
  // otherwise, so names line up: families {A, B} with B current give "   A" and " * B".
  for (const std::string& f : families) lines.push_back((f == current ? " * " : "   ") + f);
  forms::PickOptions opts;
  opts.header = "Tipi carattere disponibili";
  opts.footer = "* -> Tipo carattere corrente";
  const int chosen = forms::ArrayPickList(rt, lines, opts).run();
  // The pick list answers with a 1-based position; anything below 1 means nothing was chosen, and
  // nothing changes.
  if (chosen < 1) return Value();
  // The position indexes families directly, since lines was built from it in the same order and
  // length.
  const std::string family = families[static_cast<size_t>(chosen - 1)];
  Backend& backend = rt.service<Console>().backend();
  // Only a backend that draws its own glyphs can switch font; on a terminal the user is told the
  // terminal's own font stays in use.
  if (backend.drawsOwnFont())
    backend.setFont(family);
  else
    forms::msgInfo(rt, "Sul terminale resta in uso il tipo di carattere del terminale.", kCustomiseTitle);
  // Answering no puts the previous font back on the backend, so the switch above was only a
  // preview.
  if (!forms::msgNoYes(rt, "Si vuole utilizzare questo tipo di carattere\ncome predefinito per l'utente corrente?")) {
    backend.setFont(current);
    return Value();
  }
  // Yes keeps the family for this session in the application object and stores it for the user; a
  // failed store is shown, but the session keeps the new font.
  if (VrlApp* app = rt.service<AppRegistry>().app(false)) app->cFont = family;
  told(rt, users::storeInterfaceFont(rt, userCode(rt), family));
  return Value();
}

Value fnResetLayout(Runtime& rt, Args&) {
  // The user's stored interface record is deleted first; any result but kDone is reported and the
  // run goes on with its current settings.
  const users::InterfaceWrite w = users::deleteInterfaceRecord(rt, userCode(rt));
  if (w != users::InterfaceWrite::kDone) {
    told(rt, w);
    return Value();
  }
  // The new settings take effect at the next start; leaving now logs out before ProgramExit(0)
  // ends the run with code 0.
  if (forms::msgYesNo(rt, "Le nuove impostazioni avranno effetto\nal prossimo avvio del programma.\n\nUscire ora? ")) {
    users::logout(rt);
    throw ProgramExit(0);
  }
  return Value();
}

Value fnCredits(Runtime& rt, Args&) {
  forms::msgInfo(rt, creditsText(rt), "Informazioni su...");
  return Value();
}

}  // namespace

std::string creditsText(Runtime& rt) {
  // The GCC text is the default; a Clang build replaces it with __clang_version__.
  std::string compiler = "GCC " __VERSION__;
#if defined(__clang__)
  compiler = "Clang " __clang_version__;
#endif
  // __DATE__ is the compile date, while gnu_get_libc_version gives the GNU C library the process
  // is running with.
  return std::string(kTitle) + " - contabilit\xE0 in partita doppia\nVersione " + programVersion(rt) +
         " (libreria " + kFrameworkVersion + "), compilata il " + __DATE__ + "\nLibreria di sistema: GNU C " +
         gnu_get_libc_version() + "\nCompilatore: " + compiler;
}

void registerCustomiseFunctions(Runtime& rt) {
  FunctionRegistry& f = rt.functions();
  // These names are what interpreted code calls; each function returns an empty Value unless it
  // has a result.
  f.add("APPCOLORSHOW", fnAppColorShow);
  f.add("CHANGECOLOR", fnChangeColor);
  f.add("CHANGEAPPFONT", fnChangeAppFont);
  f.add("RESETLAYOUTTODEFAULT", fnResetLayout);
  f.add("CREDITS", fnCredits);
}

}  // namespace kob::app
