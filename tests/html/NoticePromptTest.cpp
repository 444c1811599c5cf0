// The corner prompt (its record, heading, ring file, alarm lines, clicks), the notice window (text
// kinds, addresses, sizing, HTML, captions, the hover pop-up) and the update-check launcher.

#include <QtCore/QCoreApplication>
#include <QtGui/QFontMetrics>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>

#include <array>
#include <cstring>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "childframe/HostCommandState.h"
#include "foundation/NibbleText.h"
#include "foundation/ProgramPaths.h"
#include "html/CZQHtmlManView.h"
#include "html/DlgAutoInfoPrompt.h"
#include "html/DlgPrompt.h"
#include "html/UpdateProgramThread.h"
#include "marketdata/CMarketTable.h"
#include "marketdata/MarketTables.h"
#include "foundation/OutsideRecords.h"
#include "platform/Gbk.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"
#include "platform/ProgramFolder.h"
#include "tests/html/FakeHtmlHost.h"
#include "tests/support/TestFolder.h"

namespace {

using html::CDlgAutoInfoPrompt;
using html::CDlgPrompt;
using html::PromptRecord;

void PutI32(std::vector<std::byte>& bytes, std::size_t at, std::int64_t value) {
  if (bytes.size() < at + 4) bytes.resize(at + 4);
  const auto word = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::byte>((word >> (8 * i)) & 0xFF);
}

void PutText(std::vector<std::byte>& bytes, std::size_t at, const std::string& utf8) {
  const std::string gbk = platform::Utf8ToGbk(utf8);
  if (bytes.size() < at + gbk.size()) bytes.resize(at + gbk.size());
  std::memcpy(bytes.data() + at, gbk.data(), gbk.size());
}

std::vector<std::byte> PromptAnswer(const std::string& title, std::int32_t index = 3,
                                    const std::string& path = "news\\公告0001.txt") {
  std::vector<std::byte> bytes(html::kPromptRecordBytes);
  bytes[0] = std::byte{0x06};
  bytes[1] = std::byte{0x09};
  PutI32(bytes, 16, index);
  PutText(bytes, 20, path);
  PutI32(bytes, 87, 20261217);
  PutI32(bytes, 91, 93000);
  PutText(bytes, 95, title);
  return bytes;
}

PromptRecord RecordOf(const std::string& title) {
  PromptRecord record;
  record.Assign(PromptAnswer(title));
  return record;
}

CommEvent CompleteEvent(const std::vector<std::byte>& answer) {
  CommEvent event;
  event.code = comm_event::kAnswer;
  event.state = comm_event::kAnswerComplete;
  event.totalLength = static_cast<std::int32_t>(answer.size());
  event.receivedLength = event.totalLength;
  event.answer = answer.data();
  return event;
}

std::string ListFile(const std::string& folder) { return folder + html::kPromptListFile; }
int ListValue(const std::string& folder, const char* key) {
  platform::ClearProfileCache();
  return platform::ReadProfileInt(ListFile(folder), html::kPromptListSection, key, -99);
}
std::string SlotText(const std::string& folder, int slot) {
  platform::ClearProfileCache();
  return platform::ReadProfileString(ListFile(folder), html::kPromptListSection, std::to_string(slot), "");
}
std::string Encoded(const PromptRecord& record) { return foundation::EncodeNibbleText(record.bytes); }

TEST(InfoPromptText, HeaderAndBodyOfTitles) {
  struct Case {
    const char* title;
    const char* header;
    const char* body;
  };
  const Case cases[] = {
      {"[公告]系统维护", "公告", "系统维护"},
      {"  [公告]系统维护  ", "公告", "系统维护"},
      {"没有括号的标题", "", "没有括号的标题"},
      {"a]b", "", "b"},
      {"a[b", "", "a[b"},
      {"]在前[后]", "", "在前[后]"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    const html::PromptHeading heading = html::SplitPromptTitle(c.title);
    EXPECT_EQ(heading.header, c.header) << c.title;
    EXPECT_EQ(heading.body, c.body) << c.title;
  }
}

TEST(InfoPromptText, TheCornerOfTheReferenceWindow) {
  EXPECT_EQ(html::PromptCornerPosition(QRect(0, 0, 800, 600), QSize(300, 125)), QPoint(496, 449));
  EXPECT_EQ(html::PromptCornerPosition(QRect(100, 50, 1024, 768), QSize(200, 77)), QPoint(920, 715));
}

TEST(InfoPromptText, RecordFieldsAndShortAnswersReadWithinBounds) {
  const PromptRecord record = RecordOf("[公告]系统维护");
  EXPECT_EQ(record.ItemIndex(), 3);
  EXPECT_EQ(record.FilePath(), "news\\公告0001.txt");
  EXPECT_EQ(record.Date(), 20261217);
  EXPECT_EQ(record.Time(), 93000);
  EXPECT_EQ(record.Title(), "[公告]系统维护");
  // A title of all 64 bytes has no zero byte: it ends with the field.
  std::vector<std::byte> full = PromptAnswer("");
  for (std::size_t i = 95; i < 95 + 64; ++i) full[i] = std::byte{'A'};
  full[95 + 64] = std::byte{'Z'};
  PromptRecord whole;
  whole.Assign(full);
  EXPECT_EQ(whole.Title(), std::string(64, 'A'));
  // Every length of answer up to the whole record: the rest reads as zero.
  for (std::size_t length : {0u, 1u, 2u, 19u, 96u, 158u, 339u}) {
    const std::vector<std::byte> answer = PromptAnswer("[x]y");
    PromptRecord part;
    part.Assign(std::span<const std::byte>(answer.data(), length));
    EXPECT_EQ(part.bytes[length < 340 ? 339 : 0], length < 340 ? std::byte{0} : answer[0]) << length;
    EXPECT_LE(part.Title().size(), 64u) << length;
  }
}

TEST(InfoPromptList, TheRingKeepsTheLastRecordsAndIsWrittenWhole) {
  const std::string folder = html::PromptListFolder("测试服务器");
  ASSERT_EQ(folder, platform::ProgramFolder() + "Temp/测试服务器/2/");
  // A new file: 20 slots, the record in slot 0.
  ASSERT_TRUE(html::StorePromptRecord(folder, RecordOf("第一条")));
  EXPECT_EQ(ListValue(folder, "LISTCOUNT"), 20);
  EXPECT_EQ(ListValue(folder, "LIST"), 1);
  EXPECT_EQ(SlotText(folder, 0), Encoded(RecordOf("第一条")));
  EXPECT_EQ(SlotText(folder, 0).size(), 680u);
  // The last slot: the record goes to key 19 and the ring turns to 0.
  platform::WriteProfileString(ListFile(folder), "PROMP", "LIST", "19");
  ASSERT_TRUE(html::StorePromptRecord(folder, RecordOf("第二十条")));
  EXPECT_EQ(SlotText(folder, 19), Encoded(RecordOf("第二十条")));
  EXPECT_EQ(ListValue(folder, "LIST"), 0);
  EXPECT_EQ(SlotText(folder, 0), Encoded(RecordOf("第一条")));

  // Damaged files: the ring is read within bounds and rewritten whole.
  struct Case {
    const char* name;
    std::string content;
    int count;
    int slot;
  };
  std::string noise;
  for (int i = 0; i < 5000; ++i) noise += static_cast<char>((i * 7919 + 13) % 256);
  const Case cases[] = {
      {"random bytes", noise, 20, 0},
      {"LIST beyond the ring", "[PROMP]\r\nLISTCOUNT=20\r\nLIST=57\r\n", 20, 0},
      {"LIST below the ring", "[PROMP]\r\nLISTCOUNT=20\r\nLIST=-3\r\n", 20, 0},
      {"a small ring", "[PROMP]\r\nLISTCOUNT=3\r\nLIST=2\r\n", 3, 2},
      {"no slots", "[PROMP]\r\nLISTCOUNT=0\r\nLIST=0\r\n", 20, 0},
      {"a huge ring", "[PROMP]\r\nLISTCOUNT=2147483647\r\nLIST=2147483646\r\n", 20, 0},
      {"a short slot text", "[PROMP]\r\nLISTCOUNT=20\r\nLIST=4\r\n3=ABC\r\n", 20, 4},
  };
  for (const Case& c : cases) {
    testsupport::WriteFile("Temp/测试服务器/2/PrompList.dat", c.content);
    ASSERT_TRUE(html::StorePromptRecord(folder, RecordOf(c.name))) << c.name;
    EXPECT_EQ(ListValue(folder, "LISTCOUNT"), c.count) << c.name;
    EXPECT_EQ(ListValue(folder, "LIST"), c.slot + 1 == c.count ? 0 : c.slot + 1) << c.name;
    EXPECT_EQ(SlotText(folder, c.slot), Encoded(RecordOf(c.name))) << c.name;
    // Nothing else of the damaged file survives.
    const std::vector<std::string> keys = platform::ReadProfileKeyNames(ListFile(folder), "PROMP");
    EXPECT_EQ(keys.size(), 3u) << c.name;
    EXPECT_EQ(platform::ReadProfileSectionNames(ListFile(folder)).size(), 1u) << c.name;
  }
  // A server name that cannot name one folder stores nothing.
  for (const char* name : {"", ".", "..", "a/b", "..\\x"}) {
    EXPECT_EQ(html::PromptListFolder(name), "") << name;
    EXPECT_FALSE(html::StorePromptRecord(html::PromptListFolder(name), RecordOf("x"))) << name;
  }
}

// Two instruments of a table of their own, gone with the test.
class AlarmLinesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto table = std::make_unique<marketdata::CMarketTable>(0x1100);
    table->PrepareStocks(2);
    table->GetStockAt(0)->SetCode(foundation::StockCode(0x1101, "600000"));
    table->GetStockAt(0)->SetName("浦发<银行>");
    table->GetStockAt(1)->SetCode(foundation::StockCode(0x1101, "600036"));
    table->GetStockAt(1)->SetName("招商银行");
    table->AddToIndexes("600000", "浦发<银行>", "", 0);
    table->AddToIndexes("600036", "招商银行", "", 1);
    ASSERT_EQ(marketdata::RegisterMarketTable(table), 1);
  }
  void TearDown() override { marketdata::RemoveMarketTable(0x1101); }

