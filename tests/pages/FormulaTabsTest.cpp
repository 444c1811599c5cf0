// The indicator tabs below a chart page: the stored lists they come from, the template store in
// "AdvanceFile.cfg" with its selection and menu, the save flow's name check, and what a page does
// for the requests of its chart objects.

#include <gtest/gtest.h>

#include <QtCore/QString>
#include <QtWidgets/QMenu>

#include "childframe/CZQChildFrame.h"
#include "controls/OrvMenu.h"
#include "foundation/ProgramPaths.h"
#include "grids/controls/COrvCoolTab.h"
#include "pages/CViewCutPage.h"
#include "pages/CZQDocManager.h"
#include "pages/FormulaTabLists.h"
#include "pages/ObjectRequestWindows.h"
#include "platform/Gbk.h"
#include "platform/MessageBox.h"
#include "platform/PopupMenu.h"
#include "platform/Profile.h"
#include "settings/CSysConfig.h"
#include "tests/support/TestFolder.h"
#include "views/DrawObjectProperties.h"
#include "tests/childframe/CommandRecordingFrame.h"

namespace {

using pages::BottomListTab;

// A page frame that notes the commands it receives.
using FtRecordingFrame = childframetest::CommandRecordingFrame;

// A page of a kind with an instrument of its own and the page strip the program makes.
class TabStripPage : public pages::CViewCutPage {
 public:
  TabStripPage(int kind, foundation::MarketType type, const char* code) {
    settings::CodeRecord record = *GetCodeRecord();
    record.kind = kind;
    AssignCodeRecord(record);
    m_stock.SetCode(foundation::StockCode(type, code));
    m_stock.SetName("测试股份");
  }
  const foundation::CStockRecord* GetCurrentStock() override { return m_hasStock ? &m_stock : nullptr; }
  foundation::CStockRecord* Stock() { return &m_stock; }
  void DropStock() { m_hasStock = false; }

