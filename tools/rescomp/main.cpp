// rescomp: builds the program's resource file from the readable sources in
// resources/, and optionally a C++ file that embeds it.
//
//   rescomp --name KOB --version 1.6.029 --out kob.hlp [--cpp embedded.cpp] <resources>
//
// Sources are UTF-8; the container holds Windows-1252. One file per record:
// forms/<name>.frm (key "v" + name, form syntax of form_source.h) or
// forms/<name>.rec (generic syntax), tables/<alias>.tab ("f" + alias),
// layouts/<name>.lay ("s" + name, layout syntax of layout_source.h; or .rec in
// the generic syntax), lookups/<NAME>.lkp (lookup tables, embedded
// apart). A fault stops the build with "file:line: message" and writes nothing.
//
// Generic syntax (.rec): one item per line, "<type> <name> <value>". Blank
// lines and lines starting with "#" are ignored; a word starting with "#" ends
// a line of numbers. The name documents the item; only the value is written.
//
//   byte   top 3             1 byte, 0..255
//   int16  row -1            signed 16-bit;   uint16: 0..65535
//   int32  n -1              signed 32-bit;   uint32: 0..4294967295
//   str    header "text"     unsigned 16-bit length, then the text
//   macro  size "=expr"      the same encoding, for a macro string
//   char   mode "a"          one byte of text, no length
//   fixed  name 10 "ABI"     exactly 10 bytes, blank padded
//   hex    init 1B 40        raw bytes
//   offset detail @det       unsigned 32-bit absolute offset of a label ("0": none)
//   label  det               names the current position (no bytes)
//   entry                    the directory entry points here (default: the start)
//   count  int16 items       a placeholder for the number of entries of list "items"
//   list   items             starts list "items", whose count was placed by "count"
//   list   byte items        a count (byte, int16 or uint16) followed at once by the list
//   -                        starts the next entry of the innermost list; an item may
//                            follow on the same line: "- char kind "S""
//   end                      closes the innermost list and fills its count
//
// A quoted text runs from the first to the last double quote of its line, with
// no escapes, so expressions keep their own quotes. Table definitions (.tab)
// have a syntax of their own, described in table_source.h; lookup tables in
// lookup_source.h.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "tools/rescomp/resource_tree.h"
#include "tools/rescomp/source_error.h"

namespace {

bool writeFile(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::path tmp = path;
  tmp += ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()))) return false;
  }
  std::error_code ec;
  std::filesystem::rename(tmp, path, ec);
  return !ec;
}

int usage() {
  std::fputs("uso: rescomp --name NOME --version VERSIONE --out FILE [--cpp FILE.cpp] CARTELLA\n", stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string name, version, out, cpp, root;
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    auto value = [&](std::string& target) {
      if (i + 1 >= argc) return false;
      target = argv[++i];
      return true;
    };
    bool ok = true;
    if (a == "--name") ok = value(name);
    else if (a == "--version") ok = value(version);
    else if (a == "--out") ok = value(out);
    else if (a == "--cpp") ok = value(cpp);
    else if (!a.empty() && a[0] != '-' && root.empty()) root = a;
    else ok = false;
    if (!ok) return usage();
  }
  if (name.empty() || version.empty() || out.empty() || root.empty()) return usage();
  try {
    kob::rescomp::CompiledResources compiled = kob::rescomp::ResourceTree::compile(root, name, version);
    if (!writeFile(out, compiled.container) ||
        (!cpp.empty() && !writeFile(cpp, kob::rescomp::ResourceTree::toCpp(compiled)))) {
      std::fprintf(stderr, "rescomp: impossibile scrivere %s\n", out.c_str());
      return 1;
    }
  } catch (const kob::rescomp::SourceError& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "rescomp: %s\n", e.what());
    return 1;
  }
  return 0;
}
