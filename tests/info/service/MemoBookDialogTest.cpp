// The memo book as the user works it: saving, new memos, deleting, switching the instrument and
// closing, with what reaches the files after each step.

#include <gtest/gtest.h>

#include <QtCore/QDate>
#include <QtCore/QPointer>
#include <QtWidgets/QApplication>
#include <array>
#include <filesystem>

#include "foundation/StockCode.h"
#include "frame/RegisteredMessages.h"
#include "info/service/MemoBook.h"
#include "info/service/MemoInfoDataBrowseDlg.h"
#include "marketdata/StartupFiles.h"
#include "platform/MessageBox.h"
#include "platform/Messages.h"
#include "tests/support/TestFolder.h"

namespace info {
namespace {

namespace mb = memo_book;

class MemoBookDialog : public ::testing::Test {
 protected:
  void TearDown() override {
    if (MemoBook() != nullptr) RemoveMemoBook();
    QApplication::processEvents();
  }
  CMemoInfoDataBrowseDlg& Open(const char* code) {
    const foundation::StockCode stock(0x1101, code);
    CMemoInfoDataBrowseDlg* book = OpenMemoBook(nullptr, &stock, false, false);
    EXPECT_NE(book, nullptr);
    return *book;
  }
  static std::vector<MemoRecord> Index(const char* code) {
    std::vector<MemoRecord> records;
    ReadMemoRecords(code, records);
    return records;
  }
  static void Close(CMemoInfoDataBrowseDlg& book) {
    QPointer<CMemoInfoDataBrowseDlg> open = &book;
    book.CloseBook();
    QApplication::processEvents();
    EXPECT_EQ(MemoBook(), nullptr) << "the book's slot is empty once it has gone";
  }
};

TEST_F(MemoBookDialog, AnEmptyContentSavesThePlaceholderText) {
  CMemoInfoDataBrowseDlg& book = Open("600000");
  EXPECT_EQ(book.windowTitle().toStdString(), "备忘录 [ 600000 ] ");
  EXPECT_EQ(book.List().GetItemCount(), 0);
  book.TitleEditor()->SetText("note");
  book.SaveCurrent(false);
  ASSERT_EQ(book.List().GetItemCount(), 1);
  const MemoRecord* record = book.ShownRecord();
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(ReadMemoContent("600000", *record), kMemoEmptyText);
  EXPECT_EQ(book.List().GetItemText(0, 0), "note");
  const QDate today = QDate::currentDate();
  EXPECT_EQ(MemoDate(*record), static_cast<std::uint32_t>(today.year() * 10000 + today.month() * 100 + today.day()));
  Close(book);
  const std::vector<MemoRecord> saved = Index("600000");
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(MemoTitle(saved[0]), "note");
}

TEST_F(MemoBookDialog, ALongFirstLineGivesA64ByteTitle) {
  CMemoInfoDataBrowseDlg& book = Open("600000");
  book.ContentEditor()->SetText(std::string(80, 'x') + "\nsecond line");
  book.SaveCurrent(false);
  EXPECT_EQ(book.TitleEditor()->Text(), std::string(64, 'x'));
  ASSERT_NE(book.ShownRecord(), nullptr);
  EXPECT_EQ(MemoTitle(*book.ShownRecord()), std::string(64, 'x'));
  EXPECT_EQ(ReadMemoContent("600000", *book.ShownRecord()), std::string(80, 'x') + "\nsecond line");
  Close(book);
}

TEST_F(MemoBookDialog, ANewMemoNeverSavedIsNotWritten) {
  CMemoInfoDataBrowseDlg& book = Open("600000");
  book.ContentEditor()->SetText("kept");
  book.SaveCurrent(false);
  book.OnNew();
  ASSERT_EQ(book.List().GetItemCount(), 2);
  ASSERT_NE(book.ShownRecord(), nullptr);
  EXPECT_EQ(MemoState(*book.ShownRecord()), kMemoNew);
  book.SaveIndex();
  EXPECT_EQ(Index("600000").size(), 1u) << "the new memo stays out of the index";
  RemoveMemoBook();
}

TEST_F(MemoBookDialog, MovingToAnotherMemoSavesTheChangedOne) {
  CMemoInfoDataBrowseDlg& book = Open("600000");
  book.ContentEditor()->SetText("first");
  book.SaveCurrent(false);
  book.AddMemo("", "second text\nmore");
  ASSERT_EQ(book.List().GetItemCount(), 2);
  EXPECT_EQ(book.TitleEditor()->Text(), "second text");
  EXPECT_EQ(book.ContentEditor()->Text(), "second text\nmore");
  EXPECT_EQ(book.List().GetItemText(1, 0), "second text");
  EXPECT_EQ(MemoState(*book.ShownRecord()), kMemoNew);
  // Back to the first memo: the new one is saved on the way.
  book.List().SetSelectionMark(0);
  book.List().setCurrentItem(book.List().topLevelItem(0));
  EXPECT_EQ(book.ContentEditor()->Text(), "first");
  book.ContentEditor()->SetText("first, changed");
  ASSERT_EQ(MemoState(*book.ShownRecord()), kMemoChanged);
  book.List().setCurrentItem(book.List().topLevelItem(1));
  EXPECT_EQ(book.ContentEditor()->Text(), "second text\nmore");
  Close(book);
  const std::vector<MemoRecord> saved = Index("600000");
  ASSERT_EQ(saved.size(), 2u);
  EXPECT_EQ(ReadMemoContent("600000", saved[0]), "first, changed");
  EXPECT_EQ(ReadMemoContent("600000", saved[1]), "second text\nmore");
  EXPECT_NE(MemoStamp(saved[0]), MemoStamp(saved[1]));
}

TEST_F(MemoBookDialog, RemovingTheLastMemoAndClosingDeletesTheFolder) {
  {
    CMemoInfoDataBrowseDlg& book = Open("600000");
    book.ContentEditor()->SetText("only");
    book.SaveCurrent(false);
    Close(book);
  }
  ASSERT_TRUE(std::filesystem::exists(MemoFolderPath("600000")));
  CMemoInfoDataBrowseDlg& book = Open("600000");
  ASSERT_EQ(book.List().GetItemCount(), 1);
  EXPECT_EQ(book.ContentEditor()->Text(), "only");
  {
    platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::No);
    book.OnDelete();
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{kMemoDeleteQuestion});
    EXPECT_EQ(book.List().GetItemCount(), 1) << "No keeps the memo";
  }
  platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::Yes);
  book.OnDelete();
  EXPECT_EQ(book.List().GetItemCount(), 0);
  EXPECT_EQ(book.ShownRecord(), nullptr);
  EXPECT_TRUE(std::filesystem::exists(MemoFolderPath("600000"))) << "nothing goes before the index is written";
  Close(book);
  EXPECT_FALSE(std::filesystem::exists(MemoFolderPath("600000")));
}