  // A notice of kind `kind` with the items (type, length, data) and a total length.
  static std::vector<std::byte> Notice(std::int16_t kind, const std::vector<std::vector<std::byte>>& items,
                                       std::optional<std::int64_t> total = std::nullopt) {
    std::vector<std::byte> bytes(24);
    bytes[18] = static_cast<std::byte>(kind & 0xFF);
    bytes[19] = static_cast<std::byte>((kind >> 8) & 0xFF);
    std::size_t length = 0;
    for (const auto& item : items) {
      bytes.insert(bytes.end(), item.begin(), item.end());
      length += item.size();
    }
    PutI32(bytes, 20, total.value_or(static_cast<std::int64_t>(length)));
    return bytes;
  }
  static std::vector<std::byte> Item(std::int32_t type, const char* code, const std::string& condition,
                                     const std::string& price, std::int32_t extra) {
    std::vector<std::byte> item(8 + 144);
    PutI32(item, 0, type);
    PutI32(item, 4, 144);
    const foundation::StockCode stock(0x1101, code);
    std::memcpy(item.data() + 8, &stock, 8);
    PutText(item, 8 + 8, condition);
    PutText(item, 8 + 104, price);
    PutI32(item, 8 + 140, extra);
    return item;
  }
  static std::vector<std::byte> Raw(std::int32_t type, std::int64_t length, std::size_t dataBytes) {
    std::vector<std::byte> item(8 + dataBytes);
    PutI32(item, 0, type);
    PutI32(item, 4, length);
    return item;
  }
};

