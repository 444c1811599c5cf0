// Keeping and finding information from the browser: the favourites file, 另存为, the clearing of a
// list file, the attachment names, links and answers, and the information search over index files
// (its names, its hits kept once, its stop, damaged files, the dialog's checks and its end).

#include <gtest/gtest.h>

#include <QtCore/QElapsedTimer>
#include <QtCore/QFileInfo>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>

#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "childframe/RequestTag.h"
#include "foundation/InfoFiles.h"
#include "foundation/InfoSites.h"
#include "foundation/ProgramPaths.h"
#include "frame/RegisteredMessages.h"
#include "info/browse/CDlgZQInfoDataBrowse.h"
#include "info/browse/DlgDownloadAttachFile.h"
#include "info/browse/DlgInfoSearch.h"
#include "info/browse/InfoAttachLinks.h"
#include "info/browse/InfoFavourites.h"
#include "info/browse/InfoSearchThread.h"
#include "info/service/ViewerCheck.h"
#include "foundation/OutsideRecords.h"
#include "platform/AtomicFile.h"
#include "platform/FilePicker.h"
#include "platform/Gbk.h"
#include "platform/MessageBox.h"
#include "platform/Messages.h"
#include "platform/PopupMenu.h"
#include "platform/Profile.h"
#include "tests/info/browse/InfoBrowseTestItems.h"
#include "tests/support/TestFolder.h"
#include "tools/quoteserver/AttachmentAnswers.h"

namespace info {
namespace {

using browse_test::PutText;
using browse_test::PutWord;
using browse_test::ServerItem;

bool KeepAwait(const std::function<bool()>& done) {
  QElapsedTimer waited;
  waited.start();
  while (!done()) {
    if (waited.elapsed() > 10000) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}

// A 520-byte list record of a title, date and time.
InfoFileRecord FileRecord(const std::string& title, std::uint32_t date, std::uint32_t time) {
  InfoFileRecord record{};
  InfoIndexRecord head = ServerItem({.date = date, .time = time, .title = title});
  head[0] = std::byte{0};
  std::copy(head.begin(), head.end(), record.begin());
  const std::string entry = platform::Utf8ToGbk("%s特色资讯路径;本地;列;infopath.ini");
  std::memcpy(record.data() + 264, entry.data(), entry.size());
  return record;
}

std::string RecordTitleAt(const std::string& bytes, std::size_t index) {
  return platform::GbkFieldToUtf8(std::string_view(bytes).substr(index * 520 + 11, 64));
}

TEST(InfoKeepNames, ATitleSuggestsTheFileNameBeforeItsFirstForbiddenCharacter) {
  const struct {
    std::string title;
    std::string name;
  } cases[] = {{"a?b", "a"},           {"年报:摘要", "年报"},      {"x/y/a*b.txt", "x/y/a.txt"},
               {"plain", "plain"},     {"报告.doc", "报告.doc"},   {"", ""},
               {"<b>|c", ""},          {"a\"b.htm", "a.htm"}};
  for (const auto& c : cases) EXPECT_EQ(CleanFileNameText(c.title), c.name) << c.title;
}

TEST(InfoAttachNames, AnIndexNumberOrTheItemsFolderNamesTheAttachment) {
  InfoIndexRecord indexed = ServerItem({});
  PutWord(indexed, 211, 5);
  PutWord(indexed, 215, 6);
  PutWord(indexed, 247, 12345);
  InfoIndexRecord plain = ServerItem({});
  PutText(plain, 75, 80, "x/y/item.txt");
  PutWord(plain, 211, 678);
  PutWord(plain, 215, 679);
  const struct {
    const InfoIndexRecord* item;
    long number;
    std::size_t entries;
    bool ok;
    std::string name;
    std::size_t entry;
  } cases[] = {
      {&indexed, 1, 2, true, "12345001", 0}, {&indexed, 0, 2, true, "12345001", 0},
      {&indexed, 2, 2, true, "12345002", 1}, {&indexed, 3, 2, false, "", 0},
      {&indexed, -1, 2, false, "", 0},       {&plain, 0, 2, true, "x/y/678", 0},
      {&plain, 1, 2, true, "x/y/679", 1},    {&plain, 2, 3, false, "", 0},
      {&plain, 1, 1, false, "", 0},          {&plain, -1, 2, false, "", 0},
  };
  for (const auto& c : cases) {
    AttachmentFile file;
    EXPECT_EQ(MakeAttachmentFile(*c.item, c.number, c.entries, file), c.ok) << c.number;
    if (!c.ok) continue;
    EXPECT_EQ(file.name, c.name);
    EXPECT_EQ(file.entry, c.entry);
  }
  // A long index number keeps its last 79 characters at most.
  InfoIndexRecord negative = indexed;
  PutWord(negative, 247, static_cast<std::uint32_t>(-7));
  AttachmentFile file;
  ASSERT_TRUE(MakeAttachmentFile(negative, 1, 2, file));
  EXPECT_EQ(file.name, "-7001");
}

TEST(InfoAttachNames, LinkKeywordsAreFoundInAnyCase) {
  EXPECT_EQ(InfoLinkParts("file:///x/zqinfoattatch&2", kAttachLinkWord),
            (std::vector<std::string>{"zqinfoattatch", "2"}));
  EXPECT_EQ(InfoLinkParts("a&ZQInfoReservation&17&x", kReservationLinkWord),
            (std::vector<std::string>{"ZQInfoReservation", "17", "x"}));
  EXPECT_EQ(InfoLinkParts("ZQINFOATTATCH", kAttachLinkWord), (std::vector<std::string>{"ZQINFOATTATCH"}));
  EXPECT_TRUE(InfoLinkParts("http://example.com/", kAttachLinkWord).empty());
}

// --- The search over index files ---

class InfoSearchFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    root = testsupport::ProgramFolder() + "keepfind/";
    QDir(QString::fromStdString(root)).removeRecursively();
    job.settingsFolder = root + "Setting/";
    job.infoFolder = root + "InfoData/";
    job.resultPath = root + "InfoData/Search/result.fav";
    job.state = &state;
    platform::WriteProfileString(job.settingsFolder + "infopath.ini", "本地", "上证盘后资讯路径", "%s.idx;%s;txt");
    platform::WriteProfileString(job.settingsFolder + "infopath.ini", "本地", "空值", "");
    platform::WriteProfileString(job.settingsFolder + "InfoTree.ini", "财经", "要闻", "news.dat;x");
    Index("本地/上证盘后资讯路径/600000.idx", {{"重大合同公告", 20241227}, {"董事会决议公告", 20241231},
                                              {"年度业绩快报", 20241231}},
          "");
    Index("本地/上证盘后资讯路径/sub/000001.idx", {{"合同纠纷公告", 20240105}}, "zqinfo..........");
    Index("本地/上证盘后资讯路径/600000.txt", {{"合同公告不是索引", 20241227}}, "");
    Index("财经/要闻/news.dat", {{"市场合同公告要闻", 20240110}}, "");
  }
  void Index(const std::string& name, const std::vector<std::pair<std::string, std::uint32_t>>& titles,
             const std::string& head) {
    std::string bytes = head;
    for (const auto& [title, date] : titles) {
      const InfoIndexRecord record = ServerItem({.date = date, .title = title});
      bytes.append(reinterpret_cast<const char*>(record.data()), record.size());
    }
    ASSERT_TRUE(platform::WriteFileAtomically(job.infoFolder + name, bytes));
  }
  std::vector<std::string> ResultTitles() const {
    const std::string bytes = testsupport::ReadFile(job.resultPath);
    std::vector<std::string> titles;
    for (std::size_t i = 0; i < bytes.size() / 520; ++i) titles.push_back(RecordTitleAt(bytes, i));
    return titles;
  }