TEST_F(MemoBookDialog, SwitchingTheInstrumentSavesTheChangedMemoAndTheOldIndexFirst) {
  CMemoInfoDataBrowseDlg& book = Open("600000");
  book.ContentEditor()->SetText("before");
  book.SaveCurrent(false);
  book.ContentEditor()->SetText("after");
  ASSERT_EQ(MemoState(*book.ShownRecord()), kMemoChanged);
  book.ChooseInstrument(foundation::StockCode(0x1101, "600001"));
  EXPECT_EQ(book.Stock().GetCodeText(), "600001");
  EXPECT_EQ(book.List().GetItemCount(), 0);
  const std::vector<MemoRecord> saved = Index("600000");
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(ReadMemoContent("600000", saved[0]), "after");
  // The combo box lists the instruments that have memos.
  EXPECT_EQ(book.Codes().findText(QStringLiteral("600000"), Qt::MatchStartsWith), 0);
  // Back again: the memo shows.
  book.ChooseInstrument(foundation::StockCode(0x1101, "600000"));
  ASSERT_EQ(book.List().GetItemCount(), 1);
  EXPECT_EQ(book.ContentEditor()->Text(), "after");
  Close(book);
}

// A memo saved with 保存 was only listed in the index when the book closed: a program that ended
// before lost it from the list (and the K-line page showed no mark until then).
TEST_F(MemoBookDialog, TheSaveButtonWritesTheIndexAtOnce) {
  CMemoInfoDataBrowseDlg& book = Open("600000");
  book.ContentEditor()->SetText("at once");
  book.DispatchMessage(platform::kMsgCommand, mb::kSave, 0);
  const std::vector<MemoRecord> saved = Index("600000");
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(ReadMemoContent("600000", saved[0]), "at once");
  Close(book);
}

TEST_F(MemoBookDialog, AnInstrumentHandedByADragSwitchesTheBook) {
  CMemoInfoDataBrowseDlg& book = Open("600000");
  book.ContentEditor()->SetText("dragged away");
  std::array<std::byte, 268> block{};
  const auto code = foundation::StockCode(0x1101, "600001").ToBytes();
  std::copy(code.begin(), code.end(), block.begin() + 260);
  const platform::MessageId drag = frame::CompileDragDataMessage();
  // The list's own row reports carry no instrument.
  EXPECT_EQ(book.DispatchMessage(drag, 515, reinterpret_cast<platform::LParam>(block.data())), 1);
  EXPECT_EQ(book.Stock().GetCodeText(), "600000");
  EXPECT_EQ(book.DispatchMessage(drag, 0, reinterpret_cast<platform::LParam>(block.data())), 1);
  EXPECT_EQ(book.Stock().GetCodeText(), "600001");
  const std::vector<MemoRecord> saved = Index("600000");
  ASSERT_EQ(saved.size(), 1u) << "what was typed is saved with the old instrument";
  EXPECT_EQ(ReadMemoContent("600000", saved[0]), "dragged away");
  Close(book);
}