 private:
  foundation::CStockRecord m_stock;
  bool m_hasStock = true;
};

class FormulaTabs : public testing::Test {
 protected:
  void SetUp() override {
    pages::InstallTabStrip([](pages::CViewCutPage& page) -> QWidget* {
      grids::COrvCoolTab* strip = grids::COrvCoolTab::CreateTabStrip(&page, 0x88000, "");
      strip->hide();
      return strip;
    });
  }
  void TearDown() override {
    pages::InstallTabStrip({});
    pages::InstallTemplateNameDialog({});
    pages::InstallObjectRequestServices({});
    pages::InstallObjectRequestWindows({});
    views::InstallStudyListDialog({});
    platform::SetPopupMenuAnswerer({});
  }
  static grids::COrvCoolTab* StripOf(pages::CViewCutPage& page) {
    page.ShowTabStrip(0x10, nullptr);
    return page.IndicatorStrip();
  }
  static std::vector<std::string> Texts(const grids::COrvCoolTab& strip) {
    std::vector<std::string> texts;
    for (int i = 0; i < strip.GetItemCount(); ++i) texts.push_back(strip.GetItemPtr(i)->text);
    return texts;
  }
  static void WriteTemplates(const std::vector<std::pair<std::string, std::string>>& entries) {
    const std::string path = foundation::GetAdvanceFileCfgPath();
    platform::DeleteProfileSection(path, pages::kTechTemplateSection);
    for (const auto& [key, value] : entries) ASSERT_TRUE(platform::WriteProfileString(path, pages::kTechTemplateSection, key, value));
  }
};

TEST(FormulaTabLists, BottomListEntriesFollowTheirNumbers) {
  struct Case {
    const char* list;
    std::vector<std::string> names;
    std::vector<std::uint32_t> commands;  // 0 for a formula tab
  };
  const Case cases[] = {
      // The first entry (no N) and an N of 0 give no tab; N = 1 with a command makes a command tab.
      {"A;B;C,0;D,1,30012", {"B", "D"}, {0, 30012}},
      {"A,2;B,1;C,1,29862,x", {"A", "B", "C"}, {0, 0, 29862}},
      {"A,0;;B", {"B"}, {0}},
      {";;,1;E,abc", {"E"}, {0}},
      {"", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    const std::vector<BottomListTab> tabs = pages::ParseBottomList(c.list);
    ASSERT_EQ(tabs.size(), c.names.size());
    for (std::size_t i = 0; i < tabs.size(); ++i) {
      EXPECT_EQ(tabs[i].name, c.names[i]);
      EXPECT_EQ(tabs[i].command, c.commands[i] != 0);
      EXPECT_EQ(tabs[i].commandId, c.commands[i]);
    }
  }
}

TEST(FormulaTabLists, PaneListsSkipEmptyAndKindEntriesAndStayBounded) {
  const std::vector<views::FormulaGroup> groups = pages::ParseFormulaGroups("KLINE,MA,净值;;VOL;,X;MACD,;|65537,4352,600000");
  ASSERT_EQ(groups.size(), 3u);
  EXPECT_EQ(groups[0].name, "KLINE");
  EXPECT_EQ(groups[0].overlays, (std::vector<std::string>{"MA", "净值"}));
  EXPECT_EQ(groups[1].name, "VOL");
  EXPECT_EQ(groups[2].name, "MACD");
  EXPECT_TRUE(groups[2].overlays.empty());

  std::string many;
  for (int i = 0; i < 10000; ++i) many += "P" + std::to_string(i) + "," + std::string(4000, 'x') + ";";
  const std::vector<views::FormulaGroup> bounded = pages::ParseFormulaGroups(many);
  EXPECT_EQ(bounded.size(), pages::kMaxFormulaGroups);
  for (const views::FormulaGroup& group : bounded) {
    for (const std::string& name : group.overlays) EXPECT_LE(name.size(), pages::kMaxTabTextBytes);
  }
  std::string list;
  for (int i = 0; i < 10000; ++i) list += "F" + std::to_string(i) + ",2;";
  EXPECT_EQ(pages::ParseBottomList(list).size(), pages::kMaxFormulaTabs);
  // A long Chinese name is cut at a whole character.
  const std::string cut = pages::CutText(std::string(30, 'a') + "指标指标指标指标指标指标", 40);
  EXPECT_LE(cut.size(), 40u);
  EXPECT_TRUE(QString::fromUtf8(cut.c_str()).toUtf8().toStdString() == cut);
  // Bytes that are no UTF-8 are still cut to the limit, never to nothing.
  EXPECT_EQ(pages::CutText(std::string(100, '\x98'), 64).size(), 64u);
}

TEST(FormulaTabLists, TemplateKindsParseMatchAndRewrite) {
  EXPECT_FALSE(pages::ParseTemplateValue("MA;VOL;").has_value()) << "no kind part";
  EXPECT_FALSE(pages::ParseTemplateValue("MA;|65537,4352").has_value()) << "two fields";
  const auto entry = pages::ParseTemplateValue("KLINE,MA;MACD;|65537,4352,6000001");
  ASSERT_TRUE(entry.has_value());
  EXPECT_EQ(entry->kind, 1);
  EXPECT_TRUE(entry->autoSwitch);
  EXPECT_EQ(entry->marketType, 0x1100u);
  EXPECT_EQ(entry->code, "600000") << "at most six characters";
  EXPECT_EQ(entry->KindWord(), 65537u);
  EXPECT_EQ(pages::TemplateValue("KLINE,MA;MACD;", 65537, 0x1100, "600000"), "KLINE,MA;MACD;|65537,4352,600000");

  struct Case {
    int kind;
    foundation::MarketType type;
    const char* code;
    bool applies;
  };
  const Case cases[] = {
      {1, 0x1101, "600001", true},  {1, 0x1201, "000001", false}, {2, 0x1201, "000001", true},
      {2, 0x2001, "00700", false},  {3, 0x1101, "600000", false}, {3, 0x1100, "600000", true},
      {3, 0x1100, "600001", false}, {0, 0x8000, "EURUSD", true},
      // A five-character code is padded with a blank in the instrument, not in the file.
      {4, 0x2101, "00700 ", true},
  };
  for (const Case& c : cases) {
    pages::TemplateEntry stored = *entry;
    stored.kind = c.kind;
    if (c.kind == 4) {
      stored = *pages::ParseTemplateValue(pages::TemplateValue("VOL;", 3, c.type, c.code));
      EXPECT_EQ(stored.code, "00700");
    }
    EXPECT_EQ(pages::TemplateApplies(stored, c.type, c.code), c.applies) << c.kind << " " << c.type << " " << c.code;
  }
  EXPECT_EQ(pages::ReplaceTemplateKind("MA;|1,4352,600000", 3, 0x1201, "000001"), "MA;|3,4609,000001");
  EXPECT_FALSE(pages::ReplaceTemplateKind("MA;VOL;", 3, 0x1201, "000001").has_value());
}

TEST(FormulaTabLists, TemplateNamesMustFitAProfileKey) {
  for (const char* good : {"我的模板", "MA VOL", "a"}) EXPECT_TRUE(pages::IsValidTemplateName(good)) << good;
  for (const char* bad : {"", " lead", "trail ", "a=b", "[x]", "a;b", "a|b", "line\nbreak", "tab\tin"}) {
    EXPECT_FALSE(pages::IsValidTemplateName(bad)) << bad;
  }
  EXPECT_FALSE(pages::IsValidTemplateName(std::string(65, 'n')));
}

TEST_F(FormulaTabs, ABottomListGivesFormulaAndCommandTabsThenMore) {
  TabStripPage page(105, 0x1101, "600000");
  grids::COrvCoolTab* strip = StripOf(page);
  ASSERT_NE(strip, nullptr);
  EXPECT_EQ(page.AddListTabs("", nullptr, nullptr), -1);
  EXPECT_EQ(strip->GetItemCount(), 0);
  EXPECT_EQ(page.AddListTabs("A;B;C,0;D^,1,30012", nullptr, nullptr), 1);
  EXPECT_EQ(Texts(*strip), (std::vector<std::string>{"B", "D^", "更多..."}));
  EXPECT_EQ(strip->GetItemPtr(0)->kind, pages::CViewCutPage::kTabFormula);
  EXPECT_EQ(strip->GetItemPtr(0)->flags, 0x200Bu);
  EXPECT_EQ(strip->GetItemPtr(1)->kind, pages::CViewCutPage::kTabCommand);
  EXPECT_EQ(strip->GetItemPtr(1)->data, 30012u);
  EXPECT_EQ(strip->GetItemPtr(1)->flags, 0x300Bu) << "a text with ^ names a menu";
  EXPECT_EQ(strip->GetItemPtr(2)->data, 29862u);
}

TEST_F(FormulaTabs, AutoSwitchTemplatesSelectByInstrument) {
  WriteTemplates({{"通用", "KLINE,MA;VOL;|0,4352,600000"},
                  {"类型甲", "KLINE,MA;MACD;|65537,4352,600001"},
                  {"类型乙", "KLINE,MA;KDJ;|65537,4353,600002"},
                  {"个股", "KLINE,MA;RSI;|65539,4352,600000"},
                  {"手写", "KLINE;VOL;"}});
  TabStripPage page(105, 0x1100, "600000");
  grids::COrvCoolTab* strip = StripOf(page);
  // The stock template later in the file takes the selection from the first type template.
  EXPECT_EQ(page.FillTemplateTabs(pages::kTechTemplateSection, nullptr, true, page.GetCurrentStock()), 1);
  EXPECT_EQ(Texts(*strip), (std::vector<std::string>{"通用", "类型甲", "类型乙", "个股", "手写", "另存模板..."}));
  EXPECT_EQ(strip->GetCurSel(), 3);
  // Another stock of the type: no stock template, the first matching type template is selected.
  TabStripPage other(105, 0x1101, "600005");
  grids::COrvCoolTab* otherStrip = StripOf(other);
  other.FillTemplateTabs(pages::kTechTemplateSection, nullptr, true, other.GetCurrentStock());
  EXPECT_EQ(Texts(*otherStrip), (std::vector<std::string>{"通用", "类型甲", "类型乙", "手写", "另存模板..."}));
  EXPECT_EQ(otherStrip->GetCurSel(), 1);
  // Another market class: only the general and the unparsed templates, none selected.
  TabStripPage hk(105, 0x2001, "00700");
  grids::COrvCoolTab* hkStrip = StripOf(hk);
  hk.FillTemplateTabs(pages::kTechTemplateSection, nullptr, true, hk.GetCurrentStock());
  EXPECT_EQ(Texts(*hkStrip), (std::vector<std::string>{"通用", "手写", "另存模板..."}));
  EXPECT_EQ(hkStrip->GetCurSel(), -1);
  // Without an instrument (the intraday pages) every template is listed and none is selected.
  TabStripPage trend(96, 0x1100, "600000");
  grids::COrvCoolTab* trendStrip = StripOf(trend);
  trend.FillTemplateTabs(pages::kTechTemplateSection, nullptr, true, nullptr);
  EXPECT_EQ(trendStrip->GetItemCount(), 6);
  EXPECT_EQ(trendStrip->GetCurSel(), -1);
}

TEST_F(FormulaTabs, DamagedTemplateSectionsStayBounded) {
  const std::string path = foundation::GetAdvanceFileCfgPath();
  std::string text = "[技术-Tab公式分组]\n";
  for (int i = 0; i < 10000; ++i) text += "T" + std::to_string(i) + "=" + std::string(i % 7 == 0 ? 4000 : 3, ';') + "|9\n";
  text += std::string(4000, 'K') + "=VOL;|65539,4352,600000\n";
  ASSERT_EQ(path.rfind(testsupport::ProgramFolder(), 0), 0u);
  testsupport::WriteFile(path.substr(testsupport::ProgramFolder().size()), platform::Utf8ToGbk(text));
  platform::ClearProfileCache();
  TabStripPage page(105, 0x1100, "600000");
  grids::COrvCoolTab* strip = StripOf(page);
  page.FillTemplateTabs(pages::kTechTemplateSection, nullptr, true, page.GetCurrentStock());
  EXPECT_EQ(static_cast<std::size_t>(strip->GetItemCount()), pages::kMaxFormulaTabs + 1);
  EXPECT_EQ(strip->GetCurSel(), -1) << "the over-long key is no tab and selects nothing";
  std::vector<views::FormulaGroup> groups;
  EXPECT_EQ(page.LoadFormulaGroups("T0", groups, pages::kTechTemplateSection, path), 0);
}

TEST_F(FormulaTabs, TheTemplateMenuChangesKindsAndDeletes) {
  WriteTemplates({{"甲", "KLINE,MA;MACD;|1,4352,600001"}, {"手写", "KLINE;VOL;"}});
  // The stored entry of a name, read from the profile: kind, type and code of 甲; none for a value
  // without a kind part, a missing name or no section.
  const std::optional<pages::TemplateEntry> stored = pages::ParseTemplateEntry(pages::kTechTemplateSection, "甲");
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(stored->kind, 1);
  EXPECT_EQ(stored->marketType, 4352);
  EXPECT_EQ(stored->code, "600001");
  EXPECT_FALSE(pages::ParseTemplateEntry(pages::kTechTemplateSection, "手写").has_value());
  EXPECT_FALSE(pages::ParseTemplateEntry(pages::kTechTemplateSection, "乙").has_value());
  EXPECT_FALSE(pages::ParseTemplateEntry(nullptr, "甲").has_value());
  TabStripPage page(105, 0x1100, "600000");
  page.resize(600, 300);
  grids::COrvCoolTab* strip = StripOf(page);
  page.FillTemplateTabs(pages::kTechTemplateSection, nullptr, true, page.GetCurrentStock());
  ASSERT_EQ(strip->GetItemCount(), 3);
  std::vector<std::string> shown;
  std::uint32_t answer = 5;
  platform::SetPopupMenuAnswerer([&](const QMenu& menu, QPoint) {
    shown.clear();
    for (const QAction* action : menu.actions()) {
      if (!action->isSeparator()) shown.push_back(action->text().toStdString() + (action->isChecked() ? "*" : ""));
    }
    return answer;
  });
  grids::CoolTabNotify notify{0, strip};
  // A right click beside the tabs does nothing.
  notify.code = grids::cool_tab::kNotifyMissedRightClick;
  EXPECT_EQ(page.BuildFormulaTabMenu(0, &notify), 0);
  EXPECT_TRUE(shown.empty());
  notify.code = 0;
  page.BuildFormulaTabMenu(0, &notify);
  ASSERT_EQ(shown.size(), 6u);
  EXPECT_EQ(shown[0], "通用模板");
  EXPECT_EQ(shown[1].back(), '*') << "the stored type kind is checked";
  EXPECT_EQ(shown[3], "\"测试股份\" 个股专用版");
  EXPECT_EQ(shown[4], "自动切换");
  EXPECT_EQ(shown[5], "删除 \"甲\" 模板");
  const std::string path = foundation::GetAdvanceFileCfgPath();
  EXPECT_EQ(platform::ReadProfileString(path, pages::kTechTemplateSection, "甲", ""), "KLINE,MA;MACD;|3,4352,600000");
  answer = 6;
  page.BuildFormulaTabMenu(0, &notify);
  EXPECT_EQ(platform::ReadProfileString(path, pages::kTechTemplateSection, "甲", ""), "KLINE,MA;MACD;|65539,4352,600000");
  // A value without "|" offers only its deletion.
  answer = 0;
  page.BuildFormulaTabMenu(1, &notify);
  EXPECT_EQ(shown, (std::vector<std::string>{"删除 \"手写\" 模板"}));
  // Without an instrument the menu offers only the deletion as well; it deletes and refills.
  page.DropStock();
  answer = 1;
  page.BuildFormulaTabMenu(0, &notify);
  EXPECT_EQ(shown, (std::vector<std::string>{"删除 \"甲\" 模板"}));
  EXPECT_FALSE(platform::ReadProfileValue(path, pages::kTechTemplateSection, "甲").has_value());
  EXPECT_EQ(Texts(*strip), (std::vector<std::string>{"手写", "另存模板..."}));
  // "另存模板..." has no menu.
  answer = 1;
  shown.clear();
  EXPECT_EQ(page.BuildFormulaTabMenu(1, &notify), 0);
  EXPECT_TRUE(shown.empty());
}

// Fault pinned: the template menu opened at the page's bottom wherever the strip stood; a strip at
// the top of a tall chart had its menu at the far end of the page.
TEST_F(FormulaTabs, TheTemplateMenuOpensAtTheStrip) {
  WriteTemplates({{"甲", "KLINE,MA;MACD;|1,4352,600001"}});
  TabStripPage page(105, 0x1100, "600000");
  page.resize(600, 600);
  page.show();
  grids::COrvCoolTab* strip = StripOf(page);
  page.FillTemplateTabs(pages::kTechTemplateSection, nullptr, true, page.GetCurrentStock());
  strip->setGeometry(0, 0, 600, 20);
  QPoint at;
  platform::SetPopupMenuAnswerer([&at](const QMenu&, QPoint point) {
    at = point;
    return 0u;
  });
  grids::CoolTabNotify notify{0, strip};
  page.BuildFormulaTabMenu(0, &notify);
  const int top = strip->mapToGlobal(QPoint(0, 0)).y();
  EXPECT_GE(at.y(), top - 1);
  EXPECT_LE(at.y(), top + strip->height()) << "the page's bottom lies at " << page.mapToGlobal(QPoint(0, page.height())).y();
}

TEST_F(FormulaTabs, NamesThatCannotBeKeysAreNotSaved) {
  WriteTemplates({});
  TabStripPage page(105, 0x1100, "600000");
  grids::COrvCoolTab* strip = StripOf(page);
  page.FillTemplateTabs(pages::kTechTemplateSection, nullptr, true, page.GetCurrentStock());
  std::string name = "a=b";
  pages::InstallTemplateNameDialog([&name](pages::CViewCutPage&, const std::string& section,
                                           const foundation::CStockRecord* stock, pages::TemplateNameChoice& choice) {
    EXPECT_EQ(section, pages::kTechTemplateSection);
    EXPECT_NE(stock, nullptr);
    choice.name = name;
    choice.kind = 3;
    choice.autoSwitch = true;
    return true;
  });
  platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::Ok);
  const std::string path = foundation::GetAdvanceFileCfgPath();
  for (const char* bad : {"a=b", "[甲]", " 前空", "x;y", ""}) {
    name = bad;
    page.SaveIndicatorTemplate(strip);
    EXPECT_TRUE(platform::ReadProfileKeyNames(path, pages::kTechTemplateSection).empty()) << bad;
  }
  EXPECT_EQ(boxes.Texts(), std::vector<std::string>(5, pages::kBadTemplateNameText));
  // A good name on a page whose chart gives no pane list: the save ends quietly.
  name = "我的模板";
  page.SaveIndicatorTemplate(strip);
  EXPECT_TRUE(platform::ReadProfileKeyNames(path, pages::kTechTemplateSection).empty());
  EXPECT_EQ(boxes.Texts().size(), 5u);
  // Without the dialog the save says so and stores nothing.
  pages::InstallTemplateNameDialog({});
  page.SaveIndicatorTemplate(strip);
  ASSERT_EQ(boxes.Texts().size(), 6u);
  EXPECT_EQ(boxes.Texts().back(), "「保存指标模板」暂不可用");
}

TEST_F(FormulaTabs, ButtonsOfOtherPagesAndStripEventsDoNothing) {
  TabStripPage page(130, 0x1100, "600000");
  grids::COrvCoolTab* strip = StripOf(page);
  strip->AddStandardTabs(0x2000000 | 0x4000000);
  grids::CoolTabNotify notify{grids::cool_tab::kNotifyFixedClick, strip};
  EXPECT_EQ(page.OnActiveTabChanged(reinterpret_cast<std::intptr_t>(strip->GetFixedItem(1)), &notify), 0);
  EXPECT_EQ(strip->GetItemCount(), 0) << "a page without templates fills nothing";
  EXPECT_EQ(page.TemplateSection(), nullptr);
  TabStripPage tech(105, 0x1100, "600000");
  grids::COrvCoolTab* techStrip = StripOf(tech);
  techStrip->AddStandardTabs(0x2000000 | 0x4000000);
  notify.strip = techStrip;
  WriteTemplates({{"甲", "VOL;"}});
  tech.OnActiveTabChanged(reinterpret_cast<std::intptr_t>(techStrip->GetFixedItem(1)), &notify);
  EXPECT_EQ(Texts(*techStrip), (std::vector<std::string>{"甲", "另存模板..."}));
  for (int code : {-2, -5, -6, -7, -8}) {
    notify.code = code;
    EXPECT_EQ(tech.OnActiveTabChanged(0, &notify), 0);
  }
  EXPECT_EQ(techStrip->GetItemCount(), 2);
}

// --- Requests of chart objects ---

TEST_F(FormulaTabs, RequestsAnswerAsTheirCodesSay) {
  TabStripPage page(105, 0x1100, "600000");
  EXPECT_EQ(page.OnObjectRequest(pages::kRequestNothing, nullptr), 0);
  EXPECT_EQ(page.OnObjectRequest(pages::kRequestTipEnd, nullptr), 0);
  EXPECT_EQ(page.OnObjectRequest(99999, &page), 0);
  EXPECT_EQ(page.OnObjectRequest(pages::kRequestIndicatorChoice, reinterpret_cast<void*>(std::intptr_t{64})), 2);
  const int detail = static_cast<int>(settings::OrvOpenDetailReportMessage());
  EXPECT_EQ(page.OnObjectRequest(detail, &page), 1);
  EXPECT_EQ(page.OnObjectRequest(detail, nullptr), 0);
  pages::TipRequest tip;
  EXPECT_EQ(page.OnObjectRequest(pages::kRequestTip, &tip), 0) << "an empty tip";

  // The small page: showing a visible window changes nothing; hiding it hides and disables it.
  QWidget parent;
  QWidget* small = new QWidget(&parent);
  parent.show();
  pages::SmallPageRequest request{3, small};
  EXPECT_EQ(page.OnObjectRequest(pages::kRequestSmallPage, &request), 0);
  EXPECT_TRUE(small->isVisible());
  EXPECT_TRUE(small->isEnabled());
  request.action = 4;
  EXPECT_EQ(page.OnObjectRequest(pages::kRequestSmallPage, &request), 0);
  EXPECT_FALSE(small->isVisible());
  EXPECT_FALSE(small->isEnabled());
  request.action = 0;
  page.OnObjectRequest(pages::kRequestSmallPage, &request);
  EXPECT_TRUE(small->isVisible());
}

TEST_F(FormulaTabs, QuickAlarmsNeedAPageWithAPeriod) {
  int asked = 0;
  pages::InstallObjectRequestServices({.quickAlarmNames = [&asked] {
    ++asked;
    return std::vector<std::string>{};
  }});
  pages::ChartButtonRequest button;
  button.id = 8;
  TabStripPage tick(113, 0x1100, "600000");
  EXPECT_EQ(tick.OnObjectRequest(pages::kRequestButton, &button), 0);
  EXPECT_EQ(asked, 0) << "the tick chart has no period for alarms";
  TabStripPage tech(105, 0x1100, "600000");
  EXPECT_EQ(tech.OnObjectRequest(pages::kRequestButton, &button), 0);
  EXPECT_EQ(asked, 1);
}

// A button with flag 0x200 is a command for the frame, whatever its id means otherwise: the frame
// receives the id and nothing else happens (no quick-alarm menu for id 8).
TEST_F(FormulaTabs, AButtonWithTheCommandFlagSendsItsIdToTheFrameAlone) {
  int asked = 0;
  pages::InstallObjectRequestServices({.quickAlarmNames = [&asked] {
    ++asked;
    return std::vector<std::string>{"甲"};
  }});
  FtRecordingFrame frame;
  TabStripPage tech(105, 0x1100, "600000");
  pages::ChartButtonRequest button;
  button.flags = pages::kButtonSendsCommand | 0x1;
  for (const std::int32_t id : {29974, 8, 3}) {
    frame.commands.clear();
    button.id = id;
    EXPECT_EQ(tech.OnObjectRequest(pages::kRequestButton, &button), 0);
    EXPECT_EQ(frame.commands, (std::vector<std::uint32_t>{static_cast<std::uint32_t>(id)})) << id;
  }
  EXPECT_EQ(asked, 0);
  // Without the flag, button 3 is the frame's right-hand information bar command.
  frame.commands.clear();
  button.flags = 0;
  button.id = 3;
  tech.OnObjectRequest(pages::kRequestButton, &button);
  EXPECT_EQ(frame.commands, (std::vector<std::uint32_t>{29974}));
}

// The windows of other units that the requests open: each request reaches its window with what
// the Part passes and answers as its code says; without the window it says so and opens nothing.
TEST_F(FormulaTabs, RequestsOpenTheWindowsOfOtherUnits) {
  TabStripPage page(105, 0x1100, "600000");
  std::vector<std::string> calls;
  pages::ObjectRequestWindows windows;
  windows.smallPage = [&calls](pages::CViewCutPage& owner, const std::string& address) -> QWidget* {
    calls.push_back("small " + address);
    return new QWidget(&owner);
  };
  windows.chartSetList = [&calls](pages::CViewCutPage&, QPoint) { calls.push_back("sets"); };
  windows.dataEdit = [&calls](pages::CViewCutPage& owner, const pages::DataEditRequest& request) -> QWidget* {
    calls.push_back("edit " + std::to_string(request.figureKind));
    return request.owner != nullptr ? new QWidget(&owner) : nullptr;
  };
  windows.historyWindow = [&calls](int code, void* data) {
    calls.push_back("history " + std::to_string(code) + (data != nullptr ? " record" : ""));
  };
  pages::InstallObjectRequestWindows(windows);
  views::CZQView* listed = nullptr;
  views::InstallStudyListDialog([&calls, &listed](views::CZQView* view) {
    listed = view;
    calls.push_back("lines");
  });

  const std::string filterMenu = pages::GetFilterMenuCfgPath();
  platform::DeleteProfileSection(filterMenu, pages::kSmallPageSection);
  pages::SmallPageRequest small{2, nullptr};
  EXPECT_NE(page.OnObjectRequest(pages::kRequestSmallPage, &small), 0);
  ASSERT_NE(small.window, nullptr);
  EXPECT_EQ(small.window->parentWidget(), &page);
  EXPECT_EQ(small.window->objectName(), QStringLiteral("10163"));
  EXPECT_TRUE(small.window->geometry().isEmpty());
  ASSERT_TRUE(platform::WriteProfileString(filterMenu, pages::kSmallPageSection, pages::kSmallPageKey, "http://127.0.0.1/r.htm"));
  pages::SmallPageRequest other{2, nullptr};
  page.OnObjectRequest(pages::kRequestSmallPage, &other);
  platform::DeleteProfileSection(filterMenu, pages::kSmallPageSection);

  EXPECT_EQ(page.OnObjectRequest(pages::kRequestIndicatorChoice, reinterpret_cast<void*>(std::intptr_t{256})), 2);
  pages::DataEditRequest edit;
  edit.figureKind = 28729;
  edit.owner = &page;
  EXPECT_EQ(page.OnObjectRequest(pages::kRequestDataEdit, &edit), 1);
  EXPECT_NE(edit.dialog, nullptr);
  EXPECT_EQ(page.OnObjectRequest(pages::kRequestLineStudyList, &page), 0);
  EXPECT_EQ(listed, &page);
  // 画线列表 of the chart's menu is the same request.
  EXPECT_TRUE(page.OnCommand(30103));
  int record = 40003;
  EXPECT_EQ(page.OnObjectRequest(pages::kRequestHistoryReplay, &record), 0);
  EXPECT_EQ(calls, (std::vector<std::string>{"small right.htm", "small http://127.0.0.1/r.htm", "sets", "edit 28729", "lines",
                                             "lines", "history 40003 record"}));

  // Without the windows: each says it is not available, and no window is made.
  pages::InstallObjectRequestWindows({});
  views::InstallStudyListDialog({});
  platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::Ok);
  pages::SmallPageRequest none{2, nullptr};
  EXPECT_EQ(page.OnObjectRequest(pages::kRequestSmallPage, &none), 0);
  EXPECT_EQ(none.window, nullptr);
  EXPECT_EQ(page.OnObjectRequest(pages::kRequestIndicatorChoice, reinterpret_cast<void*>(std::intptr_t{256})), 2);
  pages::DataEditRequest noEdit;
  noEdit.dialog = &page;
  EXPECT_EQ(page.OnObjectRequest(pages::kRequestDataEdit, &noEdit), 1);
  EXPECT_EQ(noEdit.dialog, nullptr);
  EXPECT_EQ(page.OnObjectRequest(pages::kRequestLineStudyList, &page), 0);
  EXPECT_EQ(page.OnObjectRequest(pages::kRequestHistoryReplay, &record), 0);
  EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"「右边小图」暂不可用", "「指标组合列表」暂不可用", "「修改数据」暂不可用",
                                            "「画线列表」暂不可用"}));
}