TEST_F(AlarmLinesTest, KnownAlarmItemsBecomeLinesAndTheRestIsSkipped) {
  std::vector<html::PopupMessageRecord> lines;
  const auto notice = Notice(1, {Item(1, "600000", "价格上穿10.00", "10.05", 7), Raw(5, 16, 16),
                                 Item(1, "999999", "不认识", "1", 8), Item(1, "600036", "放量", "+3.5%", 9)});
  ASSERT_EQ(html::BuildAlarmPromptLines(notice, lines), 2);
  EXPECT_EQ(lines[0].text, "[浦发&lt;银行&gt;]<br>条件：价格上穿10.00 <br>现价/盈亏：10.05 ");
  EXPECT_EQ(lines[0].extra, 7);
  EXPECT_EQ(lines[0].stock.GetCodeText(), "600000");
  EXPECT_EQ(lines[1].text, "[招商银行]<br>条件：放量 <br>现价/盈亏：+3.5% ");
  EXPECT_EQ(lines[1].extra, 9);
  // Lines append to what the list holds.
  EXPECT_EQ(html::BuildAlarmPromptLines(notice, lines), 4);
}

TEST_F(AlarmLinesTest, BadNoticesAreReadWithinBounds) {
  const auto good = Item(1, "600000", "c", "p", 1);
  struct Case {
    const char* name;
    std::vector<std::byte> notice;
    int lines;
  };
  const std::vector<Case> cases = {
      {"kind 2", Notice(2, {good}), 0},
      {"an empty notice", {}, 0},
      {"a head without items", std::vector<std::byte>(23), 0},
      {"total 0", Notice(1, {good}, 0), 0},
      {"a negative total", Notice(1, {good}, -5), 0},
      {"a total beyond the bytes", Notice(1, {good}, 1 << 30), 1},
      {"the total ends inside the first item", Notice(1, {good, good}, 10), 1},
      {"a negative item length", Notice(1, {Raw(1, -8, 0), good}), 0},
      {"an item length of 2^31", Notice(1, {Raw(1, 0x80000000LL, 0), good}), 0},
      {"an item length beyond the notice", Notice(1, {Raw(1, 1 << 20, 4), good}), 0},
      {"a short alarm item", Notice(1, {Raw(1, 20, 20), good}), 1},
      {"an item head cut off", Notice(1, {good, Raw(1, 0, 0)}, 8 + 144 + 8 + 100), 1},
  };
  for (const Case& c : cases) {
    std::vector<html::PopupMessageRecord> lines;
    EXPECT_EQ(html::BuildAlarmPromptLines(c.notice, lines), c.lines) << c.name;
  }
  std::vector<std::byte> cut = Notice(1, {good});
  cut.resize(cut.size() - 1);
  std::vector<html::PopupMessageRecord> lines;
  EXPECT_EQ(html::BuildAlarmPromptLines(cut, lines), 0) << "the only item cut short";
}

