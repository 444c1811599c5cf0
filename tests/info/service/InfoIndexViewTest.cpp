// The information-mine view (资讯索引): which title answers it takes (its own key and tag, the
// instrument or its index code in the other exchange's form), the dated rows newest first, the
// flags of a content request, favourites made from title rows, and deleting the rows of a
// favourites file down to none.

#include <gtest/gtest.h>


#include <string>
#include <vector>

#include "childframe/CZQChildFrame.h"
#include "childframe/InfoModuleOperate.h"
#include "childframe/RequestTag.h"
#include "controls/OrvListCtrlBase.h"
#include "foundation/InfoSites.h"
#include "info/service/ViewInfoIndex.h"
#include "foundation/OutsideRecords.h"
#include "platform/Archive.h"
#include "platform/AtomicFile.h"
#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"
#include "platform/FileBytes.h"
#include "platform/Gbk.h"
#include "platform/MessageBox.h"
#include "tests/marketdata/MarketDataFixture.h"
#include "tests/support/TestFolder.h"

namespace info {
namespace {

std::vector<std::byte> TitleAnswer(std::uint32_t key, std::int8_t tag, const foundation::StockCode& code,
                                   const std::vector<std::pair<std::uint32_t, std::string>>& titles) {
  platform::ByteWriter writer;
  writer.WriteU16LE(0x0502);
  writer.WriteI8(tag);
  writer.WriteU8(0);
  writer.WriteU32LE(key);
  writer.WriteBytes(std::span<const std::byte>(code.ToBytes()));
  writer.WriteZeros(16);
  writer.WriteGbkText("%s盘后资讯路径;本地资讯; ;infopath.ini", 128, platform::ByteWriter::TextField::kTerminated);
  writer.Seek(416);
  writer.WriteU32LE(static_cast<std::uint32_t>(titles.size() * 256));
  for (const auto& [date, title] : titles) {
    std::vector<std::byte> record(256, std::byte{0});
    platform::ByteWriter fields{std::span<std::byte>(record)};
    fields.Seek(3);
    fields.WriteU32LE(date);
    fields.WriteU32LE(90000);
    fields.WriteGbkText(title, 64, platform::ByteWriter::TextField::kTerminated);
    writer.WriteBytes(std::span<const std::byte>(record));
  }
  return writer.TakeBytes();
}

class InfoIndexViewTest : public MarketDataTest {
 protected:
  void SetUp() override {
    MarketDataTest::SetUp();
    ASSERT_EQ(Build(Shanghai({Instrument(0x1100, "000001", "上证指数"), Instrument(0x1101, "600000", "样例甲")})), 1);
    frame_ = std::make_unique<childframe::CZQChildFrame>();
    view_ = new CViewInfoIndex(frame_.get());
    view_->resize(400, 300);
    view_->OnInitialUpdate();
    previous_ = childframe::InstallInfoModuleOperate(
        [this](childframe::CZQChildFrame&, const childframe::InfoModuleOperation& record) -> platform::LResult {
          operations_.push_back(record.operation);
          if (record.pointerKind == childframe::kInfoPointerEmptied) {
            const auto* emptied = static_cast<const childframe::InfoEmptiedFile*>(record.pointer);
            emptied_.push_back(emptied->folder + "/" + emptied->name);
          }
          if (record.pointerKind == childframe::kInfoPointerFavourite) {
            const auto* bytes = static_cast<const std::byte*>(record.pointer);
            favourites_.emplace_back(bytes, bytes + 520);
          }
          return 0;
        });
    answerer_ = platform::SetMessageBoxAnswerer(
        [](const platform::MessageBoxRequest&) { return platform::MessageBoxReply(platform::MessageBoxAnswer::Yes); });
  }
  void TearDown() override {
    platform::SetMessageBoxAnswerer(answerer_);
    childframe::InstallInfoModuleOperate(previous_);
    frame_.reset();
    MarketDataTest::TearDown();
  }
  int Deliver(const std::vector<std::byte>& answer) {
    CommEvent event;
    event.state = comm_event::kAnswerComplete;
    event.answer = answer.data();
    event.totalLength = event.receivedLength = static_cast<std::int32_t>(answer.size());
    return view_->OnIndexAnswer(&event);
  }
  std::vector<std::string> Rows() const {
    std::vector<std::string> rows;
    for (int i = 0; i < view_->RowCount(); ++i) rows.push_back(view_->RowTextAt(i));
    return rows;
  }
  void Ask(const char* code, foundation::MarketType type) {
    settings::CodeRecord record;
    record.code = foundation::StockCode(type, code);
    view_->ChangeCode(record, false, false, 0, false);
    view_->RequestData();
  }