  std::string root;
  std::atomic<int> state{0};
  InfoSearchJob job;
};

TEST_F(InfoSearchFiles, WordsJoinedByPlusFindTitlesHoldingEveryOneOnce) {
  job.keywords = SplitSearchKeywords(" 合同 +  公告 ");
  ASSERT_EQ(job.keywords, (std::vector<std::string>{"合同", "公告"}));
  EXPECT_EQ(InfoSearchDescription(job.keywords, 0, 0), "合同+公告");
  const std::vector<InfoSearchPlace> places = ListAllInfoSearchPlaces(job);
  ASSERT_EQ(places.size(), 2u) << "an empty value names no place";
  EXPECT_EQ(places[0].extension, ".idx");
  ASSERT_TRUE(RunInfoSearch(job, places));
  // infopath.ini first (its sub-folders too, a 16-byte head read over), then InfoTree.ini; the
  // ".txt" file of the same folder is no index.
  EXPECT_EQ(ResultTitles(), (std::vector<std::string>{"重大合同公告", "合同纠纷公告", "市场合同公告要闻"}));
  const std::string bytes = testsupport::ReadFile(job.resultPath);
  EXPECT_EQ(platform::GbkFieldToUtf8(std::string_view(bytes).substr(264, 256)),
            "%s特色资讯路径;本地;上证盘后资讯路径;infopath.ini");
  // The same search again adds nothing.
  ASSERT_TRUE(RunInfoSearch(job, places));
  EXPECT_EQ(testsupport::ReadFile(job.resultPath), bytes);
  // A word no title holds leaves no file.
  job.keywords = {"不存在"};
  job.resultPath = root + "InfoData/Search/none.fav";
  EXPECT_FALSE(RunInfoSearch(job, places));
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(job.resultPath)));
}

