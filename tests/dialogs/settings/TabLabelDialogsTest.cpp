// The dialogs behind the chart pages' tabs: the indicator-template name with its scope and the
// templates it lists ("保存指标模板"), one top tab button or right-hand panel kind ("添加..."), and
// the right-hand tab groups ("右侧页签设置") with the file they write.

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QComboBox>

#include <string>
#include <vector>

#include "controls/ListCtrl.h"
#include "dialogs/settings/DlgInputName.h"
#include "dialogs/settings/DlgLabelAdd.h"
#include "dialogs/settings/DlgRightTabSetting.h"
#include "foundation/CStockRecord.h"
#include "foundation/ProgramPaths.h"
#include "pages/CViewCutPage.h"
#include "pages/LayoutUnits.h"
#include "platform/FilePicker.h"
#include "platform/Gbk.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"
#include "tests/dialogs/settings/SettingsTestSupport.h"
#include "tests/support/TestFolder.h"

namespace {

using namespace dialogs;
namespace in = input_name;
namespace la = label_add;
namespace rt = right_tab;

foundation::CStockRecord TabLabelStock(foundation::MarketType type, const char* code, const char* name) {
  foundation::CStockRecord stock;
  stock.SetCode(foundation::StockCode(type, code));
  stock.SetName(name);
  return stock;
}

bool TabLabelChecked(controls::CTemplateWnd& dialog, int id) {
  const auto* button = qobject_cast<QAbstractButton*>(dialog.GetDlgItem(id));
  return button != nullptr && button->isChecked();
}

// ---- The template name ----

class TemplateNames : public testing::Test {
 protected:
  void SetUp() override {
    // Keys of every kind, in file order; the bad ones are listed without a scope.
    std::string file = "[技术-Tab公式分组]\r\n";
    file += "通用=KLINE;VOL;|0,4353,600000\r\n";
    file += "浦发专用=KLINE;KDJ;|65539,4353,600000\r\n";
    file += "上证类型=KLINE;MACD;|1,4353,600000\r\n";
    file += "深证类型=KLINE;MACD;|1,4609,000001\r\n";
    file += "股票类=KLINE;RSI;|2,4609,000001\r\n";
    file += "港股类=KLINE;RSI;|2,8192,00001\r\n";
    file += "手写=KLINE;MACD;\r\n";
    file += "逗号=|,,,\r\n";
    file += "长值=" + std::string(4000, 'A') + "\r\n";
    file += "乱码=\x81\xFF\x01\x7F|\x80\x80,\xFE\r\n";
    file += "未知范围=KLINE;|7,4353,600000\r\n";
    file += "[分时-Tab公式分组]\r\n分时甲=VOL;|0,4353,600001\r\n";
    m_path = testsupport::WriteFile("Setting/AdvanceFile.cfg", platform::Utf8ToGbk(file));
    platform::ClearProfileCache();
  }
  std::string m_path;
};

TEST_F(TemplateNames, ListedByScopeForTheInstrument) {
  struct Case {
    const char* what;
    foundation::MarketType type;
    const char* code;
    std::vector<std::string> listed;
  };
  const std::vector<std::string> always = {"通用", "手写", "逗号", "长值", "乱码"};
  const auto with = [&always](std::vector<std::string> extra) {
    std::vector<std::string> names;
    // File order: 通用, 浦发专用, 上证类型, 深证类型, 股票类, 港股类, then the unscoped ones.
    const std::vector<std::string> order = {"通用", "浦发专用", "上证类型", "深证类型", "股票类", "港股类", "手写", "逗号", "长值", "乱码"};
    for (const std::string& name : order) {
      if (std::find(always.begin(), always.end(), name) != always.end() ||
          std::find(extra.begin(), extra.end(), name) != extra.end()) {
        names.push_back(name);
      }
    }
    return names;
  };
  const Case cases[] = {
      {"the Shanghai A share of the stock template", 0x1101, "600000", with({"浦发专用", "上证类型", "股票类"})},
      {"another Shanghai A share: same type, not the stock", 0x1101, "600001", with({"上证类型", "股票类"})},
      {"a Shanghai type of the same group", 0x1102, "900901", with({"上证类型", "股票类"})},
      {"a Shenzhen share", 0x1201, "000001", with({"深证类型", "股票类"})},
      {"a Hong Kong share", 0x2001, "00001", with({"港股类"})},
      {"a future", 0x4101, "IF01", with({})},
  };
  for (const Case& c : cases) {
    const foundation::CStockRecord stock = TabLabelStock(c.type, c.code, "某股");
    CDlgInputName dialog(nullptr);
    dialog.SetSection("技术-Tab公式分组");
    dialog.SetStock(&stock);
    ASSERT_TRUE(dialog.Create(kInputNameTemplate));
    EXPECT_EQ(dialog.ListedNames(), c.listed) << c.what;
  }
  // Without an instrument only what applies everywhere.
  CDlgInputName none(nullptr);
  none.SetSection("技术-Tab公式分组");
  ASSERT_TRUE(none.Create(kInputNameTemplate));
  EXPECT_EQ(none.ListedNames(), with({}));
  // Another section, and a missing one.
  CDlgInputName trend(nullptr);
  trend.SetSection("分时-Tab公式分组");
  ASSERT_TRUE(trend.Create(kInputNameTemplate));
  EXPECT_EQ(trend.ListedNames(), std::vector<std::string>{"分时甲"});
  CDlgInputName missing(nullptr);
  missing.SetSection("没有的分组");
  ASSERT_TRUE(missing.Create(kInputNameTemplate));
  EXPECT_TRUE(missing.ListedNames().empty());
}

TEST_F(TemplateNames, CaptionsNameTheInstrumentAndChoosingTakesATemplateOver) {
  const foundation::CStockRecord stock = TabLabelStock(0x1101, "600000", "浦发银行");
  CDlgInputName dialog(nullptr);
  dialog.SetSection("技术-Tab公式分组");
  dialog.SetStock(&stock);
  ASSERT_TRUE(dialog.Create(kInputNameTemplate));
  EXPECT_EQ(dialog.windowTitle().toStdString(), "保存指标模板");
  EXPECT_EQ(dialog.GetDlgItemText(in::kScopeClass), "\"国内股票市场\" 类型专用模板");
  EXPECT_EQ(dialog.GetDlgItemText(in::kScopeStock), "\"浦发银行\" 个股专用模板");
  EXPECT_EQ(dialog.GetDlgItemText(in::kScopeGeneral), "通用模板");
  EXPECT_TRUE(TabLabelChecked(dialog, in::kScopeGeneral));
  EXPECT_FALSE(dialog.GetDlgItem(in::kDelete)->isEnabled());
  auto* list = qobject_cast<controls::CListCtrl*>(dialog.GetDlgItem(in::kList));
  ASSERT_NE(list, nullptr);
  int image = -1;
  ASSERT_TRUE(list->GetItemImage(0, image));
  EXPECT_EQ(image, in::kTemplateImage);

  const std::vector<std::string> names = dialog.ListedNames();
  const auto rowOf = [&names](const std::string& name) {
    return static_cast<int>(std::find(names.begin(), names.end(), name) - names.begin());
  };
  // A click on a row chooses it.
  dialog.show();
  const QRect clicked = list->visualItemRect(list->topLevelItem(rowOf("浦发专用")));
  settingstest::ClickAt(list->viewport(), QPoint(clicked.left() + 20, clicked.center().y()));
  EXPECT_EQ(dialog.GetDlgItemText(in::kName), "浦发专用");
  EXPECT_TRUE(TabLabelChecked(dialog, in::kScopeStock));
  EXPECT_TRUE(TabLabelChecked(dialog, in::kAutoSwitch));
  EXPECT_TRUE(dialog.GetDlgItem(in::kDelete)->isEnabled());
  // A value without a scope fills the name only: scope and switching stay as they were.
  dialog.SelectRow(rowOf("手写"));
  EXPECT_EQ(dialog.GetDlgItemText(in::kName), "手写");
  EXPECT_TRUE(TabLabelChecked(dialog, in::kScopeStock));
  EXPECT_TRUE(TabLabelChecked(dialog, in::kAutoSwitch));
  dialog.SelectRow(rowOf("股票类"));
  EXPECT_TRUE(TabLabelChecked(dialog, in::kScopeClass));
  EXPECT_FALSE(TabLabelChecked(dialog, in::kAutoSwitch));
  dialog.SelectRow(rowOf("乱码"));
  EXPECT_TRUE(TabLabelChecked(dialog, in::kScopeClass));

  settingstest::Click(dialog, controls::kIdOk);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.Scope(), pages::kTemplateClass);
  EXPECT_FALSE(dialog.AutoSwitch());
  EXPECT_EQ(dialog.Name(), "乱码");
}