// The quick-alarm menu of an intraday page: one item per condition, checked when the monitor holds
// it for the page's stock in one-minute bars; each choice reaches the monitor with that stock and
// period, and nothing else happens without a choice.
TEST_F(FormulaTabs, TheQuickAlarmMenuAddsClearsAndListsForThePagesStockAndPeriod) {
  std::vector<std::string> calls;
  const auto describe = [](const std::string& name, const foundation::StockCode& code, const pages::QuickAlarmPeriod& period) {
    return name + "@" + code.GetCodeText() + "/" + std::to_string(period.type) + "," + std::to_string(period.count) + "," +
           std::to_string(period.unit);
  };
  pages::ObjectRequestServices services;
  services.quickAlarmNames = [] { return std::vector<std::string>{"甲", "乙"}; };
  services.quickAlarmHeld = [](const std::string& name, const foundation::StockCode&, const pages::QuickAlarmPeriod&) {
    return name == "乙";
  };
  services.addQuickAlarm = [&](const std::string& name, const foundation::StockCode& code, const pages::QuickAlarmPeriod& period) {
    calls.push_back("add " + describe(name, code, period));
    return true;
  };
  services.clearQuickAlarms = [&] { calls.push_back("clear"); };
  services.showQuickAlarms = [&](QWidget*) { calls.push_back("list"); };
  pages::InstallQuickAlarms(std::move(services));
  std::vector<std::string> shown;
  std::uint32_t answer = 0;
  QPoint at;
  platform::SetPopupMenuAnswerer([&](const QMenu& menu, QPoint point) {
    at = point;
    shown.clear();
    for (const QAction* action : menu.actions()) {
      shown.push_back(action->isSeparator() ? "-" : action->text().toStdString() + (action->isChecked() ? "*" : ""));
    }
    return answer;
  });
  TabStripPage intraday(96, 0x1101, "600000");
  pages::ChartButtonRequest button;
  button.id = 8;
  // The button's rectangle in the page's logical units; the menu opens one button width left of
  // it, at its bottom, on the screen (fault pinned: the logical units were taken for pixels).
  QRect device(QPoint(480, 40), QSize(24, 24));
  button.rect = device;
  intraday.DeviceToLogicalRect(button.rect);
  answer = 0;
  intraday.OnObjectRequest(pages::kRequestButton, &button);
  EXPECT_NEAR(at.x(), intraday.mapToGlobal(QPoint(456, 0)).x(), 1);
  EXPECT_NEAR(at.y(), intraday.mapToGlobal(QPoint(0, device.bottom())).y(), 1);
  const std::vector<std::pair<std::uint32_t, std::string>> cases = {
      {0, ""}, {1, "add 甲@600000/1,1,192"}, {2, "add 乙@600000/1,1,192"}, {9999, "clear"}, {9998, "list"}};
  for (const auto& [choice, call] : cases) {
    calls.clear();
    answer = choice;
    EXPECT_EQ(intraday.OnObjectRequest(pages::kRequestButton, &button), 0);
    EXPECT_EQ(shown, (std::vector<std::string>{"甲", "乙*", "-", "清除所有快速预警", "查看所有快速预警", "预警结果"}));
    EXPECT_EQ(calls, call.empty() ? std::vector<std::string>{} : std::vector<std::string>{call}) << choice;
  }
  pages::InstallQuickAlarms({});
}

