// Listing and choosing the console's fonts.
#include "platform/console/font_catalog.h"

#include <algorithm>
#include <cctype>

#if KOB_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace kob {
namespace {

// Folds ASCII letters one byte at a time; the cast to unsigned char keeps bytes above 127 valid
// for tolower. resolve and fileOf compare family names through it, so the match ignores case.
std::string lowered(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// All four conditions must hold. The empty check comes first, so reading family[0] never touches
// an empty string.
bool usableFace(const FontFace& f) { return f.fixedPitch && f.latin1 && !f.family.empty() && f.family[0] != '@'; }

#if KOB_HAVE_FONTCONFIG
// Only the first value of the object is read; a missing object or a null string gives "".
std::string stringOf(FcPattern* p, const char* object) {
  FcChar8* s = nullptr;
  return FcPatternGetString(p, object, 0, &s) == FcResultMatch && s ? reinterpret_cast<const char*>(s) : "";
}

// Checks 0x20..0x7E and 0xA0..0xFF and skips 0x7F..0x9F. A face with no charset counts as not
// covering.
bool coversLatin1(FcPattern* p) {
  FcCharSet* cs = nullptr;
  if (FcPatternGetCharSet(p, FC_CHARSET, 0, &cs) != FcResultMatch || !cs) return false;
  for (FcChar32 c = 0x20; c <= 0xFF; ++c)
    if ((c < 0x7F || c >= 0xA0) && !FcCharSetHasChar(cs, c)) return false;
  return true;
}

// A face without a weight or slant entry counts as regular. Bold and italic faces are skipped in
// installed, so the file that fileOf returns belongs to an upright, normal-weight face.
bool regular(FcPattern* p) {
  int weight = 0, slant = 0;
  const bool w = FcPatternGetInteger(p, FC_WEIGHT, 0, &weight) != FcResultMatch || weight == FC_WEIGHT_REGULAR ||
                 weight == FC_WEIGHT_BOOK;
  const bool s = FcPatternGetInteger(p, FC_SLANT, 0, &slant) != FcResultMatch || slant == FC_SLANT_ROMAN;
  return w && s;
}
#endif

}  // namespace

// The empty pattern lists every installed face with the six objects asked for. One entry per
// regular face, so a family with several files appears several times. A failed FcInit gives an
// empty list.
std::vector<FontFace> FontCatalog::installed() {
  std::vector<FontFace> out;
#if KOB_HAVE_FONTCONFIG
  if (!FcInit()) return out;
  FcPattern* pattern = FcPatternCreate();
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_SPACING, FC_CHARSET, FC_FILE, FC_WEIGHT, FC_SLANT, nullptr);
  FcFontSet* set = FcFontList(nullptr, pattern, objects);
  for (int i = 0; set && i < set->nfont; ++i) {
    FcPattern* p = set->fonts[i];
    // A face without a spacing entry keeps FC_PROPORTIONAL and so is not fixed pitch; FC_MONO and
    // FC_CHARCELL both count as fixed.
    int spacing = FC_PROPORTIONAL;
    FcPatternGetInteger(p, FC_SPACING, 0, &spacing);
    if (!regular(p)) continue;
    out.push_back({stringOf(p, FC_FAMILY), spacing == FC_MONO || spacing == FC_CHARCELL, coversLatin1(p),
                   stringOf(p, FC_FILE)});
  }
  if (set) FcFontSetDestroy(set);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  FcFini();  // the list is asked for seldom: nothing of the library stays
#endif
  return out;
}

// Filters by usableFace, then sorts and removes duplicates: two regular faces of the same family
// give one name.
std::vector<std::string> FontCatalog::usable(const std::vector<FontFace>& faces) {
  std::vector<std::string> out;
  for (const FontFace& f : faces)
    if (usableFace(f)) out.push_back(f.family);
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

// The returned name is spelled as in `families`, not as typed: "lucida console" against {"Lucida
// Console"} gives {"Lucida Console", false}. An empty or all-space `wanted` gives the default
// without fellBack. A name not found gives the default with fellBack true.
FontChoice FontCatalog::resolve(std::string_view wanted, const std::vector<std::string>& families) {
  const std::string key = lowered(wanted);
  if (key.find_first_not_of(' ') == std::string::npos) return {kDefaultFamily, false};
  for (const std::string& f : families)
    if (lowered(f) == key) return {f, false};
  return {kDefaultFamily, true};
}

// Returns the first usable face of the family, compared without case, that has a file. Faces
// described by hand have no file and are passed over.
std::string FontCatalog::fileOf(std::string_view family, const std::vector<FontFace>& faces) {
  const std::string key = lowered(family);
  for (const FontFace& f : faces)
    if (usableFace(f) && lowered(f.family) == key && !f.file.empty()) return f.file;
  return {};
}

// Quotes `wanted` exactly as given and names the default family.
std::string FontCatalog::fallbackText(std::string_view wanted) {
  return "Il tipo di carattere \"" + std::string(wanted) + "\" non \xE8 installato: si usa " + kDefaultFamily + ".";
}

}  // namespace kob
