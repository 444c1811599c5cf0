// The help file of the built-in functions that the sample-data tool writes into the program folder:
// every built-in of the registry finds its title and help text through the registry.

#include <gtest/gtest.h>

#include <string>

#include "formula/compiler/BuiltinRegistry.h"
#include "formula/compiler/CFunExpresion.h"
#include "formula/compiler/FunctionHelp.h"
#include "platform/Profile.h"
#include "tools/sampledata/FunctionHelpTexts.h"

#include "tests/marketdata/StoreTestSupport.h"

namespace {

class FunctionHelpFile : public StoreTest {};

TEST_F(FunctionHelpFile, EveryBuiltinFindsItsHelpThroughTheRegistry) {
  std::string error;
  ASSERT_TRUE(sampledata::WriteFunctionHelp(&error)) << error;
  platform::ClearProfileCache();
  formula::BuiltinRegistry registry;
  registry.Fill();
  struct Case {
    const char* name;
    const char* title;
    std::vector<std::string> parts;  // pieces the help text holds
  };
  const Case cases[] = {
      {"MA", "简单移动平均", {"用法：MA(X,N)", "类别：引用", "例：MA(CLOSE,5)"}},
      {"BLOCKCALC", "板块财务数据", {"用法：BLOCKCALC('字段','板块'", "类别：其他", "平均值"}},
      {"c", "收盘价", {"用法：C", "类别：行情"}},
      {"OKLine", "K线确认", {"用法：OKLine"}},
  };
  for (const Case& row : cases) {
    formula::CFunExpresion* entry = registry.Find(row.name);
    ASSERT_NE(entry, nullptr) << row.name;
    EXPECT_EQ(entry->GetDescription(), row.title) << row.name;
    const std::string help = entry->GetHelpText();
    for (const std::string& part : row.parts) EXPECT_NE(help.find(part), std::string::npos) << row.name << ": " << help;
  }
  // Every built-in has a title and a help text with an example.
  std::size_t sections = 0;
  for (const auto& [key, object] : registry.Entries()) {
    auto* entry = dynamic_cast<formula::CFunExpresion*>(object);
    ASSERT_NE(entry, nullptr) << key;
    EXPECT_FALSE(entry->GetDescription().empty()) << key;
    EXPECT_NE(entry->GetHelpText().find("例："), std::string::npos) << key;
    ++sections;
  }
  EXPECT_EQ(platform::ReadProfileSectionNames(formula::FunctionHelpPath()).size(), sections);
}

}  // namespace