TEST_F(FormulaTabs, ObjectMenusDropFormulaEditingWhenAsked) {
  controls::RegisterMenuResource(pages::kRequestIndicatorMenu, [](QMenu& bar) {
    QMenu* menu = bar.addMenu(QStringLiteral("指标"));
    platform::SetCommandId(menu->addAction(QStringLiteral("删除")), 28722);
    platform::SetCommandId(menu->addAction(QStringLiteral("修改指标公式")), 28723);
  });
  std::vector<std::uint32_t> ids;
  platform::SetPopupMenuAnswerer([&ids](const QMenu& menu, QPoint) {
    ids.clear();
    for (const QAction* action : menu.actions()) ids.push_back(platform::CommandIdOf(action));
    return 0u;
  });
  TabStripPage page(105, 0x1100, "600000");
  const QPoint at(10, 10);
  pages::ObjectMenuRequest request{1, &at};
  EXPECT_EQ(page.OnObjectRequest(pages::kRequestIndicatorMenu, &request), 1);
  EXPECT_EQ(ids, (std::vector<std::uint32_t>{28722}));
  request.noFormulaEdit = 0;
  page.OnObjectRequest(pages::kRequestIndicatorMenu, &request);
  EXPECT_EQ(ids, (std::vector<std::uint32_t>{28722, 28723}));
  EXPECT_EQ(page.OnObjectRequest(pages::kRequestOverlayMenu + 1000, &request), 0);
}

