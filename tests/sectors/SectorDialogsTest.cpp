// The sector dialogs driven without a person: the sector editor's create, add, remove, rename and
// delete with the files they leave, its refusals, the set arithmetic of the combination dialog,
// the range list, the new-name dialog and the frequent-sectors list.

#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTreeWidget>
#include <algorithm>
#include <filesystem>

#include "sectors/AddToBlockDlg.h"
#include "sectors/BlockCalDlg.h"
#include "sectors/BlockIncludeDlg.h"
#include "sectors/NewNameDlg.h"
#include "sectors/SelectRangeDlg.h"
#include "platform/MessageBox.h"
#include "settings/CMainHost.h"
#include "settings/StockRange.h"
#include "tests/settings/SectorFixture.h"

namespace sectortest {
namespace {

using controls::CAddToBlockDlg;
using platform::MessageBoxAnswer;
using platform::MessageBoxRecorder;

class SectorDialogsTest : public SectorTest {
 protected:
  void SetUp() override {
    SectorTest::SetUp();
    WriteDefinitions("UsrDefblock.def", "[自定义板块]\n甲=\n");
    WriteDefinitions("block.def", "[行业板块]\n银行=\n");
    WriteBlock("甲.blk", Codes({kPufa}));
    WriteBlock("银行.blk", Codes({kPufa, kZhaoshang}));
  }
  static std::vector<std::string> UserKeys() {
    platform::ClearProfileCache();
    return platform::ReadProfileKeyNames(BlockPath("UsrDefblock.def"), "自定义板块");
  }
  static std::vector<std::string> Rows(controls::SectorList& list) {
    std::vector<std::string> rows;
    for (int row = 0; row < list.Count(); ++row) rows.push_back(list.Text(row));
    return rows;
  }
  static int Row(controls::SectorList& list, const std::string& text) { return list.FindExact(text); }
};

TEST_F(SectorDialogsTest, EditorCreatesAddsRenamesAndDeletesWithTheFilesAsExpected) {
  MessageBoxRecorder boxes(MessageBoxAnswer::Yes);
  CAddToBlockDlg dialog(8, nullptr);
  ASSERT_TRUE(dialog.Create(controls::kAddToBlockTemplate));
  EXPECT_EQ(dialog.windowTitle().toStdString(), "自定义板块");
  EXPECT_EQ(Rows(dialog.Categories()), (std::vector<std::string>{"自定义板块", "行业板块"}));
  EXPECT_EQ(Rows(dialog.Sectors()), (std::vector<std::string>{"自选板块", "甲"}));
  EXPECT_TRUE(testsupport::FileExists(BlockPath("自选板块.blk"))) << "the favourites file is made when missing";

  ASSERT_TRUE(dialog.CreateSector("  乙 ", 1));
  EXPECT_EQ(ReadBlock("乙.blk"), "");
  EXPECT_EQ(UserKeys(), (std::vector<std::string>{"甲", "乙"}));
  EXPECT_EQ(dialog.Sectors().Text(dialog.Sectors().SelectionMark()), "乙");

  dialog.AddStocks({Stock(kPufa), Stock(kMaotai), Stock(kPufa)});
  EXPECT_EQ(ReadBlock("乙.blk"), Codes({kPufa, kMaotai}));
  EXPECT_EQ(Rows(dialog.Members()), (std::vector<std::string>{"浦发银行", "贵州茅台"}));
  EXPECT_EQ(dialog.StatusText(), "乙 股票数:   2只");

  ASSERT_TRUE(dialog.RenameSector(Row(dialog.Sectors(), "乙"), "丙"));
  EXPECT_FALSE(testsupport::FileExists(BlockPath("乙.blk")));
  EXPECT_EQ(ReadBlock("丙.blk"), Codes({kPufa, kMaotai}));
  EXPECT_EQ(UserKeys(), (std::vector<std::string>{"甲", "丙"}));

  dialog.SelectSector(Row(dialog.Sectors(), "丙"));
  dialog.OnDeleteSector();
  EXPECT_EQ(Files(), (std::vector<std::string>{"UsrDefblock.def", "block.def", "甲.blk", "自选板块.blk", "银行.blk"}));
  EXPECT_EQ(UserKeys(), (std::vector<std::string>{"甲"}));
  EXPECT_EQ(Rows(dialog.Sectors()), (std::vector<std::string>{"自选板块", "甲"}));

  dialog.SelectSector(Row(dialog.Sectors(), "自选板块"));
  dialog.OnDeleteSector();
  EXPECT_TRUE(testsupport::FileExists(BlockPath("自选板块.blk")));
  EXPECT_EQ(boxes.Texts().back(), "对不起,自选板块不能删除!");
  EXPECT_FALSE(dialog.RenameSector(Row(dialog.Sectors(), "自选板块"), "别名"));
  EXPECT_FALSE(testsupport::FileExists(BlockPath("别名.blk")));
}

TEST_F(SectorDialogsTest, NamesThatWouldLeaveTheFolderBreakTheDefinitionsOrHitAnotherSectorAreRefused) {
  MessageBoxRecorder boxes(MessageBoxAnswer::Ok);
  CAddToBlockDlg dialog(8, nullptr);
  ASSERT_TRUE(dialog.Create(controls::kAddToBlockTemplate));
  const std::vector<std::string> before = Files();
  const std::string definitions = ReadDefinitions("UsrDefblock.def");
  const struct {
    std::string name;
    std::string message;
  } cases[] = {
      {"../外面", "板块名称不能含有"},
      {"子/目录", "板块名称不能含有"},
      {"a=b", "板块名称不能含有"},
      {"[节", "板块名称不能含有"},
      {"换\n行", "板块名称不能含有"},
      {"..", "板块名称不能含有"},
      {std::string(33, 'x'), " 板块名称长度超过最大数: 32 个字符"},
      {"甲", "板块名重复，加入不起效"},
      {"银行", "板块名重复，加入不起效"},  // a sector of another category: its members would be lost
  };
  for (const auto& c : cases) {
    const std::size_t asked = boxes.Texts().size();
    EXPECT_FALSE(dialog.CreateSector(c.name, 1)) << c.name;
    ASSERT_EQ(boxes.Texts().size(), asked + 1) << c.name;
    EXPECT_EQ(boxes.Texts().back().rfind(c.message, 0), 0u) << c.name << ": " << boxes.Texts().back();
  }
  EXPECT_EQ(ReadBlock("银行.blk"), Codes({kPufa, kZhaoshang}));
  EXPECT_EQ(ReadDefinitions("UsrDefblock.def"), definitions);
  EXPECT_EQ(Files(), before);

  EXPECT_TRUE(dialog.CreateSector("BANK", 1));
  EXPECT_TRUE(dialog.CreateSector("bank", 1)) << "letter case makes another name";
  EXPECT_TRUE(dialog.CreateSector("观察", 0));
  EXPECT_TRUE(testsupport::FileExists(BlockPath("自选观察.blk"))) << "a watch list's name begins with 自选";

  const int row = Row(dialog.Sectors(), "BANK");
  for (const std::string& bad : std::vector<std::string>{"../x", "银行", std::string(33, 'y')}) {
    EXPECT_FALSE(dialog.RenameSector(row, bad)) << bad;
    EXPECT_EQ(dialog.Sectors().Text(row), "BANK") << "the row keeps its old text";
  }
  EXPECT_EQ(ReadBlock("银行.blk"), Codes({kPufa, kZhaoshang}));
  EXPECT_TRUE(testsupport::FileExists(BlockPath("BANK.blk")));
}

TEST_F(SectorDialogsTest, RemovingMembersKeepsCodesTheStoreDoesNotKnow) {
  WriteBlock("甲.blk", Codes({kPufa, kUnknown, kMaotai, kZhaoshang}));
  CAddToBlockDlg dialog(8, nullptr);
  ASSERT_TRUE(dialog.Create(controls::kAddToBlockTemplate));
  dialog.SelectSector(Row(dialog.Sectors(), "甲"));
  ASSERT_EQ(Rows(dialog.Members()), (std::vector<std::string>{"浦发银行", "贵州茅台", "招商银行"}));
  dialog.Members().View()->clearSelection();
  dialog.Members().View()->topLevelItem(0)->setSelected(true);
  dialog.Members().View()->topLevelItem(2)->setSelected(true);
  dialog.OnRemoveStocks();
  EXPECT_EQ(ReadBlock("甲.blk"), Codes({kUnknown, kMaotai}));
  EXPECT_EQ(Rows(dialog.Members()), (std::vector<std::string>{"贵州茅台"}));
  EXPECT_EQ(dialog.Members().SelectionMark(), 0);
}

TEST_F(SectorDialogsTest, PickerReportsTheSectorAndModeTwoAddsOnlyWithoutAHandlingNotifyWindow) {
  struct Notify : platform::Window {
    std::vector<std::string> names;
    platform::LResult answer = 0;
    platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) override {
      if (message == settings::CompileDataMessage() && wParam == 2) {
        names.push_back(*reinterpret_cast<const std::string*>(lParam));
        return answer;
      }
      return platform::Window::OnMessage(message, wParam, lParam);
    }
  } notify;
  {
    CAddToBlockDlg picker(64, &notify);
    ASSERT_TRUE(picker.Create(controls::kAddToBlockTemplate));
    EXPECT_FALSE(picker.GetDlgItem(controls::add_to_block::kMemberList)->isVisibleTo(&picker));
    picker.SelectSector(Row(picker.Sectors(), "甲"));
    picker.DispatchMessage(platform::kMsgCommand, controls::kIdOk, 0);
    EXPECT_EQ(picker.ChosenSector(), "甲");
    EXPECT_EQ(notify.names, (std::vector<std::string>{"甲"}));
  }
  notify.answer = 1;
  {
    CAddToBlockDlg adder(2, &notify);
    ASSERT_TRUE(adder.Create(controls::kAddToBlockTemplate));
    adder.SelectSector(Row(adder.Sectors(), "甲"));
    adder.DispatchMessage(platform::kMsgCommand, controls::kIdOk, 0);
    EXPECT_EQ(ReadBlock("甲.blk"), Codes({kPufa})) << "the notify window handled the sector";
  }
}

TEST_F(SectorDialogsTest, CombinationDialogCountsUnionDifferenceAndIntersection) {
  WriteBlock("A.blk", Codes({kPufa, kUnknown, kMaotai}));
  WriteBlock("B.blk", Codes({kMaotai, kPingan, kZhaoshang}));
  MessageBoxRecorder boxes(MessageBoxAnswer::Yes);
  controls::CBlockCalDlg dialog(nullptr);
  ASSERT_TRUE(dialog.Create(controls::kBlockCalTemplate));
  dialog.OnCompute();
  EXPECT_EQ(boxes.Texts().back(), "请选择两个股票组合!");
  dialog.ReceiveSectorName(1, "A");
  dialog.OnCompute();
  EXPECT_EQ(boxes.Texts().back(), "请选择组合二!");
  dialog.ReceiveSectorName(2, "B");

  const struct {
    int operation;
    std::vector<std::string> codes;
    std::string label;
  } cases[] = {
      {0, {"600000", "600519", "000001", "600036"}, "计算结果:共    4 只股票"},
      {1, {"600000"}, "计算结果:共    1 只股票"},
      {2, {"600519"}, "计算结果:共    1 只股票"},
  };
  for (const auto& c : cases) {
    dialog.SetOperation(c.operation);
    dialog.OnCompute();
    std::vector<std::string> codes;
    for (int row = 0; row < dialog.Result().Count(); ++row) codes.push_back(dialog.Result().Text(row));
    EXPECT_EQ(codes, c.codes) << c.operation;
    EXPECT_EQ(dialog.GetDlgItemText(controls::block_cal::kResultLabel), c.label);
  }
  dialog.ReceiveSectorName(2, "A");
  dialog.SetOperation(1);
  dialog.OnCompute();
  EXPECT_EQ(dialog.GetDlgItemText(controls::block_cal::kResultLabel), "计算结果:共    0 只股票");

  dialog.SetOperation(0);
  dialog.OnCompute();
  ASSERT_EQ(dialog.Result().Count(), 2);
  dialog.ReceiveSectorName(3, "结果");
  EXPECT_EQ(ReadBlock("结果.blk"), Codes({kPufa, kMaotai}));
  dialog.Result().Select(1);
  dialog.OnDeleteRows();
  dialog.Result().Select(0);
  dialog.OnDeleteRows();
  EXPECT_EQ(dialog.GetDlgItemText(controls::block_cal::kResultLabel), "删除结果:还有    0 只股票");
  EXPECT_FALSE(dialog.GetDlgItem(controls::block_cal::kSave)->isEnabled());
}

TEST_F(SectorDialogsTest, RangeHoldsEachInstrumentOnceAndNoDefaultForUnknownCodes) {
  settings::CMainHost host;
  WriteBlock("A.blk", Codes({kPufa, kMaotai}));
  WriteBlock("B.blk", Codes({kMaotai, kPingan}));
  const std::vector<settings::ObjectPair> entries = {
      {"A", settings::kRangeSector}, {"B", settings::kRangeSector},
      {"600000", settings::kRangeInstrument}, {"999999", settings::kRangeInstrument},
      {"缺", settings::kRangeSector}};
  settings::CalcStockRange() = {Stock(kZhaoshang)};
  settings::BuildStockRange(&entries);
  EXPECT_EQ(Texts(settings::CalcStockRange()), (std::vector<std::string>{"600000", "600519", "000001"}));
  settings::BuildStockRange(nullptr);
  EXPECT_EQ(settings::CalcStockRange().size(), 3u) << "no entries keep the list";
}

TEST_F(SectorDialogsTest, NewNameDialogOffersASectorNameAndRefusesLongOnes) {
  MessageBoxRecorder boxes(MessageBoxAnswer::Ok);
  controls::CNewNameDlg dialog(nullptr);
  ASSERT_TRUE(dialog.Create(controls::kNewNameTemplate));
  auto* edit = qobject_cast<QLineEdit*>(dialog.GetDlgItem(controls::kNewNameEdit));
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->text().toStdString(), "板块");
  EXPECT_EQ(edit->selectedText().toStdString(), "板块");
  EXPECT_EQ(dialog.windowTitle().toStdString(), "新建板块");
  EXPECT_EQ(dialog.m_nKind, 1);
  edit->setText(QString::fromStdString(std::string(16, 'z') + "一二三四五六七八九"));  // 16 + 18 bytes
  EXPECT_FALSE(dialog.UpdateData(true));
  edit->setText(QStringLiteral("一二三四五六七八九十一二三四五六"));  // 32 bytes
  EXPECT_TRUE(dialog.UpdateData(true));
  EXPECT_EQ(dialog.m_strName, "一二三四五六七八九十一二三四五六");
}

