// Test fixture of the widget tests: a fresh Runtime with the headless
// console, and helpers to script keys.
#pragma once

#include <gtest/gtest.h>

#include <string_view>

#include "platform/console/console.h"
#include "platform/lang/runtime.h"

namespace kob::widgets::testing {

class WidgetTest : public ::testing::Test {
 protected:
  WidgetTest() : con(rt.service<Console>()), script(*con.headless()) {}

  // Each byte as the key of that code (control bytes are the navigation
  // keys of the same code: "\x16" Ins, "\x08" Backspace, "\r" Enter).
  void type(std::string_view keys) {
    for (char c : keys) script.key(static_cast<unsigned char>(c));
  }
  std::string row(int r) { return con.screen().rowText(r); }

  Runtime rt;
  Console& con;
  HeadlessBackend& script;
};

}  // namespace kob::widgets::testing
