#include "foundation/IniText.h"

#include <gtest/gtest.h>

#include "platform/Gbk.h"

namespace {

std::string Parse(const char* section, const char* key, std::string_view text, int* result,
                std::vector<std::string>* names = nullptr) {
  const std::string s = section ? section : "";
  const std::string k = key ? key : "";
  std::string value = "stale";
  *result = foundation::ParseIniText(section ? &s : nullptr, key ? &k : nullptr,
                                     key ? &value : nullptr, names, text);
  return value;
}

TEST(IniText, ReadsOneValueOfTheSectionAskedFor) {
  const std::string text = "[s]\nK=1\n[S]\n  K = 2  \n[T]\nK=3\n";
  int result = -1;
  EXPECT_EQ(Parse("S", "K", text, &result), "2");
  EXPECT_EQ(result, 1);

  struct Case {
    const char* name;
    std::string text;
    const char* section;
    const char* key;
    const char* value;
    int result;
  };
  const Case cases[] = {
      {"comment lines are never keys", "[S]\n;K=1\n,K=2\n#K=3\n$K=4\nK=5\n", "S", "K", "5", 1},
      {"last line without a line end", "[S]\r\nA=1\r\nK=tail", "S", "K", "tail", 1},
      {"carriage returns only", "[S]\rK=cr\r", "S", "K", "cr", 1},
      {"section without a closing bracket", "[S\nK=open\n", "S", "K", "open", 1},
      {"the walk stops at the next section", "[S]\nA=1\n[T]\nK=3\n", "S", "K", "", 0},
      {"the same section again goes on", "[S]\nA=1\n[S]\nK=again\n", "S", "K", "again", 1},
      {"keys compare with case", "[S]\nk=1\n", "S", "K", "", 0},
      {"empty value", "[S]\nK=\n", "S", "K", "", 0},
      {"a line without '=' is ignored", "[S]\nK\nK=x\n", "S", "K", "x", 1},
      {"text ends at a zero byte", std::string("[S]\nK=a\0K=b", 11), "S", "K", "a", 1},
      {"GBK text", platform::Utf8ToGbk("[页面风格]\n当前风格=经典\n"), "页面风格", "当前风格", "经典", 1},
      {"missing section", "[A]\nK=1\n", "S", "K", "", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Parse(c.section, c.key, c.text, &result), c.value) << c.name;
    EXPECT_EQ(result, c.result) << c.name;
  }
}

TEST(IniText, ListsKeysOrSections) {
  const std::string text = "[A]\nx=1\n y = 2\n[B]\nz=3\n[ ]\n[C\n";
  std::vector<std::string> names{"stale"};
  int result = -1;
  Parse(nullptr, nullptr, text, &result, &names);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "C"})) << "an empty name is skipped";
  Parse("A", nullptr, text, &result, &names);
  EXPECT_EQ(names, (std::vector<std::string>{"x", "y"}));
  EXPECT_EQ(result, 1);
  // With a list and a key, the walk goes on to list every key and still finds the value.
  EXPECT_EQ(Parse("A", "x", text, &result, &names), "1");
  EXPECT_EQ(names, (std::vector<std::string>{"x", "y"}));
  Parse("Z", nullptr, text, &result, &names);
  EXPECT_TRUE(names.empty());
  EXPECT_EQ(result, 0);
}

TEST(IniText, EmptyBufferFindsNothingAndTouchesNothing) {
  std::vector<std::string> names{"kept"};
  const std::string section = "S";
  EXPECT_EQ(foundation::ParseIniText(&section, nullptr, nullptr, &names, ""), 0);
  EXPECT_EQ(names, std::vector<std::string>{"kept"});
  int result = -1;
  EXPECT_EQ(Parse("S", "K", std::string_view("\0[S]\nK=1", 8), &result), "");
  EXPECT_EQ(result, 0);
}

}  // namespace