TEST_F(SectorDialogsTest, FrequentSectorsAreWrittenAndRangeModeTicksTheParentsEntries) {
  settings::CMainHost host;
  WriteDefinitions("UsrDefblock.def", "[自定义板块]\n甲=\n[常用板块]\n甲=\n");
  struct Parent : platform::Window {
    std::vector<settings::ObjectPair> current{{"甲", settings::kRangeSector}, {"银行", 5}};
    std::vector<settings::ObjectPair> received;
    platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) override {
      if (message != settings::CompileDataMessage()) return platform::Window::OnMessage(message, wParam, lParam);
      if (wParam == 3) return reinterpret_cast<platform::LResult>(&current);
      if (wParam == 1) received = *reinterpret_cast<const std::vector<settings::ObjectPair>*>(lParam);
      return 0;
    }
  } parent;
  {
    controls::CSelectRangeDlg range(&parent);
    ASSERT_TRUE(range.Create(controls::kSelectRangeTemplate, nullptr));
    std::vector<std::string> ticked;
    for (const settings::ObjectPair& pair : range.GetCheckedItems()) ticked.push_back(pair.text);
    EXPECT_EQ(ticked, (std::vector<std::string>{"甲"})) << "an entry whose value differs is not ticked";
    range.OnFindChange("银");
    EXPECT_EQ(range.List().Text(range.List().SelectionMark()), "银行");
    range.DispatchMessage(platform::kMsgCommand, controls::kIdOk, 0);
    ASSERT_EQ(parent.received.size(), 1u);
    EXPECT_EQ(Texts(settings::CalcStockRange()), (std::vector<std::string>{"600000"}));
  }
  controls::CSelectRangeDlg frequent(&parent);
  frequent.m_nMode = controls::CSelectRangeDlg::kFrequentSectors;
  ASSERT_TRUE(frequent.Create(controls::kSelectRangeTemplate, nullptr));
  EXPECT_EQ(frequent.GetCheckedItems().size(), 1u);
  frequent.List().SetAllImages(0);
  frequent.DispatchMessage(platform::kMsgCommand, controls::kIdOk, 0);
  EXPECT_EQ(ReadDefinitions("UsrDefblock.def").find("常用板块"), std::string::npos);
}