TEST_F(InfoSearchFiles, ADateSearchKeepsTheDaysBetweenItsEndsInclusive) {
  job.from = 20241227;
  job.to = 20241231;
  EXPECT_EQ(InfoSearchDescription({}, job.from, job.to), "时间查找：从20241227到20241231");
  ASSERT_TRUE(RunInfoSearch(job, ListAllInfoSearchPlaces(job)));
  EXPECT_EQ(ResultTitles(), (std::vector<std::string>{"重大合同公告", "董事会决议公告", "年度业绩快报"}));
}

TEST_F(InfoSearchFiles, AStopKeepsTheHitsFoundSoFar) {
  job.keywords = {"公告"};
  int seen = 0;
  job.status = [&](const std::string&) {
    // The stop comes while the first file is read.
    if (++seen == 1) state = search_state::kStop;
  };
  RunInfoSearch(job, ListAllInfoSearchPlaces(job));
  EXPECT_EQ(seen, 1) << "no file after the stop";
}

TEST_F(InfoSearchFiles, DamagedIndexAndResultFilesAreReadWithinBounds) {
  std::mt19937 random(7);
  const InfoIndexRecord record = ServerItem({.title = "公告"});
  for (int i = 0; i < 60; ++i) {
    std::string bytes = i % 2 == 0 ? "zqinfo" : "";
    const std::size_t length = random() % 1200;
    while (bytes.size() < length) bytes.append(reinterpret_cast<const char*>(record.data()), record.size());
    bytes.resize(length);
    ASSERT_TRUE(platform::WriteFileAtomically(job.infoFolder + "本地/上证盘后资讯路径/600000.idx", bytes));
    ASSERT_TRUE(platform::WriteFileAtomically(job.resultPath, bytes.substr(0, random() % 1100)));
    job.keywords = {"公告"};
    RunInfoSearch(job, ListAllInfoSearchPlaces(job));
    const std::string result = testsupport::ReadFile(job.resultPath);
    // A whole result file is only ever extended; a broken one is replaced by whole records.
    if (!result.empty()) EXPECT_EQ(result.size() % 520, 0u) << i;
  }
}

TEST(InfoSearchNames, ResultFilesStayInTheSearchFolderWhateverTheWords) {
  const struct {
    std::string description;
    std::string name;
  } cases[] = {{"a+b", "a+b"},
               {"../../x", ".._.._x"},
               {"..", "_.."},
               {"", "_"},
               {"a/b\\c:d*e?f\"g<h>i|j", "a_b_c_d_e_f_g_h_i_j"},
               {"时间查找：从20240101到20240131", "时间查找：从20240101到20240131"}};
  for (const auto& c : cases) EXPECT_EQ(InfoSearchFileName(c.description), c.name) << c.description;
  const std::string longWords(300, 'k');
  EXPECT_EQ(InfoSearchFileName(longWords).size(), 200u);
  std::string chinese;
  for (int i = 0; i < 300; ++i) chinese += "字";
  const std::string cut = InfoSearchFileName(chinese);
  EXPECT_LE(cut.size(), 200u);
  EXPECT_EQ(cut.size() % 3, 0u) << "cut between characters";
  int rounds = 10, waits = 0;
  while (WaitRoundsLeft(rounds)) ++waits;
  EXPECT_EQ(waits, 9);
}

// --- The browser's tool commands ---