  std::unique_ptr<childframe::CZQChildFrame> frame_;
  CViewInfoIndex* view_ = nullptr;
  childframe::InfoModuleOperateHook previous_;
  platform::MessageBoxAnswerer answerer_;
  std::vector<std::int32_t> operations_;
  std::vector<std::string> emptied_;
  std::vector<std::vector<std::byte>> favourites_;
};

TEST_F(InfoIndexViewTest, TakesOnlyItsOwnAnswersAndTheIndexInTheOtherForm) {
  Ask("000001", 0x1100);
  const std::int8_t tag = childframe::AdvanceRequestTag(0);
  const std::vector<std::pair<std::uint32_t, std::string>> titles = {
      {20240327, "旧的地雷"}, {20240329, "新的地雷"}, {20240328, "中间地雷"}};
  EXPECT_EQ(Deliver(TitleAnswer(view_->Token() + 1, tag, foundation::StockCode(0x1100, "1A0001"), titles)), -1);
  EXPECT_TRUE(Rows().empty()) << "another view's answer";
  EXPECT_EQ(Deliver(TitleAnswer(view_->Token(), tag, foundation::StockCode(0x1101, "600000"), titles)), -1);
  EXPECT_TRUE(Rows().empty()) << "another instrument";
  EXPECT_EQ(Deliver(TitleAnswer(view_->Token(), tag, foundation::StockCode(0x1100, "1A0001"), titles)), -1);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"2024年03月29日09:00:00   新的地雷", "2024年03月28日09:00:00   中间地雷",
                                              "2024年03月27日09:00:00   旧的地雷"}));
  EXPECT_EQ(view_->CaptionText(), "历史信息地雷 [上证指数]");
  // Every prefix of an answer is read within bounds and changes nothing it cannot read.
  const std::vector<std::byte> whole = TitleAnswer(view_->Token(), tag, foundation::StockCode(0x1100, "000001"), titles);
  for (std::size_t cut = 0; cut + 1 < whole.size(); ++cut) {
    Deliver(std::vector<std::byte>(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut)));
  }
  EXPECT_EQ(Rows().size(), 3u);
}

TEST_F(InfoIndexViewTest, HistoryYAsksTheLocalStoreOnly) {
  EXPECT_EQ(view_->ContentRequestFlags(), 1u);
  for (const char history : {'Y', 'y'}) {
    view_->SetHistorySwitch(history);
    EXPECT_EQ(view_->ContentRequestFlags(), 9u) << history;
  }
  view_->SetHistorySwitch('N');
  EXPECT_EQ(view_->ContentRequestFlags(), 1u);
}

TEST_F(InfoIndexViewTest, ATitleRowBecomesAFavouriteWithBlanksForEmptyFields) {
  EXPECT_EQ(JoinInfoPathEntry("%s盘后资讯路径", "", "", "infopath.ini"), "%s盘后资讯路径; ; ;infopath.ini");
  EXPECT_EQ(JoinInfoPathEntry("", "", "", ""), " ; ; ; ");
  Ask("600000", 0x1101);
  Deliver(TitleAnswer(view_->Token(), childframe::AdvanceRequestTag(0), foundation::StockCode(0x1101, "600000"),
                      {{20240329, "地雷"}}));
  ASSERT_EQ(Rows().size(), 1u);
  view_->SelectRow(0, true);
  EXPECT_EQ(view_->AddSelectedToFavourites(), 1);
  EXPECT_EQ(operations_, (std::vector<std::int32_t>{30756, 30757, 30758}));
  ASSERT_EQ(favourites_.size(), 3u);
  platform::ByteReader reader(favourites_[0]);
  foundation::StockCode code;
  std::string path;
  reader.Seek(256);
  ASSERT_TRUE(foundation::ReadStockCode(reader, code));
  ASSERT_TRUE(reader.ReadGbkText(256, path));
  EXPECT_EQ(code.GetCodeText(), "600000");
  EXPECT_EQ(path, "%s盘后资讯路径; ; ;infopath.ini");
}

TEST_F(InfoIndexViewTest, DeletingEveryRowOfAFavouritesFileDeletesItAndSaysWhere) {
  struct Case {
    const char* folder;
    const char* group;
  };
  for (const Case& c : {Case{"InfoData/Favorites/", "我的收藏"}, Case{"InfoData/Search/", "我的检索"}}) {
    SCOPED_TRACE(c.folder);
    emptied_.clear();
    const std::string file = testsupport::ProgramFolder() + c.folder + "列表.fav";
    std::string records(2 * 520, '\0');
    records[3] = '\x01';
    ASSERT_TRUE(platform::WriteFileAtomically(file, records));
    view_->SetFavouriteRows(std::span<const std::byte>(reinterpret_cast<const std::byte*>(records.data()), records.size()), file);
    ASSERT_EQ(Rows().size(), 2u);
    view_->SelectRow(0, true);
    EXPECT_TRUE(view_->IsFavouriteRow(0));
    EXPECT_EQ(view_->DeleteSelectedRows(), 1);
    std::string left;
    ASSERT_EQ(platform::ReadWholeFile(file, left), platform::FileReadResult::kOk);
    EXPECT_EQ(left.size(), 520u) << "the other row is written back";
    EXPECT_TRUE(emptied_.empty());
    view_->SelectAllRows();
    EXPECT_EQ(view_->DeleteSelectedRows(), 1);
    EXPECT_FALSE(platform::IsRegularFile(file));
    EXPECT_EQ(emptied_, (std::vector<std::string>(3, std::string(c.group) + "/列表")));
  }
}