TEST_F(SectorDialogsTest, MembershipListsEverySectorHoldingTheStockAndCategoriesListBothFiles) {
  WriteBlock("自选板块.blk", Codes({kMaotai, kPufa, kPufa}));
  WriteBlock("条件选股.blk", Codes({kPufa}));
  controls::CBlockIncludeDlg* dialog = controls::CBlockIncludeDlg::ShowForStock(nullptr, Stock(kPufa));
  ASSERT_NE(dialog, nullptr);
  std::vector<std::pair<std::string, std::string>> rows;
  for (int row = 0; row < dialog->List().Count(); ++row) {
    rows.emplace_back(dialog->List().Text(row), dialog->List().Text(row, 1));
  }
  std::sort(rows.begin() + 1, rows.end());
  EXPECT_EQ(rows, (std::vector<std::pair<std::string, std::string>>{{"自选板块", "3"}, {"甲", "1"}, {"银行", "2"}}))
      << "the screening sector is never listed";
  EXPECT_EQ(dialog->windowTitle().toStdString(), "浦发银行(600000)所属板块");
  dialog->DispatchMessage(platform::kMsgCommand, controls::kIdCancel, 0);
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(controls::CBlockIncludeDlg::ShowForStock(nullptr, Stock(kPingan)), dialog) << "the one window is reused";
  EXPECT_EQ(dialog->List().Count(), 0);
  EXPECT_EQ(dialog->windowTitle().toStdString(), "平安银行(000001)所属板块");
  delete dialog;

  controls::CBlockSubTypeSelect chooser(nullptr, nullptr);
  ASSERT_TRUE(chooser.Create(controls::kBlockSubTypeTemplate));
  EXPECT_EQ(chooser.windowTitle().toStdString(), "板块类型选择");
  std::vector<std::string> categories;
  for (int row = 0; row < chooser.List().Count(); ++row) categories.push_back(chooser.List().Text(row));
  EXPECT_EQ(categories, (std::vector<std::string>{"全部板块股", "自定义板块", "行业板块"}));
  chooser.List().Select(2);
  chooser.DispatchMessage(platform::kMsgCommand, controls::kIdOk, 0);
  EXPECT_EQ(chooser.m_strChosen, "行业板块");
}

}  // namespace
}  // namespace sectortest