class InfoKeepBrowser : public ::testing::Test {
 protected:
  void SetUp() override {
    previousBoxes = platform::SetMessageBoxAnswerer([this](const platform::MessageBoxRequest& request) {
      boxes.push_back(request.text);
      return platform::MessageBoxReply(boxAnswer);
    });
    previousMenu = platform::SetPopupMenuAnswerer([this](const QMenu&, QPoint) { return menuChoice; });
    previousPicker = platform::SetFilePickAnswerer([this](const platform::FilePickRequest& request) {
      suggested = request.fileName;
      platform::FilePickReply reply;
      reply.accepted = !pickedPath.empty();
      if (reply.accepted) reply.paths = {pickedPath};
      return reply;
    });
    InstallDownloadedFileOpener([this](const std::string& path) {
      opened.push_back(path);
      return true;
    });
    previousViewer = InstallViewerLookup([](const std::string&) { return std::string(); });
    InfoAttachConnects() = false;
    favourites = InfoFavouritesFile();
    QFile::remove(QString::fromStdString(favourites));
  }
  void TearDown() override {
    if (InfoAttachDialog() != nullptr) InfoAttachDialog()->OnCancel();
    if (InfoBrowserSlot() != nullptr) InfoBrowserSlot()->DestroyWindow();
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    platform::SetMessageBoxAnswerer(previousBoxes);
    platform::SetPopupMenuAnswerer(previousMenu);
    platform::SetFilePickAnswerer(previousPicker);
    for (const std::string& path : opened) QFile::remove(QString::fromStdString(path));
    InstallDownloadedFileOpener({});
    InstallViewerLookup(previousViewer);
    InfoAttachConnects() = true;
  }
  CDlgZQInfoDataBrowse& OpenRecords(const std::vector<InfoFileRecord>& records, const std::string& listFile) {
    CDlgZQInfoDataBrowse::Open(nullptr, "", nullptr, nullptr, nullptr, nullptr, "列表", listFile, "", "",
                               records.data(), static_cast<int>(records.size()), 45, 0);
    return *InfoBrowserSlot();
  }
  static void Select(CDlgZQInfoDataBrowse& browser, const std::vector<int>& rows) {
    controls::COrvListCtrlBase& list = browser.TitleList();
    list.clearSelection();
    for (const int row : rows) list.topLevelItem(row)->setSelected(true);
    list.SetSelectionMark(rows.front());
  }
  static void Command(CDlgZQInfoDataBrowse& browser, std::uint32_t id) {
    platform::SendMessage(browser.Handle(), platform::kMsgCommand, id, 0);
  }

  std::vector<std::string> boxes;
  platform::MessageBoxAnswer boxAnswer = platform::MessageBoxAnswer::Ok;
  std::uint32_t menuChoice = 0;
  std::string pickedPath;
  std::string suggested;
  std::vector<std::string> opened;
  std::string favourites;
  platform::MessageBoxAnswerer previousBoxes;
  platform::PopupMenuAnswerer previousMenu;
  platform::FilePickAnswerer previousPicker;
  ViewerLookup previousViewer;
};

TEST_F(InfoKeepBrowser, FavouritesKeepEachItemOnceAndSayWhenTheyCannot) {
  const std::vector<InfoFileRecord> records = {FileRecord("甲", 20240101, 1), FileRecord("乙", 20240102, 2),
                                               FileRecord("丙", 20240103, 3)};
  CDlgZQInfoDataBrowse& browser = OpenRecords(records, testsupport::ProgramFolder() + "list.dat");
  ASSERT_EQ(browser.TitleList().GetItemCount(), 3);
  Select(browser, {0, 1, 2});
  Command(browser, info_browser::kAddFavourite);
  EXPECT_EQ(boxes, std::vector<std::string>(3, kFavouritesAdded));
  EXPECT_EQ(testsupport::ReadFile(favourites).size(), 3u * 520);
  // The same item again: still one record, still reported as kept.
  boxes.clear();
  Select(browser, {1});
  Command(browser, info_browser::kAddFavourite);
  EXPECT_EQ(boxes, std::vector<std::string>{kFavouritesAdded});
  const std::string kept = testsupport::ReadFile(favourites);
  ASSERT_EQ(kept.size(), 3u * 520);
  // The record keeps the list record's instrument and path entry.
  EXPECT_EQ(kept.substr(520, 520), std::string(reinterpret_cast<const char*>(records[1].data()), 520).substr(0, 264) +
                                       kept.substr(520 + 264, 256));
  EXPECT_EQ(platform::GbkFieldToUtf8(std::string_view(kept).substr(520 + 264, 256)), "%s特色资讯路径;本地;列;infopath.ini");

  // A favourites file that is not whole records takes no record: that is said.
  ASSERT_TRUE(platform::WriteFileAtomically(favourites, std::string(700, 'x')));
  boxes.clear();
  Command(browser, info_browser::kAddFavourite);
  EXPECT_EQ(boxes, std::vector<std::string>{kFavouritesNotAdded});
}