TEST_F(TemplateNames, OkWaitsForAGoodNameAndDeletingStaysAfterCancel) {
  platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::Ok);
  const foundation::CStockRecord stock = TabLabelStock(0x1101, "600000", "浦发银行");
  CDlgInputName dialog(nullptr);
  dialog.SetSection("技术-Tab公式分组");
  dialog.SetStock(&stock);
  ASSERT_TRUE(dialog.Create(kInputNameTemplate));
  dialog.show();
  // Empty: nothing said, still open.
  settingstest::Click(dialog, controls::kIdOk);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_TRUE(boxes.Texts().empty());
  // Texts the file cannot hold as a key are refused with the reason, the dialog stays.
  for (const char* bad : {"a=b", "[模板]", "甲;乙", " 前空格"}) {
    settingstest::Type(dialog, in::kName, bad);
    settingstest::Click(dialog, controls::kIdOk);
    EXPECT_TRUE(dialog.isVisible()) << bad;
  }
  ASSERT_EQ(boxes.Texts().size(), 4u);
  EXPECT_EQ(boxes.Texts().back(), pages::kBadTemplateNameText);

  // 删除 removes the focused template's key at once; Cancel does not bring it back.
  const std::vector<std::string> names = dialog.ListedNames();
  const int row = static_cast<int>(std::find(names.begin(), names.end(), "上证类型") - names.begin());
  dialog.SelectRow(row);
  settingstest::Click(dialog, in::kDelete);
  EXPECT_FALSE(dialog.GetDlgItem(in::kDelete)->isEnabled());
  std::vector<std::string> left = names;
  left.erase(left.begin() + row);
  EXPECT_EQ(dialog.ListedNames(), left);
  settingstest::Click(dialog, controls::kIdCancel);
  EXPECT_FALSE(dialog.isVisible());
  platform::ClearProfileCache();
  EXPECT_FALSE(platform::ReadProfileValue(m_path, "技术-Tab公式分组", "上证类型").has_value());
  EXPECT_TRUE(platform::ReadProfileValue(m_path, "技术-Tab公式分组", "浦发专用").has_value());
  // 删除 without a chosen row does nothing.
  settingstest::Click(dialog, in::kDelete);
  EXPECT_EQ(dialog.ListedNames(), left);
}

