// The e-mail address check.
#include "vorlan/util/email_check.h"

#include <gtest/gtest.h>

namespace kob::util {
namespace {

// Blank or empty text passes only when empty is allowed. An address is found anywhere in the text
// and case does not count. A blank in a quoted local part must be escaped. IPv4 literals need four
// parts of at most 255. The domain needs a dot and no hyphen at either end of a label, and high
// bytes fail.
TEST(UtilEmail, TableOfCases) {
  struct Case {
    std::string_view text;
    bool emptyAllowed;
    bool valid;
  };
  const Case cases[] = {
      {"", true, true},
      {"", false, false},
      {"    ", true, true},
      {"    ", false, false},
      {"mario.rossi@example.it", true, true},
      {"MARIO.ROSSI@EXAMPLE.IT", true, true},  // without regard to case
      {"  mario@example.it  ", false, true},
      {"scrivere a mario@example.it entro oggi", false, true},  // found anywhere
      {"first.last+tag@sub.example.co.uk", true, true},
      {"o'brien@example.com", true, true},
      {"\"john.doe\"@example.com", true, true},
      {"\"john\\ doe\"@example.com", true, true},
      {"\"john doe\"@example.com", true, false},  // a blank must be escaped
      {"user@[192.168.0.1]", true, true},
      {"user@[IPv6:2001:db8::1]", true, true},
      {"user@[192.168.0.256]", true, false},
      {"user@[192.168.0]", true, false},
      {"a-b_c@x-y.it", true, true},
      {"mario.rossi", true, false},
      {"mario@", true, false},
      {"@example.it", true, false},
      {"mario@localhost", true, false},   // the domain needs a dot
      {"mario@-example.it", true, false},
      {"mario@example-.it", true, false},
      {"mario rossi at example.it", true, false},
      {"mario@@example.it", true, false},
      {"\xE8@\xE8.it", true, false},
  };
  EmailCheck check;
  for (const Case& c : cases) EXPECT_EQ(check.isEmail(c.text, c.emptyAllowed), c.valid) << c.text;
}

// Surrounding punctuation does not stop a match. A NUL inside the view is not read as part of the
// address, so "a", NUL, "@b.cd" holds no address.
TEST(UtilEmail, SearchIsAnywhereNotWhole) {
  EmailCheck check;
  EXPECT_TRUE(check.containsAddress("<<x@y.z>>"));
  EXPECT_TRUE(check.containsAddress("..a@b.cd.."));
  EXPECT_FALSE(check.containsAddress(""));
  EXPECT_FALSE(check.containsAddress(std::string_view("a\0@b.cd", 7)));
}

}  // namespace
}  // namespace kob::util