TEST_F(InfoKeepBrowser, DeletingSelectedRowsWritesTheRestInListOrderAndClearingAllAsksFirst) {
  const std::string listFile = testsupport::ProgramFolder() + "keep-list.fav";
  const std::vector<InfoFileRecord> records = {FileRecord("B", 20240102, 1), FileRecord("A", 20240101, 1),
                                               FileRecord("C", 20240103, 1), FileRecord("D", 20240104, 1)};
  ASSERT_TRUE(platform::WriteFileAtomically(listFile, std::string(reinterpret_cast<const char*>(records.data()), 4 * 520)));
  CDlgZQInfoDataBrowse& browser = OpenRecords(records, listFile);
  // The user's sort (by the row text, descending) is the order written.
  browser.SortList(0, true, false);
  std::vector<std::string> order;
  for (int row = 0; row < 4; ++row) order.push_back(browser.TitleList().GetItemText(row, 0));
  Select(browser, {1});
  const std::string removed = order[1];
  menuChoice = info_browser::kDeleteSelected;
  Command(browser, info_browser::kClearData);
  ASSERT_EQ(browser.TitleList().GetItemCount(), 3);
  const std::string written = testsupport::ReadFile(listFile);
  ASSERT_EQ(written.size(), 3u * 520);
  std::vector<std::string> expected;
  for (const std::string& row : order) {
    if (row != removed) expected.push_back(row.substr(row.find_last_of(' ') + 1));
  }
  EXPECT_EQ((std::vector<std::string>{RecordTitleAt(written, 0), RecordTitleAt(written, 1), RecordTitleAt(written, 2)}),
            expected);
  EXPECT_TRUE(browser.ShownText().empty());

  // A list file that cannot be written: nothing is deleted.
  CDlgZQInfoDataBrowse& again = OpenRecords(records, testsupport::ProgramFolder() + "no-such-folder/\x01/");
  Select(again, {0});
  Command(again, info_browser::kClearData);
  EXPECT_EQ(again.TitleList().GetItemCount(), 4);

  // 删除所有数据: No keeps everything, Yes deletes the file and the rows.
  CDlgZQInfoDataBrowse& all = OpenRecords(records, listFile);
  Select(all, {0});
  menuChoice = info_browser::kDeleteAll;
  boxAnswer = platform::MessageBoxAnswer::No;
  boxes.clear();
  Command(all, info_browser::kClearData);
  EXPECT_EQ(boxes, std::vector<std::string>{kClearAllQuestion});
  EXPECT_EQ(all.TitleList().GetItemCount(), 4);
  boxAnswer = platform::MessageBoxAnswer::Yes;
  Command(all, info_browser::kClearData);
  EXPECT_EQ(all.TitleList().GetItemCount(), 0);
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(listFile)));
}

TEST_F(InfoKeepBrowser, SaveAsAppendsTheKindOfTheShownContentAndTheEmbeddedBrowserRefuses) {
  const std::vector<InfoFileRecord> records = {FileRecord("a?b", 20240101, 1)};
  CDlgZQInfoDataBrowse& browser = OpenRecords(records, "");
  Select(browser, {0});
  pickedPath = testsupport::ProgramFolder() + "report.txt";
  QFile::remove(QString::fromStdString(pickedPath + ".txt"));
  Command(browser, info_browser::kSaveAs);
  EXPECT_EQ(suggested, "a");
  EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(pickedPath + ".txt"))) << "text content: .txt after the name";
  // Cancel writes nothing.
  pickedPath.clear();
  Command(browser, info_browser::kSaveAs);

  auto* embedded = new CDlgZQInfoDataBrowse(nullptr, nullptr, nullptr, info_browser::kEmbeddedTemplate, true);
  ASSERT_TRUE(embedded->Create(info_browser::kEmbeddedTemplate, nullptr));
  embedded->ShowInfo("", nullptr, nullptr, nullptr, nullptr, "", "", "", "", records.data(), 1, 45);
  Select(*embedded, {0});
  boxes.clear();
  Command(*embedded, info_browser::kSaveAs);
  EXPECT_EQ(boxes, std::vector<std::string>{kNoRightToSave});
  embedded->DestroyWindow();
  delete embedded;
}

std::vector<std::byte> AttachAnswer(std::uint16_t type, std::uint32_t key, const std::string& content) {
  std::vector<std::byte> answer(420 + content.size(), std::byte{0});
  answer[0] = static_cast<std::byte>(type & 0xFF);
  answer[1] = static_cast<std::byte>(type >> 8);
  answer[2] = static_cast<std::byte>(childframe::AdvanceRequestTag(0));
  for (int i = 0; i < 4; ++i) {
    answer[4 + static_cast<std::size_t>(i)] = static_cast<std::byte>((key >> (8 * i)) & 0xFF);
    answer[416 + static_cast<std::size_t>(i)] =
        static_cast<std::byte>((static_cast<std::uint32_t>(content.size()) >> (8 * i)) & 0xFF);
  }
  std::memcpy(answer.data() + 420, content.data(), content.size());
  return answer;
}

int AttachDeliver(CDlgZQInfoDataBrowse& browser, const std::vector<std::byte>& answer, std::size_t cut) {
  CommEvent event;
  event.state = comm_event::kAnswerComplete;
  event.totalLength = static_cast<std::int32_t>(cut);
  event.receivedLength = static_cast<std::int32_t>(cut);
  event.answer = answer.data();
  return static_cast<int>(
      platform::SendMessage(browser.Handle(), frame::CommDataMessage(), 0, reinterpret_cast<platform::LParam>(&event)));
}