TEST_F(MemoBookDialog, ButtonsFollowTheEditorsAndTheShownMemo) {
  CMemoInfoDataBrowseDlg& book = Open("600000");
  QWidget* save = book.GetDlgItem(mb::kSave);
  QWidget* remove = book.GetDlgItem(mb::kDelete);
  ASSERT_NE(save, nullptr);
  ASSERT_NE(remove, nullptr);
  EXPECT_FALSE(save->isEnabled());
  EXPECT_FALSE(remove->isEnabled());
  book.ContentEditor()->SetText("x");
  EXPECT_TRUE(save->isEnabled());
  book.SaveCurrent(false);
  EXPECT_TRUE(remove->isEnabled());
  // 更多记录 folds the list away and back.
  const int full = book.height();
  book.OnMore();
  EXPECT_TRUE(book.RecordListFlag());
  EXPECT_LT(book.height(), full);
  book.OnMore();
  EXPECT_EQ(book.height(), full);
  Close(book);
}

TEST_F(MemoBookDialog, ADamagedIndexLosesNothingTheUserSaved) {
  testsupport::WriteFile("Memo/600000/600000.idx", std::string(335 * 2 + 100, '\x7F'));
  platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::Ok);
  CMemoInfoDataBrowseDlg& book = Open("600000");
  EXPECT_EQ(book.List().GetItemCount(), 2);
  book.OnNew();
  book.ContentEditor()->SetText("mine");
  book.SaveCurrent(false);
  Close(book);
  const std::vector<MemoRecord> saved = Index("600000");
  ASSERT_EQ(saved.size(), 3u);
  EXPECT_EQ(ReadMemoContent("600000", saved[2]), "mine");
}

// A cut or emptied index once made the closing book delete the instrument's folder, texts and all:
// the book lists every text it finds, says so, keeps the damaged index beside, and loses nothing.
TEST_F(MemoBookDialog, ACutOrEmptiedIndexIsRebuiltFromTheTextsAndNoTextIsLost) {
  for (const std::size_t cut : {std::size_t{7}, std::size_t{0}, std::size_t{335 + 7}}) {
    SCOPED_TRACE(cut);
    std::filesystem::remove_all(MemoFolderPath("600000"));
    std::vector<MemoRecord> records(3);
    for (std::size_t i = 0; i < records.size(); ++i) {
      SetMemoStamp(records[i], 1700000000u + static_cast<std::uint32_t>(i));
      SetMemoTitle(records[i], "memo " + std::to_string(i));
      SetMemoDate(records[i], 20231114);
      ASSERT_TRUE(WriteMemoContent("600000", records[i], "text " + std::to_string(i) + "\nmore"));
    }
    ASSERT_TRUE(WriteMemoRecords("600000", records));
    const std::string whole = testsupport::ReadFile(MemoIndexPath("600000"));
    testsupport::WriteFile("Memo/600000/600000.idx", whole.substr(0, cut));
    platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::Ok);
    CMemoInfoDataBrowseDlg& book = Open("600000");
    QApplication::processEvents();
    EXPECT_EQ(book.List().GetItemCount(), 3);
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_NE(boxes.Texts()[0].find("备忘录索引“600000.idx”已损坏"), std::string::npos) << boxes.Texts()[0];
    Close(book);
    for (const MemoRecord& record : records) EXPECT_TRUE(std::filesystem::exists(MemoContentPath("600000", record)));
    EXPECT_EQ(testsupport::ReadFile(MemoIndexPath("600000") + ".damaged"), whole.substr(0, cut));
    const std::vector<MemoRecord> listed = Index("600000");
    ASSERT_EQ(listed.size(), 3u);
    for (std::size_t i = 0; i < listed.size(); ++i) {
      EXPECT_EQ(ReadMemoContent("600000", listed[i]), "text " + std::to_string(i) + "\nmore");
    }
    // A record that survived the cut keeps its title; a text without one takes its first line.
    EXPECT_EQ(MemoTitle(listed[0]), cut >= 335 ? "memo 0" : "text 0");
    EXPECT_EQ(MemoTitle(listed[2]), "text 2");
  }
}

}  // namespace
}  // namespace info