TEST_F(InfoIndexViewTest, RowsShowTheDateAndTimeThatAreThere) {
  struct Case {
    std::uint32_t date;
    std::uint32_t time;
    const char* text;
  };
  for (const Case& c : {Case{20240329, 93005, "2024年03月29日09:30:05   标题"}, Case{20240329, 0, "2024年03月29日   标题"},
                        Case{0, 150000, "15:00:00   标题"}, Case{0, 0, "标题"}}) {
    EXPECT_EQ(CViewInfoIndex::RowText(c.date, c.time, "标题"), c.text);
  }
}

// A double click on a row (the list's report 515 with the row's record) opens the information
// browser on the instrument's mines with that title selected; wParam 6 of the frame's operation
// message empties the list.
TEST_F(InfoIndexViewTest, ADoubleClickedRowOpensTheBrowserAndOperationSixEmptiesTheList) {
  Ask("600000", 0x1101);
  Deliver(TitleAnswer(view_->Token(), childframe::AdvanceRequestTag(0), foundation::StockCode(0x1101, "600000"),
                      {{20240329, "甲"}, {20240328, "乙"}}));
  ASSERT_EQ(Rows().size(), 2u);
  std::vector<InfoBrowserRequest> shown;
  const ShowInfoBrowserHook previous = InstallShowInfoBrowser([&shown](const InfoBrowserRequest& request) {
    shown.push_back(request);
  });
  const std::intptr_t record = view_->List()->GetItemData(1);
  ASSERT_NE(record, 0);
  EXPECT_EQ(view_->DispatchMessage(controls::kMsgListNotify, 21, record), -1) << "a selection opens nothing";
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(view_->DispatchMessage(controls::kMsgListNotify, controls::kMsgLButtonDblClk, record), -1);
  InstallShowInfoBrowser(previous);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].preselect, reinterpret_cast<const void*>(record));
  EXPECT_EQ(shown[0].address, "%s盘后资讯路径");
  EXPECT_EQ(shown[0].sourceFile, "infopath.ini");
  ASSERT_NE(shown[0].stock, nullptr);
  EXPECT_EQ(shown[0].stock->Code().GetCodeText(), "600000");
  ASSERT_NE(shown[0].dayGroups, nullptr);
  ASSERT_EQ(shown[0].dayGroups->size(), 2u);
  EXPECT_EQ(shown[0].dayGroups->front().date, 20240329u);
  EXPECT_EQ(view_->DispatchMessage(childframe::InfoModuleOperateMessage(), 5, 0), -1);
  EXPECT_EQ(Rows().size(), 2u);
  view_->DispatchMessage(childframe::InfoModuleOperateMessage(), info_index::kEmptyListOperation, 0);
  EXPECT_TRUE(Rows().empty());
}

TEST_F(InfoIndexViewTest, ThePageFileKeepsCaptionKindAndInstrument) {
  Ask("600000", 0x1101);
  platform::Archive stored;
  ASSERT_TRUE(view_->Serialize(stored));
  CViewInfoIndex copy(frame_.get());
  // Page files of a version read the code record's market list too.
  platform::Archive loading(std::vector<std::byte>(stored.Bytes().begin(), stored.Bytes().end()));
  loading.SetLoadVersion(1);
  ASSERT_TRUE(copy.Serialize(loading));
  EXPECT_EQ(copy.CaptionText(), "历史信息地雷 [样例甲]");
  EXPECT_EQ(copy.GetCodeRecord()->code.GetCodeText(), "600000");
  // A part cut short is refused.
  for (std::size_t cut = 0; cut < stored.Bytes().size(); ++cut) {
    platform::Archive shortPart(std::vector<std::byte>(stored.Bytes().begin(), stored.Bytes().begin() + static_cast<std::ptrdiff_t>(cut)));
    shortPart.SetLoadVersion(1);
    EXPECT_FALSE(copy.Serialize(shortPart)) << cut;
  }
}

}  // namespace
}  // namespace info