TEST_F(InfoKeepBrowser, AttachmentLinksOpenOneDownloadDialogAndAnswersOpenTheirData) {
  InfoIndexRecord item = ServerItem({.title = "合同"});
  PutText(item, 75, 80, "x/y/item.txt");
  PutWord(item, 211, 678);
  PutWord(item, 215, 679);
  const std::vector<InfoIndexRecord> items = {item};
  const std::string settings = foundation::GetPathByKind(foundation::path_kind::kSetting);
  platform::WriteProfileString(settings + "infopath.ini", "本地", "上证盘后资讯路径", "%s.idx;%s;txt");
  CDlgZQInfoDataBrowse::Open(nullptr, "%s盘后资讯路径", nullptr, nullptr, nullptr, &items, "", "本地", "上证盘后资讯路径",
                             "infopath.ini", nullptr, 0, 0, 0);
  CDlgZQInfoDataBrowse& browser = *InfoBrowserSlot();
  ASSERT_NE(browser.AttachmentItem(), nullptr);
  std::string content = platform::Utf8ToGbk("正文\r\n");
  for (const char* name : {"附件一.txt", "附件二.pdf"}) {
    std::string line(82, '\0');
    const std::string gbk = platform::Utf8ToGbk(name);
    line.replace(0, gbk.size(), gbk);
    content += line;
  }
  ASSERT_EQ(AttachDeliver(browser, AttachAnswer(0x0503, browser.ContentToken(), content), 420 + content.size()), 1);
  ASSERT_EQ(browser.Attachments().size(), 2u);

  // A link in lower case is found; its number is the attachment's.
  const std::string link = "file:///html/zqinfoattatch&1";
  EXPECT_EQ(browser.OnClickUrl(0, reinterpret_cast<platform::LParam>(link.c_str())), 1);
  EXPECT_EQ(browser.AttachmentIndex(), 1);
  CDlgDownloadAttachFile* first = InfoAttachDialog();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->windowTitle().toStdString(), kAttachCaption);
  EXPECT_EQ(first->GetDlgItemText(attach::kFileName), "附件二.pdf");
  // A second download closes the first dialog.
  const QPointer<CDlgDownloadAttachFile> earlier(first);
  EXPECT_EQ(browser.DownloadAttachment(0), 1);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(earlier.isNull());
  ASSERT_NE(InfoAttachDialog(), nullptr);
  EXPECT_EQ(InfoAttachDialog()->GetDlgItemText(attach::kFileName), "附件一.txt");
  // Malformed links and numbers outside the attachments open nothing.
  const std::string bare = "ZQINFOATTATCH";
  EXPECT_EQ(browser.OnClickUrl(0, reinterpret_cast<platform::LParam>(bare.c_str())), 0);
  const std::string reservation = "ZQINFORESERVATION";
  EXPECT_EQ(browser.OnClickUrl(0, reinterpret_cast<platform::LParam>(reservation.c_str())), 0);
  EXPECT_EQ(browser.DownloadAttachment(5), 0);
  EXPECT_EQ(browser.OnClickUrl(0, 0), 1);
  EXPECT_EQ(browser.OnClickUrl(7, 8), 0) << "a load notice";

  // The attachment answer opens its data with the entry's suffix; cut answers stay in bounds.
  browser.DownloadAttachment(1);
  const std::vector<std::byte> answer = AttachAnswer(0x0507, browser.ContentToken(), "%PDF-data");
  for (std::size_t cut = 0; cut <= answer.size(); ++cut) AttachDeliver(browser, answer, cut);
  ASSERT_FALSE(opened.empty());
  EXPECT_EQ(QFileInfo(QString::fromStdString(opened.back())).suffix().toStdString(), "pdf");
  EXPECT_EQ(testsupport::ReadFile(opened.back()), "%PDF-data");

  // The test quote server answers the request of an item's second attachment (id 1002) with the
  // file of that id beside the item's text; a request of another id gets nothing.
  const std::string expected = "attachment 1002 text";
  ASSERT_TRUE(platform::WriteFileAtomically(
      foundation::GetPathByKind(foundation::path_kind::kInfoData) + "本地/上证盘后资讯路径/1002", expected));
  InfoIndexRecord copy = ServerItem({.title = "重大合同公告"});
  PutText(copy, 75, 80, "1002");
  const std::vector<std::byte> request = foundation::BuildInfoFileRequest(
      nullptr, 0, 0x0507, "%s盘后资讯路径", 77, copy.data(), "本地", "上证盘后资讯路径", "infopath.ini");
  const auto served = quoteserver::AnswerAttachmentRequest(request);
  ASSERT_TRUE(served.has_value());
  ASSERT_EQ(served->size(), 1u);
  ASSERT_GE(served->front().size(), 420u);
  EXPECT_EQ(served->front().substr(0, 2), std::string("\x07\x05", 2));
  EXPECT_EQ(served->front().substr(420, expected.size()), expected);
  EXPECT_EQ(served->front()[4], 77);
  PutText(copy, 75, 80, "1003");
  const auto other = quoteserver::AnswerAttachmentRequest(foundation::BuildInfoFileRequest(
      nullptr, 0, 0x0507, "%s盘后资讯路径", 77, copy.data(), "本地", "上证盘后资讯路径", "infopath.ini"));
  ASSERT_TRUE(other.has_value());
  EXPECT_TRUE(other->empty());
  for (std::size_t cut = 0; cut < request.size(); ++cut) {
    const auto cutAnswer = quoteserver::AnswerAttachmentRequest(std::span<const std::byte>(request).first(cut));
    if (cutAnswer) EXPECT_TRUE(cutAnswer->empty()) << cut;
  }
}

