#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/PlatformInfo.h"

using namespace Engine;

namespace {
std::vector<std::string> opened;
bool Record(const std::string& url) {
  opened.push_back(url);
  return true;
}
}  // namespace

TEST(PlatformInfo, OnlyPlainWebAddressesAreSafe) {
  struct Case {
    const char* url;
    bool safe;
  } cases[] = {
      {"https://example.org/game?id=1&ref=menu", true},
      {"http://example.org", true},
      {"HTTPS://EXAMPLE.ORG/", true},
      {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},
      {"ftp://example.org", false},
      {"mailto:someone@example.org", false},
      {"https://", false},
      {"https:///path-without-host", false},
      {"https://example.org/a b", false},
      {"https://example.org/\nX-Header: 1", false},
      {"https://example.org/\t", false},
      {"https://example.org/\x7f", false},
      {" https://example.org", false},
      {"-https://example.org", false},
      {"", false},
  };
  for (auto& c : cases) EXPECT_EQ(PlatformInfo::IsSafeURL(c.url), c.safe) << '"' << c.url << '"';
}

TEST(PlatformInfo, OpenURLHandsOverOnlySafeAddressesUnchanged) {
  opened.clear();
  PlatformInfo::SetURLOpener(&Record);
  EXPECT_TRUE(PlatformInfo::OpenURL("https://example.org/?q=a;b|c"));
  EXPECT_FALSE(PlatformInfo::OpenURL("javascript:void(0)"));
  EXPECT_FALSE(PlatformInfo::OpenURL("https://example.org/$(reboot) x"));
  PlatformInfo::SetURLOpener(nullptr);
  EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/?q=a;b|c"});
}
