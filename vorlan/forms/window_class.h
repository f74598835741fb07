// The window class as expressions see it: VRL_WIN() returns the class
// object, whose New (top, left, columns, rows, style = 1, header = "",
// footer = "", colour = the standard colour, border only = .F.) makes and
// draws a window. A window shows the members cScreen, cHeader, cFooter,
// nHeadRows, nFootRows, nStyle, nBoxTop, nBoxLeft, nBoxBottom, nBoxRight,
// nTop, nBottom, nLeft, nRight, nRows, nCols, nColor (readable and writable)
// and the methods Init (the arguments of New), HitTest (row, column: default
// the mouse position), DrawBorder (border only = .F.) and Close.
#pragma once

#include <string_view>

#include "platform/core/value.h"
#include "vorlan/forms/window.h"

namespace kob {
class Runtime;
class Args;
}  // namespace kob

namespace kob::forms {

// The class object returned by VRL_WIN().
class WindowClass : public Object {
 public:
  std::string_view className() const override { return "VRL_WINCLASS"; }
};

// The window description from the New / Init arguments.
WindowSpec windowSpecFromArgs(Runtime& rt, const Args& args);

// Defines the classes in the runtime's class table and registers VRL_WIN.
void registerWindowClass(Runtime& rt);

}  // namespace kob::forms
