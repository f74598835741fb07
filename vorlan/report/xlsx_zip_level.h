// FastZipScope: the deflate level of the zip a workbook is packed in.
// libxlsxwriter packs a workbook's parts through minizip at zlib's default
// level and lets no caller choose another, and on a large workbook that
// compression is most of the time it takes to close. xlsx_zip_level.cpp
// defines minizip's entry that opens a part of a zip ahead of minizip's own
// (a program's definition is found first) and hands every call on to it: a
// part opened while a FastZipScope lives on the calling thread is deflated at
// the fastest level (compressed some two and a half times faster, the file
// some 7 % larger, its content the same); any other zip keeps the level its
// writer asks for.
#pragma once

namespace kob::report {

// The level of the parts packed inside a scope (zlib's Z_BEST_SPEED).
constexpr int kFastZipLevel = 1;

class FastZipScope {
 public:
  FastZipScope();
  ~FastZipScope();
  FastZipScope(const FastZipScope&) = delete;
  FastZipScope& operator=(const FastZipScope&) = delete;
};

}  // namespace kob::report
