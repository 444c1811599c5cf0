// The formula host table, the formula look-ups and the common indicators.

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "foundation/HostAllocator.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"
#include "settings/CSysConfig.h"
#include "settings/CommonFormulas.h"
#include "settings/FormulaHostTable.h"

namespace settings {
namespace {

// Stand-ins of the formula library's objects: a formula is its own value node.
struct FakeFormula {
  std::string name;
  std::uint8_t kind = 1;
  std::uint32_t style = 0;
  bool usable = true;
};
using FakeMap = std::map<std::string, FakeFormula*>;

char KindChar(std::uint8_t kind) { return kind == 1 ? '1' : kind == 8 ? '4' : static_cast<char>(kind); }

FormulaLibraryHooks FakeHooks() {
  FormulaLibraryHooks hooks;
  hooks.createNameMap = []() -> void* { return new FakeMap; };
  hooks.destroyNameMap = [](void* map) { delete static_cast<FakeMap*>(map); };
  hooks.lookupByKind = [](void* map, const std::string& name, std::uint8_t kind) -> void* {
    auto& m = *static_cast<FakeMap*>(map);
    const auto found = m.find(std::string(1, KindChar(kind)) + name);
    return found == m.end() ? nullptr : found->second;
  };
  hooks.expressionOf = [](void* node) -> void* { return static_cast<FakeFormula*>(node)->usable ? node : nullptr; };
  hooks.expressionOrSelf = [](void* node) -> void* { return node; };
  hooks.valueMapOf = [](void* expression) -> void* { return &static_cast<FakeFormula*>(expression)->style; };
  hooks.kindOf = [](const void* e) { return static_cast<const FakeFormula*>(e)->kind; };
  hooks.nameOf = [](const void* e) { return static_cast<const FakeFormula*>(e)->name; };
  hooks.fullNameOf = [](const void* e) {
    const auto* f = static_cast<const FakeFormula*>(e);
    return std::string(1, KindChar(f->kind)) + f->name;
  };
  hooks.setStyle = [](void* e, std::uint32_t bits) { static_cast<FakeFormula*>(e)->style |= bits; };
  hooks.clearStyle = [](void* e, std::uint32_t bits) { static_cast<FakeFormula*>(e)->style &= ~bits; };
  return hooks;
}

class FormulaHostTest : public testing::Test {
 protected:
  void SetUp() override {
    InstallFormulaLibraryHooks(FakeHooks());
    m_config = std::make_unique<CSysConfig>();
    m_config->LoadDefaults();
    m_scope = std::make_unique<ScopedSysConfig>(m_config.get());
  }
  void TearDown() override {
    m_scope.reset();
    m_config.reset();
    InstallFormulaLibraryHooks({});
  }
  std::unique_ptr<CSysConfig> m_config;
  std::unique_ptr<ScopedSysConfig> m_scope;
  platform::MessageBoxRecorder m_boxes{platform::MessageBoxAnswer::Ok};
};

TEST_F(FormulaHostTest, TableIsBuiltOnceWithItsTwelveEntries) {
  int columnTable = 0;
  int financeSlot = 0;
  auto callback = reinterpret_cast<void*>(+[](std::int32_t, std::intptr_t) -> std::intptr_t { return 0; });
  const int count = BuildFormulaHostTable(*m_config, {&columnTable, reinterpret_cast<void*>(&foundation::HostAllocate),
                                                      reinterpret_cast<void*>(&foundation::HostFree), &financeSlot, callback, nullptr});
  ASSERT_EQ(count, 12);
  const FormulaHostTable& table = m_config->HostTable();
  EXPECT_NE(table.entries[kHostFormulaMap], nullptr);
  EXPECT_NE(table.entries[kHostSecondMap], table.entries[kHostFormulaMap]);
  EXPECT_EQ(table.entries[kHostNotify], reinterpret_cast<void*>(&FormulaNotify));
  EXPECT_EQ(table.entries[kHostLineColors], &m_config->IndicatorLineColors());
  EXPECT_EQ(table.entries[kHostIconList], m_config->FormulaIcons());
  EXPECT_EQ(table.entries[kHostColumnTable], &columnTable);
  EXPECT_EQ(table.entries[kHostFinanceFields], &financeSlot);
  EXPECT_EQ(table.entries[kHostCallback], callback);
  // The icons are not among this build's resources: the user is told once.
  EXPECT_EQ(m_boxes.Texts(), (std::vector<std::string>{kIconLoadFailedText}));

  void* map = table.entries[kHostFormulaMap];
  EXPECT_EQ(BuildFormulaHostTable(*m_config, {&columnTable, nullptr}), 12);
  EXPECT_EQ(table.entries[kHostFormulaMap], map);
  EXPECT_EQ(m_boxes.Texts().size(), 1u);
}

TEST_F(FormulaHostTest, ANullFirstExtraGivesSevenEntries) {
  EXPECT_EQ(BuildFormulaHostTable(*m_config, {nullptr, reinterpret_cast<void*>(&foundation::HostFree)}), 7);
}

TEST_F(FormulaHostTest, FormulasAreFoundUpperCasedWithTheirKind) {
  EXPECT_EQ(FindFormula("macd", 1), nullptr);  // no table yet
  BuildFormulaHostTable(*m_config, {nullptr});
  FakeFormula macd{"MACD", 1};
  FakeFormula broken{"KDJ", 1, 0, false};
  auto& map = *static_cast<FakeMap*>(m_config->FormulaMap(0));
  map["1MACD"] = &macd;
  map["1KDJ"] = &broken;
  EXPECT_EQ(FindFormula("macd", 1), &macd);
  EXPECT_EQ(FindFormula("MaCd", 1), &macd);
  EXPECT_EQ(FindFormula("macd", 8), nullptr);
  EXPECT_EQ(FindFormula("kdj", 1), nullptr);
  EXPECT_EQ(FindFormulaValueMap("macd", 1), &macd.style);
}

TEST_F(FormulaHostTest, CommonIndicatorsFollowTheNotices) {
  FakeFormula macd{"MACD"};
  FakeFormula macd2{"MACD"};
  FakeFormula kdj{"KDJ"};
  FakeFormula condition{"XG", 2};
  EXPECT_EQ(FormulaNotify(&macd, 0, 0, 'e'), 0);
  EXPECT_EQ(FormulaNotify(&macd, 0, 0, '+'), 1);
  EXPECT_EQ(macd.style & kCommonFormulaStyle, kCommonFormulaStyle);
  EXPECT_EQ(FormulaNotify(&macd2, 0, 0, '+'), 1);  // same name: the first stays
  EXPECT_EQ(macd2.style & kCommonFormulaStyle, kCommonFormulaStyle);
  FormulaNotify(&kdj, 0, 0, '+');
  FormulaNotify(&condition, 0, 0, '+');  // not an indicator
  CommonFormulaMap* map = GetCommonFormulaMap();
  EXPECT_EQ(map->Size(), 2u);
  EXPECT_EQ(*map->Order(), (std::vector<void*>{&macd, &kdj}));
  EXPECT_EQ(GetCommonFormulaName(0), "MACD");
  EXPECT_EQ(GetCommonFormulaName(2), "");
  EXPECT_EQ(GetCommonFormulaName(-1), "");

  EXPECT_EQ(GetAdjacentCommonFormulaName("macd", true), "KDJ");
  EXPECT_EQ(GetAdjacentCommonFormulaName("kdj", true), "MACD");
  EXPECT_EQ(GetAdjacentCommonFormulaName("macd", false), "KDJ");
  EXPECT_EQ(GetAdjacentCommonFormulaName("none", true), "KDJ");
  EXPECT_EQ(GetAdjacentCommonFormulaName("none", false), "MACD");

  EXPECT_EQ(FormulaNotify(&macd, 0, 0, '-'), 1);
  EXPECT_EQ(macd.style & kCommonFormulaStyle, 0u);
  EXPECT_EQ(*map->Order(), (std::vector<void*>{&kdj}));
  EXPECT_EQ(GetAdjacentCommonFormulaName("kdj", true), "KDJ");
  EXPECT_EQ(GetAdjacentCommonFormulaName("kdj", false), "KDJ");
  EXPECT_EQ(FormulaNotify(nullptr, 0, 0, 'd'), 1);
  EXPECT_EQ(map->Size(), 0u);
  EXPECT_FALSE(map->Order().has_value());
  EXPECT_EQ(GetAdjacentCommonFormulaName("kdj", true), "");
  EXPECT_EQ(FormulaNotify(nullptr, 0, 0, '!'), 1);
}

TEST_F(FormulaHostTest, BottomIndicatorListKeepsTheLastUseLast) {
  const std::string path = GetProfileFilePath();
  FakeFormula macd{"MACD"};
  EXPECT_EQ(FormulaNotify(&macd, 0, 0, '&'), 1);
  EXPECT_EQ(platform::ReadProfileString(path, kBottomIndicatorSection, kBottomIndicatorKey, ""), "MACD;");
  platform::WriteProfileString(path, kBottomIndicatorSection, kBottomIndicatorKey, "A;macd;B;MacD;");
  FormulaNotify(&macd, 0, 0, '&');
  EXPECT_EQ(platform::ReadProfileString(path, kBottomIndicatorSection, kBottomIndicatorKey, ""), "A;B;MACD;");
  FakeFormula condition{"XG", 2};
  EXPECT_EQ(FormulaNotify(&condition, 0, 0, '&'), 0);
  EXPECT_EQ(FormulaNotify(nullptr, 0, 0, '&'), 0);
}

}  // namespace
}  // namespace settings