// The prompt window without a main window: it is made hidden, as no corner can be taken.
class InfoPromptWindowTest : public ::testing::Test {
 protected:
  void TearDown() override {
    html::InstallInfoPromptServices({});
    for (html::PromptRegistry* registry : {&registry, &html::ServerPromptRegistry()}) {
      const std::vector<CDlgAutoInfoPrompt*> open(registry->begin(), registry->end());
      for (CDlgAutoInfoPrompt* prompt : open) delete prompt;
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  html::PromptRegistry registry;
};

TEST_F(InfoPromptWindowTest, OneRegistryOnePromptAndAnswersOfItsType) {
  std::vector<std::int32_t> selected;
  html::InfoPromptServices services;
  services.selectIndex = [&](std::int32_t index) { selected.push_back(index); };
  html::InstallInfoPromptServices(services);
  CDlgAutoInfoPrompt* prompt = CDlgAutoInfoPrompt::GetOrCreate(registry);
  EXPECT_EQ(CDlgAutoInfoPrompt::GetOrCreate(registry), prompt);
  EXPECT_EQ(registry.size(), 1u);
  EXPECT_FALSE(prompt->TextRect().isEmpty());
  EXPECT_FALSE(prompt->CloseRect().isEmpty());
  EXPECT_LT(prompt->PinRect().right(), prompt->CloseRect().left());
  // Fault pinned: the rectangles followed the font's dialog units while the window took the
  // background's size, so the close box lay beyond the window's right edge and nobody could
  // press it.
  for (const QRect& part : {prompt->CloseRect(), prompt->PinRect(), prompt->TextRect()}) {
    EXPECT_TRUE(prompt->rect().contains(part)) << part.x() << "," << part.y() << " " << part.width() << "x"
                                                << part.height() << " in " << prompt->width() << "x" << prompt->height();
  }
  EXPECT_GT(prompt->CloseRect().left(), prompt->width() * 4 / 5) << "the close box stays at the top right";
  EXPECT_LT(prompt->CloseRect().bottom(), prompt->height() / 4);
  EXPECT_FALSE(prompt->Received());

  // Not complete, not 0x0906, too short: nothing taken.
  const std::vector<std::byte> answer = PromptAnswer("[公告]系统维护", 12);
  CommEvent partial = CompleteEvent(answer);
  partial.state = comm_event::kAnswerPart;
  std::vector<std::byte> other = answer;
  other[1] = std::byte{0x05};
  CommEvent wrongType = CompleteEvent(other);
  CommEvent none;
  const std::array<const CommEvent*, 4> refused = {nullptr, &partial, &wrongType, &none};
  for (const CommEvent* event : refused) {
    prompt->OnCommData(0, reinterpret_cast<platform::LParam>(event));
  }
  EXPECT_FALSE(prompt->Received());
  EXPECT_TRUE(selected.empty());

  CommEvent event = CompleteEvent(answer);
  EXPECT_EQ(prompt->OnCommData(0, reinterpret_cast<platform::LParam>(&event)), 0);
  EXPECT_TRUE(prompt->Received());
  EXPECT_EQ(selected, std::vector<std::int32_t>{12});
  EXPECT_EQ(prompt->Heading().header, "公告");
  EXPECT_EQ(prompt->Heading().body, "系统维护");
  // Answers shorter than the record: what came is taken, the rest is zero.
  for (std::int32_t length : {2, 20, 120, 339}) {
    CommEvent shorter = CompleteEvent(answer);
    shorter.receivedLength = length;
    prompt->OnCommData(0, reinterpret_cast<platform::LParam>(&shorter));
    EXPECT_EQ(prompt->Record().bytes[339], std::byte{0}) << length;
  }

  // An express notice: its own header whatever brackets the headline holds.
  EXPECT_EQ(prompt->ShowExpress("[要闻]获取信息速递3条,点击打开信息速递！", "http://x/news", nullptr), 1);
  EXPECT_EQ(prompt->Heading().header, "信息速递");
  EXPECT_EQ(prompt->Heading().body, "[要闻]获取信息速递3条,点击打开信息速递！");
  EXPECT_EQ(prompt->Link(), "http://x/news");

  // A press on the close box (as the mouse gives it, to whatever lies there) destroys the prompt,
  // which leaves its registry.
  const QPoint close = prompt->CloseRect().center();
  QWidget* under = prompt->childAt(close);
  EXPECT_EQ(under, nullptr) << "the template's controls only give the rectangles";
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(close), prompt->mapToGlobal(QPointF(close)), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(under != nullptr ? under : prompt, &press);
  EXPECT_TRUE(prompt->IsDestroyed());
  EXPECT_TRUE(registry.empty());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(InfoPromptWindowTest, ClicksOnTheTextOfEachKind) {
  // A signal: the prompt stays open.
  CDlgAutoInfoPrompt* signal = CDlgAutoInfoPrompt::GetOrCreate(registry);
  foundation::CStockRecord stock;
  stock.SetCode(foundation::StockCode(0x1101, "600000"));
  signal->SetSignal(stock, 5);
  signal->SetText("[预警：浦发银行]条件：突破 \r\n日期：20240105 \r\n时间：09:31:00");
  EXPECT_EQ(signal->Heading().header, "预警：浦发银行");
  EXPECT_EQ(signal->Heading().body, "条件：突破 \r\n日期：20240105 \r\n时间：09:31:00");
  signal->ClickAt(signal->TextRect().center());
  EXPECT_FALSE(signal->IsDestroyed());
  // The pin repaints and stays; elsewhere nothing happens.
  signal->ClickAt(signal->PinRect().center());
  signal->ClickAt(QPoint(1, 1));
  EXPECT_FALSE(signal->IsDestroyed());
  EXPECT_EQ(signal->HitTest(QPoint(1, 1)), 0);
  delete signal;

  // An express prompt closes after its link went.
  CDlgAutoInfoPrompt* express = CDlgAutoInfoPrompt::GetOrCreate(registry);
  express->ShowExpress("要闻", "http://x/news", nullptr);
  express->ClickAt(express->TextRect().center());
  EXPECT_TRUE(express->IsDestroyed());
  EXPECT_TRUE(registry.empty());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  // A server prompt: the tree entry of its file and the title download; without the information
  // windows the user hears that it is not available yet.
  std::vector<std::string> downloads;
  bool received = false;
  html::InfoPromptServices services;
  services.openInfoTreeBrowser = [&](bool answerReceived) {
    received = answerReceived;
    return true;
  };
  services.showTitleDownload = [&](const std::string& section, const std::string& key) {
    downloads.push_back(section + "/" + key);
    return true;
  };
  html::InstallInfoPromptServices(services);
  CDlgAutoInfoPrompt* server = CDlgAutoInfoPrompt::GetOrCreate(registry);
  const std::vector<std::byte> answer = PromptAnswer("[公告]系统维护", 1, "Info\\News\\公告0001.txt");
  CommEvent event = CompleteEvent(answer);
  server->OnCommData(0, reinterpret_cast<platform::LParam>(&event));
  server->ClickAt(server->TextRect().center());
  EXPECT_TRUE(received);
  EXPECT_EQ(downloads, std::vector<std::string>{"_系统信息_/公告0001"});
  const std::string tree = foundation::GetPathByKind(foundation::path_kind::kSetting) + "InfoTree.ini";
  platform::ClearProfileCache();
  EXPECT_EQ(platform::ReadProfileString(tree, "_系统信息_", "公告0001", ""), "公告0001\\公告0001;公告0001\\%s");
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  html::InstallInfoPromptServices({});
  platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::Ok);
  CDlgAutoInfoPrompt* alone = CDlgAutoInfoPrompt::GetOrCreate(registry);
  alone->OnCommData(0, reinterpret_cast<platform::LParam>(&event));
  alone->ClickAt(alone->TextRect().center());
  EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"「下载资讯标题」暂不可用"});
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(InfoPromptWindowTest, TheSignalHookReplacesThePromptThread) {
  html::InstallAutoInfoPrompt();
  childframe::SignalPromptHook hook = childframe::InstallSignalPromptHook({});
  ASSERT_TRUE(hook);
  foundation::CStockRecord stock;
  stock.SetCode(foundation::StockCode(0x1101, "600036"));
  hook("[选股：招商银行]条件：放量 \r\n日期：20240105 \r\n时间：10:00:00", stock, 0);
  ASSERT_EQ(html::SignalPromptRegistry().size(), 1u);
  CDlgAutoInfoPrompt* prompt = *html::SignalPromptRegistry().begin();
  EXPECT_TRUE(prompt->IsAlarm());
  EXPECT_EQ(prompt->Heading().header, "选股：招商银行");
  html::RemoveAutoInfoPrompt();
  EXPECT_TRUE(html::SignalPromptRegistry().empty());
}

TEST(NoticeText, KindsAddressesAndSizes) {
  struct KindCase {
    const char* text;
    int mode;
    html::NoticeKind kind;
  };
  const KindCase kinds[] = {
      {"http://x/a", 0, html::NoticeKind::kAddress},
      {"  HTTP://X", 0, html::NoticeKind::kAddress},
      {"www.x.cn", 0, html::NoticeKind::kAddress},
      {"<html><body>公告</body></html>", 0, html::NoticeKind::kHtml},
      {"<HTML>", 0, html::NoticeKind::kHtml},
      {"html 无括号", 0, html::NoticeKind::kPlain},
      {"a < b > c", 0, html::NoticeKind::kPlain},
      {"系统维护", 0, html::NoticeKind::kPlain},
      {"系统维护", 1, html::NoticeKind::kAddress},
  };
  for (const KindCase& c : kinds) EXPECT_EQ(html::ClassifyNoticeText(c.text, c.mode), c.kind) << c.text;

  struct AddressCase {
    const char* text;
    const char* address;
    int width;
    int height;
    const char* title;
  };
  const AddressCase addresses[] = {
      {"http://x;400;300;标题", "http://x", 400, 300, "标题"},
      {"http://x;400;300", "http://x", 400, 300, ""},
      {"http://x;5", "http://x;5", -1, -1, ""},
      {"  http://x", "http://x", -1, -1, ""},
      {"http://x;a;b;c", "http://x", 0, 0, "c"},
  };
  for (const AddressCase& c : addresses) {
    const html::NoticeAddress got = html::SplitNoticeAddress(c.text);
    EXPECT_EQ(got.address, c.address) << c.text;
    EXPECT_EQ(got.width, c.width) << c.text;
    EXPECT_EQ(got.height, c.height) << c.text;
    EXPECT_EQ(got.title, c.title) << c.text;
  }

  struct SizeCase {
    int lines, lineHeight, widest;
    QSize main;
    QSize size;
  };
  const SizeCase sizes[] = {
      {2, 16, 60, {}, {200, 3 * 23 + 40}},
      {1, 12, 60, {}, {200, 100}},
      {3, 16, 500, {}, {520, 4 * 23 + 40}},
      {3, 16, 500, {400, 120}, {360, 80}},
      {40, 16, 100, {1000, 700}, {200, 660}},
  };
  for (const SizeCase& c : sizes) EXPECT_EQ(html::PlainNoticeSize(c.lines, c.lineHeight, c.widest, c.main), c.size);
}

class NoticeWindowTest : public ::testing::Test {
 protected:
  void TearDown() override {
    delete window;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  html_test::FakeHostScope hosts;
  CDlgPrompt* window = nullptr;
};

TEST_F(NoticeWindowTest, PlainTextSizesItselfAndAnEmptyTextHides) {
  window = new CDlgPrompt(nullptr, "", &window);
  EXPECT_FALSE(window->ShowPrompt(controls::sw::kShow)) << "no empty window";
  EXPECT_FALSE(window->isVisible());
  window->SetPromptText("第一行\r\n第二行", false);
  EXPECT_FALSE(window->PageShown());
  EXPECT_EQ(window->windowTitle(), "信息提示");
  EXPECT_EQ(window->TextBox().toPlainText().toStdString(), "第一行\n第二行");
  const int h = QFontMetrics(window->TextBox().font()).height();
  EXPECT_EQ(window->size(), QSize(200, std::max(3 * (h + 7) + 40, 100)));
  EXPECT_TRUE(window->ShowPrompt(controls::sw::kShow));
  EXPECT_TRUE(window->isVisible());
  window->SetPromptText("   ", false);
  EXPECT_FALSE(window->isVisible());
  // The show timer brings a hidden window back.
  window->SetPromptText("再来一次", true);
  EXPECT_TRUE(window->HasTimer(CDlgPrompt::kShowTimer));
}

TEST_F(NoticeWindowTest, AddressesAndHtmlShowInOnePage) {
  window = new CDlgPrompt(nullptr, "", &window);
  window->SetPromptText("http://x;400;300;标题", false);
  ASSERT_TRUE(window->PageShown());
  ASSERT_NE(window->Page(), nullptr);
  EXPECT_EQ(window->PromptText(), "http://x");
  EXPECT_EQ(window->size(), QSize(400, 300));
  EXPECT_EQ(window->pos(), QPoint(0, 0));
  EXPECT_EQ(window->windowTitle(), "标题");
  EXPECT_FALSE(window->TextBox().isVisibleTo(window));
  ASSERT_NE(hosts.last, nullptr);
  EXPECT_EQ(hosts.last->navigations.back(), "http://x");

  window->SetPromptText("http://x;5", false);
  EXPECT_EQ(window->PromptText(), "http://x;5");

  html::CZQHtmlManView* page = window->Page();
  const std::string html = "<html><head><title>维护公告</title></head><body>今晚维护</body></html>";
  window->SetPromptText(html, false);
  EXPECT_EQ(window->Page(), page) << "one page for every notice";
  const std::string notice = foundation::GetPathByKind(foundation::path_kind::kSetting) + "Notice.cfg";
  EXPECT_EQ(window->PromptText(), notice);
  EXPECT_EQ(testsupport::ReadFile(notice), html);
  ASSERT_FALSE(hosts.last->htmlTexts.empty());
  EXPECT_EQ(hosts.last->htmlTexts.back(), html + "@" + html::kNoticeBaseUrl);
  EXPECT_EQ(window->windowTitle(), "提示");
  // Titles that name the notice file or the blank page leave the caption; another takes it.
  for (const std::string& ignored : {notice, std::string("NOTICE.CFG"), std::string(html::kNoticeBaseUrl)}) {
    window->OnTitleChange(&ignored);
    EXPECT_EQ(window->windowTitle(), "提示") << ignored;
  }
  window->OnTitleChange(nullptr);
  const std::string title = "维护公告";
  window->OnTitleChange(&title);
  EXPECT_EQ(window->windowTitle(), "维护公告");

  // Back to plain text: the page goes, the text box comes.
  window->SetPromptText("只是文字", false);
  EXPECT_FALSE(window->PageShown());
  EXPECT_FALSE(page->isVisibleTo(window));
}

TEST_F(NoticeWindowTest, TheStripAndTheHoverPopUp) {
  QImage strip(32, 21, QImage::Format_RGB32);
  strip.fill(Qt::blue);
  const std::string setting = foundation::GetPathByKind(foundation::path_kind::kSetting);
  ASSERT_TRUE(strip.save(QString::fromStdString(setting + "prompt.bmp"), "BMP"));
  window = new CDlgPrompt(nullptr, "有条纹的提示", &window);
  EXPECT_TRUE(window->HasStrip());
  EXPECT_EQ(window->CloseBox(), QRect(window->width() - 21, 0, 21, 21));
  delete window;
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(window, nullptr) << "the slot is cleared";

  window = new CDlgPrompt(nullptr, "http://x/tip", &window, html::kPromptTemplate, 1);
  EXPECT_FALSE(window->HasStrip());
  EXPECT_TRUE(window->PageShown()) << "a hover pop-up shows its text as an address";
  EXPECT_TRUE(window->HasTimer(CDlgPrompt::kLeaveTimer));
  window->setGeometry(100, 100, 200, 120);
  const QRect frame = window->frameGeometry();
  EXPECT_FALSE(window->CloseIfPointerLeft(frame.center()));
  EXPECT_FALSE(window->CloseIfPointerLeft(QPoint(frame.center().x(), frame.top() - 10))) << "into the 22 pixels above";
  EXPECT_TRUE(window->CloseIfPointerLeft(QPoint(frame.center().x(), frame.top() - 30)));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(window, nullptr);
}

TEST(UpdateLauncher, OneStartPerCallAndAFailedStartShowsNothing) {
  platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::Ok);
  html::StartUpdateProgramThread();  // nothing installed: nothing happens
  int starts = 0;
  bool running = false;
  html::InstallUpdateCheckStarter([&] {
    if (running) return false;
    ++starts;
    running = true;
    return true;
  });
  html::StartUpdateProgramThread();
  EXPECT_EQ(starts, 1);
  html::StartUpdateProgramThread();
  EXPECT_EQ(starts, 1) << "none while one runs";
  running = false;
  html::StartUpdateProgramThread();
  EXPECT_EQ(starts, 2) << "a fresh check after the first ended";
  html::InstallUpdateCheckStarter([] { return false; });
  html::StartUpdateProgramThread();
  EXPECT_TRUE(boxes.Texts().empty());
  html::InstallUpdateCheckStarter({});
}

}  // namespace
