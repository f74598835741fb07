// A failing disk for a test: the writes of one "mem:" file fail from the
// scope's start until end() (or the scope's end), and every error raised
// meanwhile is recorded by its subcode and answered with false, as a
// handler that lets the program go on does.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/files/filesystem.h"
#include "platform/lang/runtime.h"

namespace kob::testing {

class WriteFaultScope {
 public:
  WriteFaultScope(Runtime& rt, std::string file)
      : fs_(rt.service<files::FileSystem>()), file_(std::move(file)),
        handler_(rt, [this](Runtime&, ErrorObject& e) -> std::optional<Value> {
          raised.push_back(e.subCode);
          return Value::logical(false);
        }) {
    EXPECT_EQ(file_.rfind("mem:", 0), 0u) << file_;
    std::error_code ec;
    EXPECT_TRUE(fs_.injectWriteFault(file_, {files::WriteFault::FailWrite, 0}, ec)) << file_;
  }
  ~WriteFaultScope() { end(); }
  WriteFaultScope(const WriteFaultScope&) = delete;
  WriteFaultScope& operator=(const WriteFaultScope&) = delete;

  // The file writes again.
  void end() {
    std::error_code ec;
    (void)fs_.injectWriteFault(file_, {}, ec);
  }

  std::vector<int> raised;  // subcodes of the errors raised, in order

 private:
  files::FileSystem& fs_;
  std::string file_;
  Runtime::HandlerScope handler_;
};

}  // namespace kob::testing