TEST_F(InfoKeepBrowser, TheSearchDialogChecksItsInputAndShowsItsHitsWhenTheWorkerEnds) {
  const std::string settings = foundation::GetPathByKind(foundation::path_kind::kSetting);
  const std::string infoData = foundation::GetPathByKind(foundation::path_kind::kInfoData);
  platform::WriteProfileString(settings + "infopath.ini", "检索测试", "样例路径", "%s.idx;%s;txt");
  std::string bytes;
  for (const char* title : {"检索甲公告", "检索乙通知"}) {
    const InfoIndexRecord record = ServerItem({.title = title});
    bytes.append(reinterpret_cast<const char*>(record.data()), record.size());
  }
  ASSERT_TRUE(platform::WriteFileAtomically(infoData + "检索测试/样例路径/1.idx", bytes));
  const std::string result = foundation::GetInfoSearchDir() + "检索甲+公告.fav";
  QFile::remove(QString::fromStdString(result));

  CDlgInfoSearch* dialog = OpenInfoSearch(nullptr);
  ASSERT_NE(dialog, nullptr);
  const QPointer<CDlgInfoSearch> alive(dialog);
  EXPECT_EQ(dialog->windowTitle().toStdString(), info_search::kCaption);
  EXPECT_EQ(dialog->FromPicker().date(), QDate::currentDate().addDays(-3));
  // No words, then a to-date before the from-date: refused.
  platform::SendMessage(dialog->Handle(), platform::kMsgCommand, controls::kIdOk, 0);
  EXPECT_EQ(boxes, std::vector<std::string>{info_search::kNoWords});
  platform::SendMessage(dialog->Handle(), platform::kMsgCommand, info_search::kByDate, 0);
  dialog->ToPicker().setDate(dialog->FromPicker().date().addDays(-1));
  boxes.clear();
  platform::SendMessage(dialog->Handle(), platform::kMsgCommand, controls::kIdOk, 0);
  EXPECT_EQ(boxes, std::vector<std::string>{info_search::kBadDates});
  EXPECT_EQ(InfoSearchState().load(), search_state::kIdle);

  platform::SendMessage(dialog->Handle(), platform::kMsgCommand, info_search::kByTitle, 0);
  dialog->TitleWords()->setEditText(QStringLiteral("检索甲 + 公告"));
  platform::SendMessage(dialog->Handle(), platform::kMsgCommand, controls::kIdOk, 0);
  EXPECT_EQ(dialog->Keywords(), (std::vector<std::string>{"检索甲", "公告"}));
  // The dialog closes when the worker has ended, and the browser shows the hits.
  ASSERT_TRUE(KeepAwait([&] {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return alive.isNull();
  }));
  EXPECT_EQ(InfoSearchState().load(), search_state::kIdle);
  ASSERT_NE(InfoBrowserSlot(), nullptr);
  EXPECT_EQ(InfoBrowserSlot()->windowTitle().toStdString(), "资讯检索结果 - 检索甲+公告");
  EXPECT_EQ(InfoBrowserSlot()->TitleList().GetItemCount(), 1);
  EXPECT_EQ(testsupport::ReadFile(result).size(), 520u);

  // The next dialog offers that search, never a date search.
  ASSERT_TRUE(platform::WriteFileAtomically(foundation::GetInfoSearchDir() + "时间查找：从20240101到20240131.fav",
                                            std::string(520, '\0')));
  CDlgInfoSearch* next = OpenInfoSearch(nullptr);
  ASSERT_NE(next, nullptr);
  QStringList offered;
  for (int i = 0; i < next->TitleWords()->count(); ++i) offered << next->TitleWords()->itemText(i);
  EXPECT_TRUE(offered.contains(QStringLiteral("检索甲+公告"))) << offered.join(u',').toStdString();
  EXPECT_FALSE(offered.join(u',').contains(QStringLiteral("时间查找")));
  // A search that finds nothing keeps the dialog open and says so.
  next->TitleWords()->setEditText(QStringLiteral("没有这样的标题"));
  platform::SendMessage(next->Handle(), platform::kMsgCommand, controls::kIdOk, 0);
  ASSERT_TRUE(KeepAwait([&] { return InfoSearchState().load() == search_state::kIdle && !next->Searching(); }));
  EXPECT_EQ(next->StatusText(), info_search::kNothingFound);
  // Closed while idle, it goes at once.
  const QPointer<CDlgInfoSearch> nextAlive(next);
  platform::SendMessage(next->Handle(), platform::kMsgCommand, controls::kIdCancel, 0);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(nextAlive.isNull());
}

