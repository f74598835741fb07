// The journal document key form "ricmov" as written in resources/forms:
// compiled, its bytes are the record the layout describes, element by
// element, and the form reader gets the same back.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tools/rescomp/form_source.h"
#include "tools/rescomp/resource_tree.h"
#include "vorlan/forms/engine/form_keys.h"
#include "vorlan/forms/engine/form_record.h"

namespace kob::rescomp {
namespace {

std::string ricmovSource() {
  std::ifstream in(KOB_SOURCE_DIR "/resources/forms/ricmov.frm", std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Reads the layout by hand, independently of the form reader.
class Cursor {
 public:
  explicit Cursor(const std::string& b) : b_(b) {}
  int byte() { return static_cast<unsigned char>(b_.at(pos_++)); }
  std::string str() {
    int n = byte();
    n |= byte() << 8;
    std::string s = b_.substr(pos_, static_cast<size_t>(n));
    EXPECT_EQ(s.size(), static_cast<size_t>(n));
    pos_ += static_cast<size_t>(n);
    return s;
  }
  size_t pos() const { return pos_; }

 private:
  const std::string& b_;
  size_t pos_ = 0;
};

TEST(RicmovForm, BytesFollowTheLayout) {
  const std::string bytes = FormSource::compile(ricmovSource(), "ricmov.frm").bytes();
  EXPECT_EQ(bytes.size(), 801u);
  Cursor c(bytes);
  EXPECT_EQ(c.byte(), 2);                  // top
  EXPECT_EQ(c.byte(), 1);                  // left
  EXPECT_EQ(c.str(), "");                  // page help
  EXPECT_EQ(c.str(), "2706");              // 27 columns (room for the template code), 6 rows, no header or footer
  EXPECT_EQ(c.str(), "");                  // colours: slots 17, 18, 19
  EXPECT_EQ(c.str(), "-8#Allega file|GetPdf()\xA7-9|RicMov()\xA7-29#Duplica documento|RicMov()");
  EXPECT_EQ(c.byte(), 8);                  // item count
  EXPECT_EQ(c.byte(), 'S');                // first item: a label
  EXPECT_EQ(c.byte(), 0);
  EXPECT_EQ(c.byte(), 1);
  EXPECT_EQ(c.str(), "Documento :");
  EXPECT_EQ(c.byte(), 'G');                // second item: the document type
  EXPECT_EQ(c.byte(), 0);
  EXPECT_EQ(c.byte(), 13);
  EXPECT_EQ(c.str(), "mTDoc");             // source
  EXPECT_EQ(c.str(), "");                  // default
  EXPECT_EQ(c.str(), "");                  // WHEN
  EXPECT_EQ(c.str(), "!!");                // picture
  EXPECT_EQ(c.str(), "");                  // decode
  EXPECT_EQ(c.str(), "PstTDoc()");         // VALID
  forms::KeyList keys = forms::KeyList::parse(c.str());
  ASSERT_EQ(keys.entries().size(), 3u);    // F2, Shift+F2, F5
  EXPECT_EQ(keys.entries()[0].code, -1);
  EXPECT_EQ(keys.entries()[1].code, -11);
  EXPECT_EQ(keys.entries()[2].code, -4);
  EXPECT_EQ(c.str(), "Tipo documento A/V/P");  // help
  // The other six items: labels and fields, each complete.
  int labels = 1, fields = 1;
  for (int i = 2; i < 8; ++i) {
    int letter = c.byte();
    c.byte();
    c.byte();
    if (letter == 'S') {
      ++labels;
      c.str();
    } else {
      ASSERT_EQ(letter, 'G');
      ++fields;
      for (int k = 0; k < 8; ++k) c.str();
    }
  }
  EXPECT_EQ(labels, 3);
  EXPECT_EQ(fields, 5);
  EXPECT_EQ(c.pos(), bytes.size());  // the record ends after its last item
}

TEST(RicmovForm, ReadBackThroughTheContainer) {
  CompiledResources res = ResourceTree::compile(KOB_SOURCE_DIR "/resources", "KOB", "1.6.029");
  const std::string key = "vricmov ";
  size_t dirAt = res.container.size() - 4;
  uint32_t dir = 0;
  for (int i = 3; i >= 0; --i) dir = (dir << 8) | static_cast<unsigned char>(res.container[dirAt + static_cast<size_t>(i)]);
  size_t entry = res.container.find(key, dir);
  ASSERT_NE(entry, std::string::npos);
  uint32_t offset = 0;
  for (int i = 3; i >= 0; --i) offset = (offset << 8) | static_cast<unsigned char>(res.container[entry + 8 + static_cast<size_t>(i)]);
  size_t pos = offset;
  forms::FormRecord r = forms::FormRecord::decode(res.container, pos);
  EXPECT_EQ(pos - offset, 801u);
  EXPECT_EQ(r.top, 2);
  EXPECT_EQ(r.left, 1);
  forms::FormFrame f = forms::FormFrame::parse(r.size, r.top, 34, 127);
  EXPECT_EQ(f.cols, 27);
  EXPECT_EQ(f.rows, 6);
  EXPECT_EQ(f.header, "");
  EXPECT_EQ(r.items.size(), 8u);
  EXPECT_EQ(r.fieldCount(), 5);
  const char* sources[] = {"mTDoc", "mNDoc", "mData", "mTipCausPn", "mCausPn"};
  for (int n = 1; n <= 5; ++n) EXPECT_EQ(r.field(n)->source, sources[n - 1]);  // ricmov[1..5]
  EXPECT_EQ(r.field(1)->help, "Tipo documento A/V/P");
  EXPECT_EQ(r.field(4)->defaultValue, "\"C\"");
  EXPECT_EQ(forms::KeyList::parse(r.field(5)->keys).describe(-2), "Cancella causale");
  EXPECT_EQ(r.field(5)->when, "_LGet(10) .and. !Empty(GetVal('mTipCausPn'))");  // the kind as shown
  EXPECT_EQ(forms::KeyList::parse(r.keys).describe(-9), "Conferma");
  EXPECT_EQ(forms::KeyList::parse(r.keys).describe(-29), "Duplica documento");
}

}  // namespace
}  // namespace kob::rescomp
