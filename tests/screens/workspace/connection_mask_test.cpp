#include "screens/workspace/connection_mask.h"

#include <gtest/gtest.h>

#include <string_view>

namespace zanfo::workspace {
namespace {

#define MASK ":\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2"

struct MaskCase {
  std::string_view name;
  std::string_view input;
  std::string_view expected;
};

constexpr MaskCase kMaskCases[] = {
    {"empty text", "", ""},
    {"plain connection name", "Production: main", "Production: main"},
    {"no credentials", "mongodb://localhost:27017/app", "mongodb://localhost:27017/app"},
    {"user name alone", "mongodb://alice@db.local/app", "mongodb://alice@db.local/app"},
    {"user and password", "mongodb://alice:s3cret@db.local:27017/app?tls=true",
     "mongodb://alice" MASK "@db.local:27017/app?tls=true"},
    {"srv scheme", "mongodb+srv://bob:pw@cluster0.example.net",
     "mongodb+srv://bob" MASK "@cluster0.example.net"},
    {"empty password", "mongodb://alice:@db", "mongodb://alice" MASK "@db"},
    {"empty user name", "mongodb://:pw@db", "mongodb://" MASK "@db"},
    {"password with colons is masked whole", "mongodb://u:a:b:c@db", "mongodb://u" MASK "@db"},
    {"password with a raw @ is cut there", "mongodb://u:p@ss@db", "mongodb://u" MASK "@ss@db"},
    {"first @ behind the host", "mongodb://db:27017/app?authSource=x@y", "mongodb://db" MASK "@y"},
    {"only the first :// counts", "a://b c://u:p@h", "a://b c" MASK "@h"},
    {"multi-byte user and password", "mongodb://j\xC3\xBCrgen:p\xC3\xA4ss\xE2\x82\xAC@db",
     "mongodb://j\xC3\xBCrgen" MASK "@db"},
    {"already masked", "mongodb://alice" MASK "@db", "mongodb://alice" MASK "@db"},
};

TEST(MaskConnectionString, MasksThePasswordByTheTable) {
  for (const MaskCase& c : kMaskCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(maskConnectionString(c.input), c.expected);
    EXPECT_EQ(maskConnectionString(c.expected), c.expected) << "masking twice changes the text";
  }
}

TEST(MaskConnectionString, MaskHidesThePasswordLength) {
  EXPECT_EQ(kPasswordMask, MASK);
  EXPECT_EQ(kPasswordMask.size(), 19u);
  EXPECT_EQ(maskConnectionString("mongodb://u:x@h").size(),
            maskConnectionString("mongodb://u:a-much-longer-password@h").size());
}

}  // namespace
}  // namespace zanfo::workspace