TEST(TemplateListing, ScopesOfTheParsedValue) {
  const foundation::CStockRecord stock = TabLabelStock(0x1101, "600000", "浦发银行");
  struct Case {
    const char* value;
    bool forStock;
    bool withoutStock;
  };
  const Case cases[] = {
      {"A;", true, true},           {"A;|0,0,", true, true},          {"A;|3,4353,600000", true, false},
      {"A;|3,4353,600001", false, false}, {"A;|3,4354,600000", false, false}, {"A;|1,4354,1", true, false},
      {"A;|1,4609,1", false, false}, {"A;|2,4609,1", true, false},     {"A;|2,8193,1", false, false},
      {"A;|4,4353,600000", false, false}, {"A;|65536,0,", true, true}, {"A;|1,2", true, true},
  };
  for (const Case& c : cases) {
    const std::optional<pages::TemplateEntry> entry = pages::ParseTemplateValue(c.value);
    EXPECT_EQ(IsTemplateListed(entry, &stock), c.forStock) << c.value;
    EXPECT_EQ(IsTemplateListed(entry, nullptr), c.withoutStock) << c.value;
  }
  EXPECT_EQ(TemplateClassName(0x1101), "国内股票市场");
  EXPECT_EQ(TemplateClassName(0x2001), "港股市场");
  EXPECT_EQ(TemplateClassName(0x4101), "期货市场");
  EXPECT_EQ(TemplateClassName(0x5001), "外盘市场");
  EXPECT_EQ(TemplateClassName(0x8001), "外汇市场");
  EXPECT_EQ(TemplateClassName(0x3001), "");
}

// ---- One tab button ----

std::vector<std::string> TabLabelOffered(const CDlgLabelAdd& dialog) {
  std::vector<std::string> names;
  for (const CTabFunctionEntry* entry : dialog.Offered()) names.push_back(entry->name);
  return names;
}

