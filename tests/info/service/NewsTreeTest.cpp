// The left tree bar and its trees: how "InfoTree.ini" and "SelectStockTree.ini" become branches
// and entries (levels, reserved sections, separators, kinds), how a reload keeps "我的资讯", how
// favourites are added and removed, the address of a web entry, the stock-pick request and its
// answer turned into a "SELF" sector, and files and answers that are damaged or huge.

#include <gtest/gtest.h>

#include <QtWidgets/QTabWidget>

#include <cstdint>

#include <random>
#include <string>
#include <vector>

#include "foundation/ProgramPaths.h"
#include "info/service/DlgToolBarInfoTree.h"
#include "info/service/NewsTreeCtrl.h"
#include "foundation/OutsideRecords.h"
#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"
#include "platform/Gbk.h"
#include "platform/Profile.h"
#include "childframe/CZQChildFrame.h"
#include "controls/dialogs/DialogTip.h"
#include "settings/BlockStore.h"
#include "settings/InfoUserRights.h"
#include "tests/marketdata/MarketDataFixture.h"
#include "tests/support/TestFolder.h"
#include "tests/childframe/CommandRecordingFrame.h"

namespace info {
namespace {

using namespace news_tree;

std::string SettingFile(const char* name) { return testsupport::ProgramFolder() + "Setting/" + name; }

void WriteTree(const char* file, const std::string& text) {
  testsupport::WriteFile(std::string("Setting/") + file, platform::Utf8ToGbk(text));
  platform::ClearProfileCache();
}

// "label(kind)" of each item below the parent (the roots for null), children in brackets.
std::string Shape(const QTreeWidgetItem* item) {
  std::string text = item->text(0).toStdString();
  if (const InfoTreeNode* node = CNewsTreeCtrl::NodeOf(item)) text += "(" + std::to_string(node->kind) + ")";
  if (item->childCount() > 0) {
    text += "[";
    for (int i = 0; i < item->childCount(); ++i) text += (i == 0 ? "" : ",") + Shape(item->child(i));
    text += "]";
  }
  return text;
}
std::string Shape(const QTreeWidget& tree) {
  std::string text;
  for (int i = 0; i < tree.topLevelItemCount(); ++i) text += (i == 0 ? "" : " ") + Shape(tree.topLevelItem(i));
  return text;
}

class NewsTreeTest : public MarketDataTest {
 protected:
  void SetUp() override {
    MarketDataTest::SetUp();
    ASSERT_EQ(Build(Shanghai({Instrument(0x1101, "600000", "样例甲"), Instrument(0x1101, "600003", "样例丁"),
                              Instrument(0x1101, "600004", "样例己")})),
              1);
    ASSERT_EQ(Build(Shenzhen({Instrument(0x1201, "000004", "样例戊")})), 1);
  }
};

TEST_F(NewsTreeTest, SectionsBecomeBranchesAndValuesChooseTheKind) {
  WriteTree(kInfoTreeFile,
            "[_系统信息_]\r\n版本=1\r\n[添加主菜单1]\r\nx=a;b\r\n"
            "[财经]\r\n要闻=要闻;\r\n评论=评论;资讯;更多\r\n菜单分割条1=a;b\r\n无分号=只有目标\r\n空值=\r\n"
            "[网上]\r\n主页=http://a.example/%s.html;URL\r\n"
            "[财经-个股-公告]\r\n公告=公告;资讯\r\n"
            "[空栏]\r\n");
  WriteTree(kStockPickTreeFile, "[选股]\r\n突破=突破;选股\r\n网页=http://b.example/;url\r\n");
  CDlgToolBarInfoTree bar;
  // A section whose first level exists grows the missing levels below it; the entries go under
  // the last one. A section without entries is still a branch.
  EXPECT_EQ(Shape(*bar.InfoTree()),
            "财经[要闻(-1),评论(4),个股[公告[公告(4)]]] 网上[主页(6)] 空栏 我的资讯[我的收藏,我的检索]");
  EXPECT_EQ(Shape(*bar.StockPickTree()), "选股[突破(7),网页(6)]");
  const InfoTreeNode* node = CNewsTreeCtrl::NodeOf(bar.InfoTree()->FindNodeByText("评论"));
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->target, "评论");
  EXPECT_EQ(node->section, "财经");
  EXPECT_EQ(node->key, "评论");
  // The first root's deepest first descendant is selected.
  ASSERT_NE(bar.InfoTree()->currentItem(), nullptr);
  EXPECT_EQ(bar.InfoTree()->currentItem()->text(0).toStdString(), "要闻");
}

// The information rights hide a section listed with 0 and, in a section that has an entry table,
// every entry it does not list with a non-zero value; rights not loaded hide no entry.
TEST_F(NewsTreeTest, TheInformationRightsHideSectionsAndEntries) {
  WriteTree(kInfoTreeFile, "[甲]\r\na=1;x\r\nb=2;x\r\nc=3;x\r\n[乙]\r\nd=4;x\r\n[丙]\r\ne=5;x\r\n");
  settings::CInfoUserRights& rights = settings::GetInfoUserRights();
  rights.sectionRights = {{"乙", 0}, {"丙", 1}};
  rights.entryRights = {{"甲", {{"a", 1}, {"b", 0}}}};
  struct Case {
    bool loaded;
    const char* shape;
  };
  for (const Case& c : {Case{true, "甲[a(4)] 丙[e(4)]"}, Case{false, "甲[a(4),b(4),c(4)] 丙[e(4)]"}}) {
    rights.rightsLoaded = c.loaded;
    CNewsTreeCtrl tree;
    tree.SetTreeMode(kModeInfo);
    CDlgToolBarInfoTree::LoadTreeFile(tree, kInfoTreeFile, nullptr);
    EXPECT_EQ(Shape(tree), c.shape) << "loaded " << c.loaded;
  }
  rights.Reset();
  EXPECT_EQ(rights.IsSectionAllowed("乙"), 1);
  EXPECT_EQ(rights.IsEntryAllowed("甲", "b"), 1);
}

// The function palette's trees (mode 1) run an item's command on a double click as their control
// id says; the left bar's trees send none.
using childframetest::CommandRecordingFrame;

TEST_F(NewsTreeTest, PaletteTreesRunTheCommandOfTheItem) {
  CommandRecordingFrame frame;
  frame.NoteActivated();
  std::vector<std::uint32_t> rebuilt;
  const PaletteBlockMenuHook previous = InstallPaletteBlockMenu(
      [&rebuilt](CNewsTreeCtrl&, std::uint32_t command, QTreeWidgetItem*) { rebuilt.push_back(command); });
  struct Case {
    std::int8_t mode;
    int control;
    std::uint32_t command;
    bool sent;
    bool rebuilds;
  };
  const Case cases[] = {
      {kModePalette, kPaletteFunctionsId, 29884, true, false},
      {kModePalette, kPaletteFunctionsId, kPaletteNoCommand, false, false},
      {kModePalette, kPaletteSectorsId, kPaletteNoCommand, true, false},
      {kModePalette, kPaletteSectorsId, kPaletteBlockCommand1, true, true},
      {kModePalette, kPaletteSectorsId, kPaletteBlockCommand2, true, true},
      {kModePalette, kPaletteFormulasId, 30006, true, false},
      {kModePalette, kPaletteFormulasId, kPaletteNoCommand, false, false},
      {kModePalette, kControlId, 29884, false, false},
      {kModeInfo, kPaletteFunctionsId, 29884, false, false},
      {kModeStockPick, kControlId, 29884, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "control " << c.control << " command " << c.command);
    frame.commands.clear();
    rebuilt.clear();
    CNewsTreeCtrl tree;
    tree.SetTreeMode(c.mode);
    controls::SetControlId(&tree, c.control);
    auto* item = new QTreeWidgetItem(&tree);
    item->setText(0, QStringLiteral("功能"));
    CNewsTreeCtrl::SetItemCommand(item, c.command);
    EXPECT_EQ(tree.RunItemCommand(item), c.sent);
    EXPECT_EQ(frame.commands, c.sent ? std::vector<std::uint32_t>{c.command} : std::vector<std::uint32_t>{});
    EXPECT_EQ(rebuilt, c.rebuilds ? std::vector<std::uint32_t>{c.command} : std::vector<std::uint32_t>{});
    // A palette tree's items keep their command ids: freeing nodes leaves them alone.
    tree.FreeNodeData(nullptr);
    EXPECT_EQ(CNewsTreeCtrl::ItemCommand(item), c.command);
  }
  InstallPaletteBlockMenu(previous);
}

TEST_F(NewsTreeTest, AReloadKeepsMyInfoAndReplacesTheRest) {
  WriteTree(kInfoTreeFile, "[甲]\r\na=1;x\r\n[乙]\r\nb=2;x\r\n");
  CDlgToolBarInfoTree bar;
  ASSERT_NE(bar.AddEntry(kFavouritesGroup, "收藏一", kKindFavourites, "/tmp/a.fav", true), nullptr);
  // The same label below the parent is not added twice.
  EXPECT_EQ(bar.AddEntry(kFavouritesGroup, "收藏一", kKindFavourites, "/tmp/b.fav", false), nullptr);
  WriteTree(kInfoTreeFile, "[丙]\r\nc=3;x\r\n");
  bar.ReloadTrees(SettingFile(kInfoTreeFile));
  EXPECT_EQ(Shape(*bar.InfoTree()), "我的资讯[我的收藏[收藏一(5)],我的检索] 丙[c(4)]");
  // Removing the entry takes it from the tree; another time finds nothing.
  EXPECT_TRUE(bar.RemoveEntry(kFavouritesGroup, "收藏一"));
  EXPECT_FALSE(bar.RemoveEntry(kFavouritesGroup, "收藏一"));
  EXPECT_EQ(Shape(*bar.InfoTree()), "我的资讯[我的收藏,我的检索] 丙[c(4)]");
  // The stock-pick tree is reloaded only when its file was received.
  WriteTree(kStockPickTreeFile, "[新]\r\nn=n;x\r\n");
  bar.ReloadTrees(SettingFile(kInfoTreeFile));
  EXPECT_EQ(Shape(*bar.StockPickTree()), "");
  bar.ReloadTrees(SettingFile(kStockPickTreeFile));
  EXPECT_EQ(Shape(*bar.StockPickTree()), "新[n(7)]");
}

TEST_F(NewsTreeTest, AWebEntrySendsTheCodeOnlyWhenThereIsOne) {
  EXPECT_EQ(ExpandTreeAddress("http://a/%s.html", "600000"), "http://a/600000.html");
  EXPECT_EQ(ExpandTreeAddress("http://a/%s.html", ""), "http://a/%s.html");
  EXPECT_EQ(ExpandTreeAddress("http://a/?q=%d%n", "600000"), "http://a/?q=%d%n") << "never a format";
  EXPECT_EQ(ExpandTreeAddress("http://a/b", "600000"), "http://a/b");
}

TEST_F(NewsTreeTest, TheStockPickRequestHasItsLength) {
  for (const std::string text : {"", "a", "1234567", "12345678", "123456789012345", "技术突破"}) {
    SCOPED_TRACE(text);
    const std::vector<std::byte> request = BuildStockPickRequest(text, 5, 77);
    const std::size_t length = platform::Utf8ToGbk(text).size();
    EXPECT_EQ(request.size(), 20 + 8 * ((length + 9 + 7) / 8));
    platform::ByteReader reader(request);
    std::uint16_t type = 0, units = 0;
    std::int8_t tag = 0;
    std::int32_t extra = 0;
    std::uint32_t textLength = 0;
    std::string sent;
    ASSERT_TRUE(reader.ReadU16LE(type) && reader.ReadI8(tag) && reader.Seek(16) && reader.ReadU16LE(units) &&
                reader.Seek(20) && reader.ReadI32LE(extra) && reader.ReadU32LE(textLength) &&
                reader.ReadBytes(textLength, sent));
    EXPECT_EQ(type, kStockPickType);
    EXPECT_EQ(tag, 5);
    EXPECT_EQ(request.size(), 20 + 8u * units);
    EXPECT_EQ(extra, 77);
    EXPECT_EQ(platform::GbkToUtf8(sent), text);
  }
}

std::vector<std::byte> PickAnswer(const std::string& lines) {
  platform::ByteWriter writer;
  writer.WriteU16LE(kStockPickType);
  writer.WriteZeros(278);
  writer.WriteBytes(platform::Utf8ToGbk(lines));
  return writer.TakeBytes();
}

TEST_F(NewsTreeTest, APickAnswerBecomesASelfSector) {
  WriteTree(kStockPickTypeFile, "[交易所代码]\r\nSH=1101\r\nSZ=1201\r\n[类型代号]\r\n1=突破\r\n");
  InfoTreeNode node("突破", kKindStockPick, "选股", "");
  node.key = "今日突破";
  const std::string name = ExportStockListAsBlock(
      node, PickAnswer("1,SH,600000\r\n9,SH\r\n2,SH,600003,放量\r\n1,SZ,000004,量\r\n1,SH,699999\r\n3,XX,000004\r\n"
                       "3,SH,600004\r\n"),
      SettingFile(kStockPickTypeFile));
  EXPECT_EQ(name, "今日突破");
  // A line of two fields and a code the tables do not know are left out; a type without a name
  // gives its remark alone, and without a remark no tag.
  EXPECT_EQ(platform::GbkToUtf8(testsupport::ReadFile(settings::GetBlockFilePath("今日突破"))),
            "SELF\r\n1101.600000=样例甲 [突破]\r\n1101.600003=样例丁 [放量]\r\n1201.000004=样例戊 [突破-量]\r\n"
            "1101.600004=样例己\r\n");
}

TEST_F(NewsTreeTest, ASectorNameFromTheServerStaysInTheSectorFolder) {
  WriteTree(kStockPickTypeFile, "[交易所代码]\r\nSH=1101\r\n");
  for (const char* key : {"../escape", "a/b", "", ".."}) {
    SCOPED_TRACE(key);
    InfoTreeNode node("x", kKindStockPick, "选股", "");
    node.key = key;
    EXPECT_EQ(ExportStockListAsBlock(node, PickAnswer("1,SH,600000\r\n"), SettingFile(kStockPickTypeFile)), "");
  }
  EXPECT_FALSE(testsupport::FileExists(foundation::GetPathByKind(foundation::path_kind::kBlock) + "../escape.blk"));
  InfoTreeNode node("x", kKindStockPick, "选股", "");
  node.key = "空";
  EXPECT_EQ(ExportStockListAsBlock(node, PickAnswer(""), SettingFile(kStockPickTypeFile)), "") << "no line";
}

TEST_F(NewsTreeTest, DamagedPickAnswersAreReadWithinBounds) {
  WriteTree(kStockPickTypeFile, "[交易所代码]\r\nSH=1101\r\n");
  InfoTreeNode node("x", kKindStockPick, "选股", "");
  node.key = "截断";
  const std::vector<std::byte> whole = PickAnswer("1,SH,600000\r\n2,SH,600003,放量\r\n");
  for (std::size_t cut = 0; cut <= whole.size(); ++cut) {
    ExportStockListAsBlock(node, std::span<const std::byte>(whole).first(cut), SettingFile(kStockPickTypeFile));
  }
  std::mt19937 random(7);
  for (int round = 0; round < 200; ++round) {
    std::vector<std::byte> junk(static_cast<std::size_t>(random() % 600));
    for (std::byte& b : junk) b = static_cast<std::byte>(random());
    ExportStockListAsBlock(node, junk, SettingFile(kStockPickTypeFile));
  }
}

TEST_F(NewsTreeTest, DeepAndWideTreeFilesAreReadWhole) {
  std::string deep = "[";
  for (int level = 0; level < 1000; ++level) deep += (level == 0 ? "" : "-") + std::string("L") + std::to_string(level);
  deep += "]\r\n末=a;b\r\n";
  WriteTree(kInfoTreeFile, deep);
  {
    CDlgToolBarInfoTree bar;
    QTreeWidgetItem* last = bar.InfoTree()->FindNodeByText("末");
    ASSERT_NE(last, nullptr);
    int depth = 0;
    for (QTreeWidgetItem* up = last->parent(); up != nullptr; up = up->parent()) ++depth;
    EXPECT_EQ(depth, 1000);
    bar.InfoTree()->ExpandSubtree(nullptr, true);
  }
  std::string wide = "[宽]\r\n";
  for (int key = 0; key < 100000; ++key) wide += "k" + std::to_string(key) + "=t;x\r\n";
  WriteTree(kInfoTreeFile, wide);
  const std::vector<TreeFileSection> sections = ReadTreeFile(SettingFile(kInfoTreeFile), false);
  ASSERT_EQ(sections.size(), 1u);
  EXPECT_EQ(sections[0].entries.size(), 100000u);
}

TEST_F(NewsTreeTest, PickAnswersReachOnlyTheirNode) {
  WriteTree(kStockPickTreeFile, "[选股]\r\n突破=突破;选股\r\n");
  CDlgToolBarInfoTree bar;
  CNewsTreeCtrl& tree = *bar.StockPickTree();
  const InfoTreeNode* node = CNewsTreeCtrl::NodeOf(tree.FindNodeByText("突破"));
  ASSERT_NE(node, nullptr);
  EXPECT_TRUE(tree.ContainsNodeData(node));
  InfoTreeNode stranger("x", kKindStockPick, "", "");
  EXPECT_FALSE(tree.ContainsNodeData(&stranger));
  EXPECT_FALSE(tree.ContainsNodeData(nullptr));
  // An answer keyed by a token of no node, or of a freed one, is dropped.
  std::vector<std::byte> answer = PickAnswer("1,SH,600000\r\n");
  platform::ByteWriter key(std::span<std::byte>(answer).subspan(4, 4));
  const std::uint32_t token = tree.NodeToken(node);
  key.WriteU32LE(token + 1000);
  CommEvent event;
  event.state = comm_event::kAnswerComplete;
  event.answer = answer.data();
  event.totalLength = static_cast<std::int32_t>(answer.size());
  event.receivedLength = event.totalLength;
  EXPECT_EQ(tree.OnCommData(0, &event), 0);
  tree.FreeNodeData(nullptr);
  EXPECT_EQ(platform::ResolveLiveToken<InfoTreeNode>(token), nullptr);
}

}  // namespace
}  // namespace info