TEST_F(FormulaTabs, IntervalStatisticsConvertDatesOnlyOnKLinePages) {
  struct Shown {
    int mode = -1;
    pages::IntervalRecord record;
  } shown;
  pages::InstallObjectRequestServices({.intervalStatistics = [&shown](pages::CViewCutPage&, const foundation::CStockRecord*,
                                                                      views::CViewObject*, int mode,
                                                                      const pages::IntervalRecord& record) {
    shown.mode = mode;
    shown.record = record;
  }});
  pages::IntervalRequest ask;
  ask.periodType = 1;
  ask.fill = [](pages::IntervalRecord& record) {
    record.start = 2106151030;  // 2011-06-15 10:30
    record.end = 2106181500;
    return true;
  };
  TabStripPage trend(96, 0x1100, "600000");
  trend.OnObjectRequest(pages::kRequestIntervalStatistics, &ask);
  EXPECT_EQ(shown.mode, 0);
  EXPECT_EQ(shown.record.start, 2106151030) << "an intraday page converts nothing";
  TabStripPage tech(105, 0x1100, "600000");
  tech.OnObjectRequest(pages::kRequestIntervalMarks, &ask);
  EXPECT_EQ(shown.mode, 2);
  EXPECT_EQ(shown.record.start, 20110615);
  EXPECT_EQ(shown.record.end, 20110618);
  EXPECT_EQ(shown.record.marks, 1);
  ask.periodType = 6;
  tech.OnObjectRequest(pages::kRequestIntervalStatistics, &ask);
  EXPECT_EQ(shown.mode, 1);
  EXPECT_EQ(shown.record.start, 2106151030);
  // An object that fills nothing ends the request.
  shown.mode = -1;
  ask.fill = [](pages::IntervalRecord&) { return false; };
  tech.OnObjectRequest(pages::kRequestIntervalStatistics, &ask);
  EXPECT_EQ(shown.mode, -1);

  pages::IntervalRecord record;
  record.start = 2106151030;
  EXPECT_EQ(pages::ConvertIntervalDates(record, 9, 1, 0), 2);
  EXPECT_EQ(record.start, 20110615);
  EXPECT_EQ(record.end, -1) << "an unset end stays unset";
  EXPECT_EQ(pages::ConvertIntervalDates(record, 9, 0, 0), 1);
  EXPECT_EQ(pages::ConvertIntervalDates(record, 12, 0, 0), 1);
}

}  // namespace
