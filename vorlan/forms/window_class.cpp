// The window and its class object in the class table, and VRL_WIN.
#include "vorlan/forms/window_class.h"

#include <cmath>

#include "platform/console/console.h"
#include "platform/lang/classes.h"
#include "platform/lang/runtime.h"
#include "vorlan/forms/colour_slots.h"
#include "vorlan/forms/message/message_text.h"

namespace kob::forms {
namespace {

int intArg(const Args& a, int i, int fallback) {
  return a[i].isNumber() ? static_cast<int>(std::floor(a[i].asNumber())) : fallback;
}

// Each call returns a fresh class object.
Value fnVrlWin(Runtime&, Args&) { return Value::object(makeRef<WindowClass>()); }

// The integer members and where they live.
struct IntMember {
  const char* name;
  // This pointer to member lets one getter and setter pair serve every entry of kIntMembers.
  int WindowGeometry::*field;
};

constexpr IntMember kIntMembers[] = {
    {"nHeadRows", &WindowGeometry::headRows}, {"nFootRows", &WindowGeometry::footRows},
    {"nStyle", &WindowGeometry::style},       {"nBoxTop", &WindowGeometry::boxTop},
    {"nBoxLeft", &WindowGeometry::boxLeft},   {"nBoxBottom", &WindowGeometry::boxBottom},
    {"nBoxRight", &WindowGeometry::boxRight}, {"nTop", &WindowGeometry::top},
    {"nBottom", &WindowGeometry::bottom},     {"nLeft", &WindowGeometry::left},
    {"nRight", &WindowGeometry::right},       {"nRows", &WindowGeometry::rows},
    {"nCols", &WindowGeometry::cols},
};

void defineMembers(ClassInfo& c) {
  for (const IntMember& m : kIntMembers) {
    auto field = m.field;
    c.memberOf<Window>(
        m.name, [field](Runtime&, Window& w) { return Value::integer(w.geometry().*field); },
        [field](Runtime&, Window& w, const Value& v) {
          // Non-numbers are ignored. Writing one member recomputes no other and redraws nothing:
          // setting nTop leaves nBottom and nRows as they were.
          if (v.isNumber()) w.geometry().*field = static_cast<int>(std::floor(v.asNumber()));
        });
  }
  c.memberOf<Window>(
      "nColor", [](Runtime&, Window& w) { return Value::integer(w.geometry().colour); },
      [](Runtime&, Window& w, const Value& v) { w.geometry().colour = colourArg(v, w.geometry().colour); });
  c.memberOf<Window>(
      "cHeader", [](Runtime&, Window& w) { return Value::text(w.header()); },
      [](Runtime&, Window& w, const Value& v) { w.setHeader(v.textCopy()); });
  c.memberOf<Window>(
      "cFooter", [](Runtime&, Window& w) { return Value::text(w.footer()); },
      [](Runtime&, Window& w, const Value& v) { w.setFooter(v.textCopy()); });
  c.memberOf<Window>(
      "cScreen", [](Runtime&, Window& w) { return Value::text(w.isOpen() ? w.saved().encode() : ""); },
      [](Runtime&, Window& w, const Value& v) { w.setSaved(SavedBox::decode(v.asText()).value_or(SavedBox{})); });
}

void defineMethods(ClassInfo& c) {
  c.methodOf<Window>("Init", [](Runtime& rt, Window& w, Args& a) {
    w.init(rt, windowSpecFromArgs(rt, a));
    // Init returns the window itself, so calls on it can be chained.
    return Value::object(Ref<Object>(&w));
  });
  c.methodOf<Window>("HitTest", [](Runtime& rt, Window& w, Args& a) {
    Console& con = rt.service<Console>();
    // Row and column each fall back to the mouse position on their own, so HitTest(5) tests row 5
    // at the mouse column.
    return Value::integer(w.hitTest(intArg(a, 0, con.mouseRow()), intArg(a, 1, con.mouseCol())));
  });
  c.methodOf<Window>("DrawBorder", [](Runtime& rt, Window& w, Args& a) {
    w.drawBorder(rt, a[0].asLogical());
    return Value();
  });
  c.methodOf<Window>("Close", [](Runtime& rt, Window& w, Args&) {
    w.close(rt);
    return Value();
  });
}

}  // namespace

// Arguments by position: 0 top, 1 left, 2 columns, 3 rows, 4 style, 5 header, 6 footer, 7 colour,
// 8 border only. A header or footer that is not text becomes "".
WindowSpec windowSpecFromArgs(Runtime& rt, const Args& a) {
  WindowSpec desc;
  desc.top = intArg(a, 0, 0);
  desc.left = intArg(a, 1, 0);
  desc.cols = intArg(a, 2, 0);
  desc.rows = intArg(a, 3, 0);
  desc.style = intArg(a, 4, 1);
  desc.header = a[5].isText() ? a[5].textCopy() : "";
  desc.footer = a[6].isText() ? a[6].textCopy() : "";
  desc.colour = colourArg(a[7], rt.service<ColourSlots>().standard());
  desc.borderOnly = a[8].asLogical();
  return desc;
}

void registerWindowClass(Runtime& rt) {
  ClassTable& table = rt.service<ClassTable>();
  ClassInfo& win = table.define("VRL_WIN");
  defineMembers(win);
  defineMethods(win);
  // New both makes and draws the window, because it calls init before returning it.
  table.define("VRL_WINCLASS").method("New", [](Runtime& r, Object&, Args& a) {
    auto w = makeRef<Window>();
    w->init(r, windowSpecFromArgs(r, a));
    return Value::object(w);
  });
  rt.functions().add("VRL_WIN", fnVrlWin);
}

}  // namespace kob::forms