TEST(LabelAdd, TablesOfTheModesLessTheUsedRows) {
  ASSERT_EQ(LabelFunctionTable(la::kModeAdd).size(), 25u);
  EXPECT_EQ(std::string(LabelFunctionTable(la::kModeChange)[0].name), "前一走势");
  EXPECT_EQ(LabelFunctionTable(la::kModeChange)[24].id, 30102);
  EXPECT_EQ(LabelFunctionTable(la::kModeChange)[3].kind, la::kKindCommand);
  ASSERT_EQ(LabelFunctionTable(la::kModeRightPanel).size(), 10u);
  EXPECT_EQ(LeadingRowNumber("40001-笔"), 40001);
  EXPECT_EQ(LeadingRowNumber("abc-笔"), 0);
  EXPECT_EQ(LeadingRowNumber("99999999999-笔"), 0);
  EXPECT_EQ(LeadingRowNumber(""), 0);

  // Mode 2 with a used row "40001-笔" (and rows that name no kind): 笔 is not offered, the rest is.
  controls::CListCtrl used;
  used.InsertItem(0, "40001-笔");
  used.InsertItem(1, "abc-价");
  used.InsertItem(2, "");
  pages::TopTabButton record;
  CDlgLabelAdd dialog(nullptr, record, la::kModeRightPanel);
  dialog.SetUsedRows(&used);
  ASSERT_TRUE(dialog.Create(kLabelAddTemplate));
  EXPECT_EQ(dialog.windowTitle().toStdString(), "添加...");
  EXPECT_EQ(TabLabelOffered(dialog), (std::vector<std::string>{"价", "势", "指", "成", "财", "配", "值", "预", "选"}));
  // Mode 2 shows the function alone.
  for (int id : {la::kBrowse, la::kPicture, la::kTip, la::kTipLabel, la::kPictureLabel}) {
    EXPECT_TRUE(dialog.GetDlgItem(id)->isHidden()) << id;
  }
  EXPECT_FALSE(dialog.GetDlgItem(la::kFunction)->isHidden());
  auto* combo = qobject_cast<QComboBox*>(dialog.GetDlgItem(la::kFunction));
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->currentIndex(), -1);
  dialog.show();
  // No function: OK does nothing. A panel kind needs no picture.
  settingstest::Click(dialog, controls::kIdOk);
  EXPECT_TRUE(dialog.isVisible());
  combo->setCurrentIndex(1);
  settingstest::Click(dialog, controls::kIdOk);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(record.functionNumber, 40003);
  EXPECT_EQ(record.functionKind, la::kKindAction);
  EXPECT_EQ(record.caption, "势");
}

TEST(LabelAdd, AButtonNeedsAFunctionAndAPictureWithoutCommas) {
  platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::Ok);
  // A record whose function left the table: none selected, OK waits for one.
  pages::TopTabButton record;
  record.picture = "a.bmp";
  record.functionKind = la::kKindCommand;
  record.functionNumber = 12345;
  record.tip = "旧提示";
  record.caption = "旧功能";
  CDlgLabelAdd dialog(nullptr, record, la::kModeChange);
  ASSERT_TRUE(dialog.Create(kLabelAddTemplate));
  EXPECT_EQ(TabLabelOffered(dialog).size(), 25u);
  EXPECT_EQ(dialog.GetDlgItemText(la::kPicture), "a.bmp");
  EXPECT_EQ(dialog.GetDlgItemText(la::kTip), "旧提示");
  EXPECT_TRUE(dialog.GetDlgItem(la::kParameter1)->isHidden());
  auto* combo = qobject_cast<QComboBox*>(dialog.GetDlgItem(la::kFunction));
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->currentIndex(), -1);
  dialog.show();
  settingstest::Click(dialog, controls::kIdOk);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(record.caption, "旧功能");

  // A function but no picture: still open; a comma in a field: refused with the reason.
  combo->setCurrentIndex(4);
  settingstest::Type(dialog, la::kPicture, "");
  settingstest::Click(dialog, controls::kIdOk);
  EXPECT_TRUE(dialog.isVisible());
  settingstest::Type(dialog, la::kPicture, "b.bmp");
  settingstest::Type(dialog, la::kTip, "看,图");
  settingstest::Click(dialog, controls::kIdOk);
  EXPECT_TRUE(dialog.isVisible());
  ASSERT_EQ(boxes.Texts().size(), 1u);
  EXPECT_EQ(boxes.Texts()[0], kLabelCommaText);
  settingstest::Type(dialog, la::kTip, "看图");
  settingstest::Click(dialog, controls::kIdOk);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(record.picture, "b.bmp");
  EXPECT_EQ(record.tip, "看图");
  EXPECT_EQ(record.functionKind, la::kKindCommand);
  EXPECT_EQ(record.functionNumber, 30012);
  EXPECT_EQ(record.caption, "技术分析");

  // A record of the table opens with its function chosen.
  pages::TopTabButton known;
  known.functionKind = la::kKindAction;
  known.functionNumber = 7;
  CDlgLabelAdd again(nullptr, known, la::kModeChange);
  ASSERT_TRUE(again.Create(kLabelAddTemplate));
  EXPECT_EQ(qobject_cast<QComboBox*>(again.GetDlgItem(la::kFunction))->currentText().toStdString(), "后一走势");
}

