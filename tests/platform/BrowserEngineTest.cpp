#include "platform/BrowserEngine.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Whether the engine can start, from its flags, the sandbox variable, the user and its helper
// process: root needs the sandbox off (the engine ends the process otherwise), every user needs
// the helper (the engine aborts without it).
TEST(BrowserEngineTest, TellsWhenTheEngineWouldEndTheProgram) {
  struct Case {
    const char* flags;
    bool sandboxDisabled;
    bool root;
    const char* helper;
    const char* problem;  // a part of the reason, or "" for none
  };
  const Case cases[] = {
      {"", false, false, "/usr/lib/qt6/libexec/QtWebEngineProcess", ""},
      {"--disable-gpu", false, true, "/usr/lib/qt6/libexec/QtWebEngineProcess", "root"},
      {"--disable-gpu --no-sandbox", false, true, "/h", ""},
      {"-no-sandbox", false, true, "/h", ""},
      {"--no-sandbox=1", false, true, "/h", ""},
      {"", true, true, "/h", ""},
      // Only a switch counts, not a word that merely holds the name.
      {"no-sandbox --no-sandboxes", false, true, "/h", "root"},
      {"--no-sandbox", false, false, "", "QtWebEngineProcess"},
      {"--no-sandbox", true, true, "", "/missing/QtWebEngineProcess"},
  };
  for (const Case& c : cases) {
    const std::string problem =
        platform::BrowserEngineProblemOf(c.flags, c.sandboxDisabled, c.root, c.helper, "/missing/QtWebEngineProcess");
    if (*c.problem == '\0') {
      EXPECT_EQ(problem, "") << c.flags << " root " << c.root;
    } else {
      EXPECT_NE(problem.find(c.problem), std::string::npos) << c.flags << " root " << c.root << ": " << problem;
      EXPECT_NE(problem.find("超文本页面不可用"), std::string::npos) << problem;
    }
  }
}

}  // namespace