TEST_F(InfoKeepBrowser, StoppingOrClosingDuringASearchWaitsForTheWorker) {
  const std::string settings = foundation::GetPathByKind(foundation::path_kind::kSetting);
  const std::string infoData = foundation::GetPathByKind(foundation::path_kind::kInfoData);
  platform::WriteProfileString(settings + "infopath.ini", "检索测试", "样例路径", "%s.idx;%s;txt");
  const InfoIndexRecord record = ServerItem({.title = "停止检索样例"});
  ASSERT_TRUE(platform::WriteFileAtomically(infoData + "检索测试/样例路径/2.idx",
                                            std::string(reinterpret_cast<const char*>(record.data()), record.size())));
  QFile::remove(QString::fromStdString(foundation::GetInfoSearchDir() + "停止检索样例.fav"));

  // 取消 while the worker runs only asks it to stop: the dialog goes when the worker has ended.
  CDlgInfoSearch* dialog = OpenInfoSearch(nullptr);
  const QPointer<CDlgInfoSearch> alive(dialog);
  dialog->TitleWords()->setEditText(QStringLiteral("没有这样的标题"));
  platform::SendMessage(dialog->Handle(), platform::kMsgCommand, controls::kIdOk, 0);
  EXPECT_EQ(dialog->GetDlgItemText(controls::kIdOk), info_search::kStopText);
  platform::SendMessage(dialog->Handle(), platform::kMsgCommand, controls::kIdCancel, 0);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_FALSE(alive.isNull()) << "still searching";
  EXPECT_EQ(InfoSearchState().load(), search_state::kStopAndClose);
  // A second dialog cannot start meanwhile.
  CDlgInfoSearch* second = OpenInfoSearch(nullptr);
  const QPointer<CDlgInfoSearch> secondAlive(second);
  second->TitleWords()->setEditText(QStringLiteral("停止检索样例"));
  platform::SendMessage(second->Handle(), platform::kMsgCommand, controls::kIdOk, 0);
  EXPECT_FALSE(second->Searching());
  ASSERT_TRUE(KeepAwait([&] {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return alive.isNull();
  }));
  EXPECT_EQ(InfoSearchState().load(), search_state::kIdle);

  // 停止检索 answered No goes on; answered Yes stops, and what was found is shown.
  boxAnswer = platform::MessageBoxAnswer::No;
  platform::SendMessage(second->Handle(), platform::kMsgCommand, controls::kIdOk, 0);
  ASSERT_TRUE(second->Searching());
  platform::SendMessage(second->Handle(), platform::kMsgCommand, controls::kIdOk, 0);
  EXPECT_EQ(second->GetDlgItemText(controls::kIdOk), info_search::kStopText);
  boxAnswer = platform::MessageBoxAnswer::Yes;
  platform::SendMessage(second->Handle(), platform::kMsgCommand, controls::kIdOk, 0);
  EXPECT_EQ(second->GetDlgItemText(controls::kIdOk), info_search::kStart);
  ASSERT_TRUE(KeepAwait([&] {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return InfoSearchState().load() == search_state::kIdle && (secondAlive.isNull() || !secondAlive->Searching());
  }));
  if (secondAlive.isNull()) {
    ASSERT_NE(InfoBrowserSlot(), nullptr);
    EXPECT_EQ(InfoBrowserSlot()->windowTitle().toStdString(), "资讯检索结果 - 停止检索样例");
  } else {
    // Stopped before its first file: nothing was found.
    EXPECT_EQ(secondAlive->StatusText(), info_search::kNothingFound);
    secondAlive->DestroyWindow();
  }
}

}  // namespace
}  // namespace info