TEST(LabelAdd, BrowseTakesOnlyBitmapsOfThePictureFolderByName) {
  const std::string folder = foundation::GetPathByKind(foundation::path_kind::kObjectButtomDir);
  const std::string inside = testsupport::WriteFile("ObjectButtomDir/k.bmp", "BM");
  const std::string deeper = testsupport::WriteFile("ObjectButtomDir/sub/d.bmp", "BM");
  const std::string outside = testsupport::WriteFile("Other/o.bmp", "BM");
  ASSERT_EQ(inside.rfind(folder, 0), 0u);
  struct Case {
    std::string path;
    std::string picture;
  };
  const Case cases[] = {
      {inside, "k.bmp"},
      {outside, "old.bmp"},
      {deeper, "old.bmp"},
      // Through "..": the file lies outside however the path reads.
      {folder + "../Other/o.bmp", "old.bmp"},
      {folder + "sub/../k.bmp", "k.bmp"},
      {folder + "none.bmp", "old.bmp"},
  };
  platform::FilePickRequest asked;
  for (const Case& c : cases) {
    platform::SetFilePickAnswerer([&asked, &c](const platform::FilePickRequest& request) {
      asked = request;
      return platform::FilePickReply{true, {c.path}};
    });
    pages::TopTabButton record;
    record.picture = "old.bmp";
    CDlgLabelAdd dialog(nullptr, record, la::kModeAdd);
    ASSERT_TRUE(dialog.Create(kLabelAddTemplate));
    settingstest::Click(dialog, la::kBrowse);
    EXPECT_EQ(dialog.GetDlgItemText(la::kPicture), c.picture) << c.path;
    EXPECT_EQ(record.picture, "old.bmp");
  }
  platform::SetFilePickAnswerer({});
  EXPECT_EQ(asked.folder, folder);
  EXPECT_EQ(asked.fileName, "*.bmp");
  EXPECT_NE(asked.filter.find("*.bmp"), std::string::npos);
}

// ---- The right-hand tab groups ----

class RightTabs : public testing::Test {
 protected:
  void SetUp() override { platform::ClearProfileCache(); }
  std::string Stored(const std::string& key) {
    platform::ClearProfileCache();
    return platform::ReadProfileString(m_path, kRightTabSection, key, "<none>");
  }
  // Adds the panel kind offered at `index` through the label dialog.
  static void Add(CDlgRightTabSetting& dialog, int index) {
    settingstest::WhenWindowShows<CDlgLabelAdd>([index](CDlgLabelAdd& add) {
      if (auto* combo = qobject_cast<QComboBox*>(add.GetDlgItem(la::kFunction))) combo->setCurrentIndex(index);
      settingstest::Click(add, controls::kIdOk);
    });
    settingstest::Click(dialog, rt::kAdd);
  }
  static void Focus(CDlgRightTabSetting& dialog, int row) {
    dialog.List()->SetItemState(row, controls::lvis::kFocused | controls::lvis::kSelected,
                                controls::lvis::kFocused | controls::lvis::kSelected);
  }
  std::string m_path = pages::GetRightTabCfgPath();
};

