// The sector writer and the operations built on it: create, add, remove, rename, delete, combine,
// the favourites toggle and the sectors that hold a stock.

#include <algorithm>
#include <filesystem>

#include "SectorFixture.h"
#include "platform/Profile.h"
#include "settings/CMainHost.h"
#include "tests/platform/RecordingWindow.h"

namespace sectortest {
namespace {

using settings::BlockArithmetic;
using settings::BlockOperation;

class BlockOperationsTest : public SectorTest {
 protected:
  int Add(const std::string& name, std::vector<StockCode> codes, BlockOperation operation = BlockOperation::kAddList) {
    std::vector<const CStockRecord*> records;
    for (const StockCode& code : codes) records.push_back(Stock(code));
    return m_config.UpdateBlock(name, operation, records);
  }
  std::vector<std::string> Members(const std::string& name) {
    std::vector<CStockRecord*> records;
    m_config.ReadBlockMembers(&records, name, 0);
    return Texts(records);
  }
  static std::vector<std::string> Keys(const std::string& file, const std::string& section) {
    platform::ClearProfileCache();
    return platform::ReadProfileKeyNames(BlockPath(file), section);
  }
};

TEST_F(BlockOperationsTest, AppendingWritesTheTagOnceAndNoDuplicates) {
  WriteBlock("A.blk", Codes({}));
  EXPECT_EQ(Add("A", {kPufa}, BlockOperation::kAdd), 1);
  EXPECT_EQ(ReadBlock("A.blk").size(), 12u);
  EXPECT_EQ(Add("A", {kPufa, kMaotai, kMaotai}), 3) << "the size of the list, not the number written";
  EXPECT_EQ(ReadBlock("A.blk"), Codes({kPufa, kMaotai}));

  EXPECT_EQ(Add("新", {kZhaoshang}), 1);
  EXPECT_EQ(ReadBlock("新.blk"), Codes({kZhaoshang}));
  EXPECT_EQ(m_config.UpdateBlock("空", BlockOperation::kClear), 1);
  EXPECT_EQ(ReadBlock("空.blk"), "");
  EXPECT_TRUE(testsupport::FileExists(BlockPath("空.blk")));
  EXPECT_EQ(Add("空", {}), 0);
  EXPECT_EQ(ReadBlock("空.blk"), Codes({})) << "an empty file gets its tag";
  EXPECT_EQ(m_config.UpdateBlock("A", BlockOperation::kClear), 1);
  EXPECT_EQ(ReadBlock("A.blk"), "");
}

TEST_F(BlockOperationsTest, AppendingKeepsWhatIsThereAndRefusesOtherForms) {
  WriteBlock("未知.blk", Codes({kUnknown, StockCode(0, "888888")}));
  EXPECT_EQ(Add("未知", {kPufa, StockCode(0x1101, "888888")}), 2);
  EXPECT_EQ(ReadBlock("未知.blk"), Codes({kUnknown, StockCode(0, "888888"), kPufa}))
      << "codes the store does not know stay; a member of any market counts as held";

  const struct {
    const char* what;
    std::string bytes;
  } others[] = {{"1974", Entries({kPufa})}, {"SELF", "SELF\r\n1101.600000=a\r\n"}, {"legacy", Legacy({"600000"})},
                {"three bytes of another tag", "abc"}};
  for (const auto& other : others) {
    WriteBlock("别.blk", other.bytes);
    EXPECT_EQ(Add("别", {kMaotai}), 0) << other.what;
    EXPECT_EQ(ReadBlock("别.blk"), other.bytes) << other.what;
  }
}

// Fault pinned: codes appended after a rest short of a whole code were shifted out of place.
TEST_F(BlockOperationsTest, AppendingAfterARestKeepsTheCodesInPlace) {
  WriteBlock("余.blk", Codes({kPufa}, "xyz"));
  EXPECT_EQ(Add("余", {kMaotai}), 1);
  EXPECT_EQ(ReadBlock("余.blk"), Codes({kPufa, kMaotai}));
  WriteBlock("短.blk", "\x78\x03");
  EXPECT_EQ(Add("短", {kMaotai}), 1);
  EXPECT_EQ(ReadBlock("短.blk"), Codes({kMaotai}));
}

class SelectionPage : public settings::HostPageObject {
 public:
  const CStockRecord* CurrentRecord() const override { return nullptr; }
  int CollectStocks(int kind, std::vector<CStockRecord*>& out) override {
    askedKind = kind;
    out.insert(out.end(), selection.begin(), selection.end());
    return static_cast<int>(out.size());
  }
  std::vector<CStockRecord*> selection;
  int askedKind = -1;
};

class NotifyingHost : public settings::CMainHost {
 public:
  platform::WindowHandle NotifyWindow() const override { return window; }
  settings::HostPageObject* CurrentObject() override { return page; }
  platform::WindowHandle window = 0;
  settings::HostPageObject* page = nullptr;
};

// Fault pinned: adding a stock to a sector whose file did not exist reported success and wrote
// nothing.
TEST_F(BlockOperationsTest, AddingOneStockOrThePageSelection) {
  EXPECT_EQ(Add("一", {kPufa}, BlockOperation::kAdd), 1);
  EXPECT_EQ(ReadBlock("一.blk"), Codes({kPufa}));
  EXPECT_EQ(m_config.UpdateBlock("页", BlockOperation::kAdd), 0) << "no host";
  EXPECT_FALSE(testsupport::FileExists(BlockPath("页.blk")));

  NotifyingHost host;
  SelectionPage page;
  page.selection = {Stock(kPingan), Stock(kMaotai)};
  host.page = &page;
  EXPECT_EQ(m_config.UpdateBlock("页", BlockOperation::kAdd), 2);
  EXPECT_EQ(page.askedKind, 5);
  EXPECT_EQ(ReadBlock("页.blk"), Codes({kPingan, kMaotai}));
}

TEST_F(BlockOperationsTest, EveryChangeIsAnnouncedFirst) {
  testwindows::RecordingWindow window;
  NotifyingHost host;
  host.window = window.Handle();
  Add("甲", {kPufa});
  m_config.UpdateBlock("甲", BlockOperation::kDelete);
  const std::string expected =
      "msg " + std::to_string(settings::CompileDataMessage()) + " 45 0";
  EXPECT_EQ(window.log, (std::vector<std::string>{expected, expected}));
  window.Clear();
  m_config.UpdateBlock("../x", BlockOperation::kDelete);
  EXPECT_TRUE(window.log.empty()) << "a refused name changes nothing";
}

TEST_F(BlockOperationsTest, CategoriesAndDeletion) {
  WriteDefinitions("UsrDefblock.def", "[自定义板块]\n自选板块=-\n[其他]\n乙=\n");
  WriteDefinitions("block.def", "[行业]\n乙=\n");
  EXPECT_EQ(m_config.UpdateBlock("乙", BlockOperation::kClear, {}, "自定义板块"), 1);
  EXPECT_EQ(Keys("UsrDefblock.def", "自定义板块"), (std::vector<std::string>{"自选板块", "乙"}));
  EXPECT_EQ(m_config.UpdateBlock("乙", BlockOperation::kFileUnderCategory, {}, "地区", true), 0);
  EXPECT_EQ(Keys("block.def", "地区"), (std::vector<std::string>{"乙"}));
  EXPECT_EQ(m_config.UpdateBlock("乙", BlockOperation::kRemoveFromCategory, {}, "行业", true), 0);
  EXPECT_TRUE(Keys("block.def", "行业").empty());
  EXPECT_TRUE(testsupport::FileExists(BlockPath("乙.blk"))) << "categories never touch the member file";

  EXPECT_EQ(m_config.UpdateBlock("乙", BlockOperation::kDelete, {}, {}, true), 1);
  EXPECT_FALSE(testsupport::FileExists(BlockPath("乙.blk")));
  EXPECT_EQ(Keys("UsrDefblock.def", "自定义板块"), (std::vector<std::string>{"自选板块"}));
  EXPECT_TRUE(Keys("UsrDefblock.def", "其他").empty());
  EXPECT_EQ(Keys("block.def", "地区"), (std::vector<std::string>{"乙"})) << "deletion cleans the user file only";

  // The favourites can be deleted; the next load writes their key back, and they read as empty.
  Add("自选板块", {kPufa});
  EXPECT_EQ(m_config.UpdateBlock("自选板块", BlockOperation::kDelete), 1);
  EXPECT_TRUE(Keys("UsrDefblock.def", "自定义板块").empty());
  m_config.LoadUserBlockDefs(0);
  EXPECT_EQ(Keys("UsrDefblock.def", "自定义板块"), (std::vector<std::string>{"自选板块"}));
  EXPECT_TRUE(Members("自选板块").empty());
}

TEST_F(BlockOperationsTest, NamesThatCouldEscapeOrBreakTheDefinitionsAreRefused) {
  WriteDefinitions("UsrDefblock.def", "[自定义板块]\n自选板块=-\n");
  const std::string definitions = ReadBlock("UsrDefblock.def");
  const std::string names[] = {"../逃", "a/b", "a\\b", "..", "x=y", "[x", ";x", "新\n行", "  ", std::string(201, 'n')};
  for (const std::string& name : names) {
    for (const BlockOperation operation : {BlockOperation::kAdd, BlockOperation::kAddList, BlockOperation::kClear,
                                           BlockOperation::kFileUnderCategory}) {
      std::vector<const CStockRecord*> records = {Stock(kPufa)};
      EXPECT_EQ(m_config.UpdateBlock(name, operation, records, "自定义板块"), 0) << name;
    }
    EXPECT_EQ(m_config.UpdateBlock(name, BlockOperation::kDelete), 0) << name;
  }
  EXPECT_EQ(Files(), (std::vector<std::string>{"UsrDefblock.def"}));
  EXPECT_FALSE(testsupport::FileExists(testsupport::ProgramFolder() + "逃.blk"));
  EXPECT_EQ(ReadBlock("UsrDefblock.def"), definitions);
  // A category that would break a section line is not written either.
  EXPECT_EQ(m_config.UpdateBlock("好", BlockOperation::kClear, {}, "分]类"), 1);
  EXPECT_EQ(ReadBlock("UsrDefblock.def"), definitions);
}

// Fault pinned: removing a member rewrote the file with only the members the store knew.
TEST_F(BlockOperationsTest, RemovingAndTogglingKeepUnknownCodes) {
  WriteBlock("自选板块.blk", Codes({kUnknown, kPufa, kMaotai}));
  m_config.ToggleFavourite(Stock(kPufa));
  EXPECT_EQ(ReadBlock("自选板块.blk"), Codes({kUnknown, kMaotai}));
  m_config.ToggleFavourite(Stock(kPufa));
  EXPECT_EQ(ReadBlock("自选板块.blk"), Codes({kUnknown, kMaotai, kPufa})) << "back at the end";
  m_config.ToggleFavourite(nullptr);
  EXPECT_EQ(ReadBlock("自选板块.blk"), Codes({kUnknown, kMaotai, kPufa}));

  const std::vector<const CStockRecord*> removed = {Stock(kMaotai), Stock(kPingan)};
  EXPECT_EQ(settings::RemoveBlockMembers(m_config, "自选板块", removed), 1);
  EXPECT_EQ(ReadBlock("自选板块.blk"), Codes({kUnknown, kPufa}));
  EXPECT_EQ(settings::RemoveBlockMembers(m_config, "没有", removed), 0);
  WriteBlock("旧.blk", Entries({kPufa}));
  EXPECT_EQ(settings::RemoveBlockMembers(m_config, "旧", removed), 0);
  EXPECT_EQ(ReadBlock("旧.blk"), Entries({kPufa}));
}

TEST_F(BlockOperationsTest, TogglingAFavouritesFileOfAReadOnlyForm) {
  WriteBlock("自选板块.blk", "SELF\r\n1101.600000=a\r\n1101.600519=b\r\n");
  m_config.ToggleFavourite(Stock(kPufa));
  EXPECT_EQ(ReadBlock("自选板块.blk"), Codes({kMaotai}));
}

TEST_F(BlockOperationsTest, Renaming) {
  WriteDefinitions("UsrDefblock.def", "[自定义板块]\n旧=\n[分类]\n旧=\n");
  const std::string user = testsupport::ProgramFolder() + "Block/UsrDefblock.def";
  Add("旧", {kPufa});
  Add("别的", {kMaotai});
  EXPECT_FALSE(settings::RenameBlock(m_config, "旧", "别的", user)) << "another sector's file is never written over";
  EXPECT_EQ(Members("别的"), (std::vector<std::string>{"600519"}));
  EXPECT_EQ(Members("旧"), (std::vector<std::string>{"600000"}));
  for (const char* bad : {"../新", "a/b", "", "x=y"}) EXPECT_FALSE(settings::RenameBlock(m_config, "旧", bad, user)) << bad;
  EXPECT_FALSE(settings::RenameBlock(m_config, "没有", "新", user));
  EXPECT_EQ(Keys("UsrDefblock.def", "分类"), (std::vector<std::string>{"旧"}));

  EXPECT_TRUE(settings::RenameBlock(m_config, " 旧 ", "新", user));
  EXPECT_FALSE(testsupport::FileExists(BlockPath("旧.blk")));
  EXPECT_EQ(Members("新"), (std::vector<std::string>{"600000"}));
  EXPECT_EQ(Keys("UsrDefblock.def", "自定义板块"), (std::vector<std::string>{"新"}));
  EXPECT_EQ(Keys("UsrDefblock.def", "分类"), (std::vector<std::string>{"新"}));
}

TEST_F(BlockOperationsTest, Arithmetic) {
  Add("一", {kPufa, kZhaoshang, kMaotai});
  WriteBlock("二.blk", Codes({kMaotai, kUnknown, kPingan, kPufa}));
  WriteBlock("三.blk", Codes({kUnknown, kPingan}));
  using List = std::vector<std::string>;
  const struct {
    const char* first;
    const char* second;
    BlockArithmetic operation;
    List result;
  } cases[] = {
      {"一", "二", BlockArithmetic::kUnion, {"600000", "600036", "600519", "000001"}},
      {"一", "二", BlockArithmetic::kDifference, {"600036"}},
      {"一", "二", BlockArithmetic::kIntersection, {"600519", "600000"}},
      {"二", "三", BlockArithmetic::kIntersection, {"000001"}},
      {"一", "一", BlockArithmetic::kUnion, {"600000", "600036", "600519"}},
      {"一", "一", BlockArithmetic::kIntersection, {"600000", "600036", "600519"}},
      {"一", "一", BlockArithmetic::kDifference, {}},
      {"一", "没有", BlockArithmetic::kUnion, {"600000", "600036", "600519"}},
      {"没有", "一", BlockArithmetic::kIntersection, {}},
  };
  for (const auto& c : cases) {
    std::vector<CStockRecord*> out = {nullptr};
    EXPECT_EQ(settings::CombineBlocks(m_config, c.first, c.second, c.operation, out), static_cast<int>(c.result.size()));
    EXPECT_EQ(Texts(out), c.result) << c.first << " " << c.second << " " << static_cast<int>(c.operation);
  }
}

TEST_F(BlockOperationsTest, SectorsHoldingAStock) {
  WriteDefinitions("block.def", "[行业]\n银行=\n酒=\n");
  WriteDefinitions("UsrDefblock.def", "[行业]\n我的=\n");
  Add("银行", {kPufa, kZhaoshang});
  Add("酒", {kMaotai});
  Add("我的", {kPufa});
  Add("自选板块", {kPufa});
  Add("条件选股", {kPufa});
  std::vector<std::string> out = {"kept"};
  EXPECT_EQ(m_config.FindBlocksWithStock(Stock(kPufa), out), 4);
  std::sort(out.begin() + 1, out.end());
  EXPECT_EQ(out, (std::vector<std::string>{"kept", "我的", "自选板块", "银行"}));
  out.clear();
  EXPECT_EQ(m_config.FindBlocksWithStock(Stock(kPufa), out, "行业"), 2);
  EXPECT_EQ(out, (std::vector<std::string>{"银行", "我的"}));
  EXPECT_EQ(m_config.FindBlocksWithStock(nullptr, out), 2);
}

// The operations of the sector editor leave exactly the files, keys and members expected.
TEST_F(BlockOperationsTest, AWholeSessionOfSectorWork) {
  m_config.LoadUserBlockDefs(0);
  const std::string user = testsupport::ProgramFolder() + "Block/UsrDefblock.def";
  EXPECT_EQ(m_config.UpdateBlock("甲", BlockOperation::kClear, {}, "自定义板块"), 1);
  EXPECT_EQ(Add("甲", {kPufa, kZhaoshang, kMaotai}), 3);
  const std::vector<const CStockRecord*> removed = {Stock(kZhaoshang)};
  EXPECT_EQ(settings::RemoveBlockMembers(m_config, "甲", removed), 1);
  EXPECT_TRUE(settings::RenameBlock(m_config, "甲", "乙", user));
  EXPECT_EQ(m_config.UpdateBlock("丙", BlockOperation::kClear, {}, "自定义板块"), 1);
  EXPECT_EQ(Add("丙", {kPingan, kPufa}), 2);
  std::vector<CStockRecord*> result;
  for (const auto& [operation, target] : {std::pair{BlockArithmetic::kUnion, "并"}, std::pair{BlockArithmetic::kDifference, "差"},
                                          std::pair{BlockArithmetic::kIntersection, "交"}}) {
    settings::CombineBlocks(m_config, "乙", "丙", operation, result);
    EXPECT_EQ(m_config.UpdateBlock(target, BlockOperation::kClear, {}, "自定义板块"), 1);
    EXPECT_EQ(m_config.UpdateBlock(target, BlockOperation::kAddList,
                                   std::vector<const CStockRecord*>(result.begin(), result.end())),
              static_cast<int>(result.size()));
  }
  EXPECT_EQ(m_config.UpdateBlock("丙", BlockOperation::kDelete), 1);

  std::vector<std::string> expectedFiles = {"UsrDefblock.def", "乙.blk", "交.blk", "差.blk", "并.blk"};
  std::sort(expectedFiles.begin(), expectedFiles.end());
  EXPECT_EQ(Files(), expectedFiles);
  EXPECT_EQ(Keys("UsrDefblock.def", "自定义板块"), (std::vector<std::string>{"自选板块", "乙", "并", "差", "交"}));
  EXPECT_EQ(Members("乙"), (std::vector<std::string>{"600000", "600519"}));
  EXPECT_EQ(Members("并"), (std::vector<std::string>{"600000", "600519", "000001"}));
  EXPECT_EQ(Members("差"), (std::vector<std::string>{"600519"}));
  EXPECT_EQ(Members("交"), (std::vector<std::string>{"600000"}));
}

}  // namespace
}  // namespace sectortest