TEST_F(RightTabs, GroupsAndTheGroupOfTheCurrentPage) {
  const std::vector<RightTabGroup> groups = RightTabGroups();
  ASSERT_EQ(groups.size(), 10u);
  EXPECT_EQ(groups[0].Key(), "1-1000");
  EXPECT_EQ(groups[0].name, "分时走势-国内股票市场");
  EXPECT_EQ(groups[9].Key(), "0-8000");
  EXPECT_EQ(groups[5].Key(), "0-1000");
  struct Case {
    bool trend;
    std::int32_t marketClass;
    int group;
  };
  for (const Case& c : {Case{true, 0x1000, 0}, Case{false, 0x1000, 5}, Case{true, 0x2000, 1}, Case{false, 0x8000, 9},
                        Case{false, 0, 0}, Case{true, 0x3000, 0}}) {
    CDlgRightTabSetting dialog(nullptr, c.trend, c.marketClass);
    ASSERT_TRUE(dialog.Create(kRightTabTemplate));
    EXPECT_EQ(dialog.CurrentGroup(), c.group) << c.trend << " " << c.marketClass;
  }
  EXPECT_EQ(JoinRightTabRows({"40001-笔", "", "40002-价"}), "40001-笔;40002-价;");
  EXPECT_EQ(SplitRightTabRows(";;40001-笔;;x;"), (std::vector<std::string>{"40001-笔", "x"}));
  EXPECT_TRUE(SplitRightTabRows(std::string(10000, ';')).empty());
}

TEST_F(RightTabs, EveryChangeIsWrittenAtOnce) {
  CDlgRightTabSetting dialog(nullptr, false, 0x1000);
  ASSERT_TRUE(dialog.Create(kRightTabTemplate));
  EXPECT_EQ(dialog.windowTitle().toStdString(), "右侧页签设置");
  EXPECT_TRUE(dialog.Rows().empty());
  // The first offered kind is 笔, then (笔 used) the first is 价.
  Add(dialog, 0);
  EXPECT_EQ(Stored("0-1000"), "40001-笔;");
  Add(dialog, 0);
  EXPECT_EQ(dialog.Rows(), (std::vector<std::string>{"40001-笔", "40002-价"}));
  EXPECT_EQ(Stored("0-1000"), "40001-笔;40002-价;");
  int image = -1;
  ASSERT_TRUE(dialog.List()->GetItemImage(1, image));
  EXPECT_EQ(image, rt::kRowImage);
  // Cancel in the label dialog adds nothing.
  settingstest::WhenWindowShows<CDlgLabelAdd>([](CDlgLabelAdd& add) { settingstest::Click(add, controls::kIdCancel); });
  settingstest::Click(dialog, rt::kAdd);
  EXPECT_EQ(dialog.Rows().size(), 2u);

  // The first row up, or the last down, changes nothing and writes nothing.
  const std::string before = testsupport::ReadFile(m_path);
  QFile::remove(QString::fromStdString(m_path));
  Focus(dialog, 0);
  settingstest::Click(dialog, rt::kMoveUp);
  Focus(dialog, 1);
  settingstest::Click(dialog, rt::kMoveDown);
  EXPECT_FALSE(testsupport::FileExists(m_path));
  testsupport::WriteFile("Setting/RightTabFile.cfg", before);
  // The last row up: the rows swap, the mark moves with it, the group is written.
  settingstest::Click(dialog, rt::kMoveUp);
  EXPECT_EQ(dialog.Rows(), (std::vector<std::string>{"40002-价", "40001-笔"}));
  EXPECT_EQ(dialog.List()->GetSelectionMark(), 0);
  EXPECT_EQ(Stored("0-1000"), "40002-价;40001-笔;");
  settingstest::Click(dialog, rt::kMoveDown);
  EXPECT_EQ(Stored("0-1000"), "40001-笔;40002-价;");

  // Another group reads its own key; back again the rows come from the file.
  platform::WriteProfileString(m_path, kRightTabSection, "1-1000", ";;40003-势;" + std::string(5000, ';') + "abc-乱;");
  dialog.SelectGroup(0);
  EXPECT_EQ(dialog.Rows(), (std::vector<std::string>{"40003-势", "abc-乱"}));
  dialog.SelectGroup(5);
  EXPECT_EQ(dialog.Rows(), (std::vector<std::string>{"40001-笔", "40002-价"}));

  // 删除 takes the focused row; 全部删除 empties the group and keeps its key.
  Focus(dialog, 0);
  settingstest::Click(dialog, rt::kDelete);
  EXPECT_EQ(Stored("0-1000"), "40002-价;");
  settingstest::Click(dialog, rt::kDeleteAll);
  EXPECT_TRUE(dialog.Rows().empty());
  EXPECT_EQ(Stored("0-1000"), "");
  EXPECT_EQ(Stored("1-1000"), ";;40003-势;" + std::string(5000, ';') + "abc-乱;");
  // With no row marked, delete and the moves do nothing.
  settingstest::Click(dialog, rt::kDelete);
  settingstest::Click(dialog, rt::kMoveUp);
  EXPECT_EQ(Stored("0-1000"), "");
}

}  // namespace
