// The information page (CViewInfo) with a recording browser pane: what it asks for by page kind,
// provider value and user item, how the local provider's answers to those requests become title
// tabs and texts, how a received text is shown (text, written page or address), the title list,
// the page-file word, the provider settings dialog, and answers that are cut short or damaged.

#include <gtest/gtest.h>

#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMenu>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "childframe/CZQChildFrame.h"
#include "foundation/InfoSites.h"
#include "foundation/PacketTypes.h"
#include "frame/AppProfile.h"
#include "grids/controls/COrvCoolTab.h"
#include "grids/controls/CoolTabHosts.h"
#include "info/service/CViewInfo.h"
#include "info/service/InfoBrowserPane.h"
#include "info/service/InfoPageViews.h"
#include "info/service/InfoProviderSettings.h"
#include "info/service/InfoTextCtrl.h"
#include "info/service/InfoViewTexts.h"
#include "marketdata/CLocalDataProvider.h"
#include "foundation/OutsideRecords.h"
#include "pages/CZQMultiDocTemplate.h"
#include "platform/Archive.h"
#include "platform/ByteWriter.h"
#include "platform/Gbk.h"
#include "platform/MessageBox.h"
#include "platform/PopupMenu.h"
#include "platform/Profile.h"
#include "settings/CSysConfig.h"
#include "tests/marketdata/MarketDataFixture.h"
#include "tests/support/TestFolder.h"
#include "tools/sampledata/SampleInformation.h"

namespace info {
namespace {

namespace iv = info_view;

// --- The text rules on their own ---

TEST(InfoViewTexts, HtmlAndAddressTestsDecideThePane) {
  struct Case {
    const char* text;
    bool html;
    bool address;
    bool singleLine;
  };
  const Case cases[] = {
      {"<p>x", true, false, false},          {"<Pxx", true, false, false},
      {"<p>", false, false, false},          {"<html><body>", false, false, false},
      {"http://a.b/c", false, true, true},   {"WWW.a.b", false, true, true},
      {"http", false, false, false},         {"http://a.b/c\r\nsecond", false, true, false},
      {"http://a.b/c\r\n", false, true, true}, {"ftp://a.b", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(IsHtmlInfoText(c.text), c.html);
    EXPECT_EQ(IsAddressInfoText(c.text), c.address);
    EXPECT_EQ(IsSingleLineAddress(c.text), c.singleLine);
  }
  EXPECT_FALSE(IsSingleLineAddress("http://" + std::string(249, 'a'))) << "256 characters are too many";
  EXPECT_TRUE(IsSingleLineAddress("http://" + std::string(248, 'a')));
}

TEST(InfoViewTexts, ThePageHeadComesInItsOrderAndTheTitleStaysText) {
  InfoPageStyle style;
  style.text = QColor(1, 2, 3);
  style.back = QColor(4, 5, 6);
  style.fontFace = "宋体";
  style.fontHeight = -16;
  const std::string title = "<b>A&B</b>";
  EXPECT_EQ(BuildInfoPageHead(style, &title, InfoCharset::kGb2312),
            "<HEAD><meta http-equiv=Content-Type content=text/html;charset=gb2312><BASEFONT face=宋体 size=4 ></HEAD>"
            "<title>&lt;b&gt;A&amp;B&lt;/b&gt;</title><BODY text=#010203 bgColor=#040506 ></body>");
  style.fontFace.clear();
  EXPECT_EQ(BuildInfoPageHead(style, nullptr, InfoCharset::kBig5),
            "<HEAD><meta http-equiv=Content-Type content=text/html;charset=BIG5></HEAD>"
            "<BODY text=#010203 bgColor=#040506 ></body>");
  EXPECT_EQ(BuildInfoPageHead(style, nullptr, InfoCharset::kNone), "</HEAD><BODY text=#010203 bgColor=#040506 ></body>")
      << "without a selected title: neither the charset line nor <HEAD>";
}

foundation::InfoRecord TitleRecord(std::uint32_t date, std::uint32_t time, const std::string& title, bool big5 = false) {
  foundation::InfoRecord record{};
  std::vector<std::byte> bytes(256, std::byte{0});
  platform::ByteWriter writer{std::span<std::byte>(bytes)};
  writer.Seek(3);
  writer.WriteU32LE(date);
  writer.WriteU32LE(time);
  writer.WriteGbkText(title, 64, platform::ByteWriter::TextField::kTerminated);
  std::copy(bytes.begin(), bytes.end(), record.begin());
  if (big5) record[kTitleBig5FlagAt] = std::byte{1};
  return record;
}

TEST(InfoViewTexts, RowsShowDateAndTimeNewestFirst) {
  EXPECT_EQ(FormatInfoTitleRow(20240328, 93000, "甲"), "2024年03月28日09:30:00   甲");
  EXPECT_EQ(FormatInfoTitleRow(20240328, 0, "甲"), "2024年03月28日   甲");
  EXPECT_EQ(FormatInfoTitleRow(0, 93000, "甲"), "09:30:00   甲");
  EXPECT_EQ(FormatInfoTitleRow(0, 0, "甲"), "甲");
  std::vector<foundation::InfoRecord> titles = {TitleRecord(20240328, 93000, "早"), TitleRecord(20240327, 150000, "昨"),
                                               TitleRecord(20240328, 100000, "晚")};
  SortTitlesNewestFirst(titles);
  EXPECT_EQ(foundation::InfoRecordTitle(titles[0]), "晚");
  EXPECT_EQ(foundation::InfoRecordTitle(titles[1]), "早");
  EXPECT_EQ(foundation::InfoRecordTitle(titles[2]), "昨");
}

TEST(InfoViewTexts, ProviderValuesAndUserItems) {
  EXPECT_EQ(ExpandAddressTemplate(" http://f.example.com/%s.html ", "000001"), "http://f.example.com/000001.html");
  EXPECT_EQ(ExpandAddressTemplate("http://f.example.com/", "000001"), "") << "no %s: an information path";
  EXPECT_EQ(ExpandAddressTemplate("%s.idx;%s;txt", "000001"), "");
  struct Case {
    const char* value;
    bool address;
    const char* text;
  };
  const Case cases[] = {{"1,http://a.example.com/", true, "http://a.example.com/"}, {"0,notes.txt", false, "notes.txt"},
                        {"notes.txt", false, "notes.txt"},                       {"1,", true, ""},
                        {"", false, ""},                                          {"2,x,y", false, "x"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const UserInfoItem item = ParseUserInfoItem(c.value);
    EXPECT_EQ(item.address, c.address);
    EXPECT_EQ(item.text, c.text);
  }
  EXPECT_EQ(KeyFormatAfterKindChange(36), foundation::kInfoKeyAfterClose);
  EXPECT_EQ(KeyFormatAfterKindChange(105), foundation::kInfoKeyAfterClose);
  EXPECT_EQ(KeyFormatAfterKindChange(96), foundation::kInfoKeyIntraday);
  EXPECT_EQ(KindOfKeyFormat("%s盘后资讯路径"), 105);
}

TEST(InfoViewTexts, AnswerTextsAndSavedRecordsAreReadWithinWhatArrived) {
  std::vector<std::byte> answer(430, std::byte{0});
  platform::ByteWriter writer{std::span<std::byte>(answer)};
  writer.Seek(416);
  writer.WriteI32LE(1000);
  writer.WriteBytes(std::as_bytes(std::span("abcdefghij", 10)));
  std::string text = "unchanged";
  ASSERT_TRUE(ReadInfoAnswerText(answer, text));
  EXPECT_EQ(text, "abcdefghij") << "a length beyond what arrived is cut to it";
  writer.Seek(416);
  writer.WriteI32LE(-1);
  text = "unchanged";
  EXPECT_FALSE(ReadInfoAnswerText(answer, text));
  EXPECT_EQ(text, "unchanged");
  for (std::size_t size = 0; size < 420; size += 7) {
    EXPECT_FALSE(ReadInfoAnswerText(std::span(answer).first(size), text)) << size;
  }
  // Saved records: whole ones only.
  std::vector<std::byte> saved(520 * 2 + 100, std::byte{0});
  const foundation::InfoRecord first = TitleRecord(20240101, 0, "一");
  std::copy(first.begin(), first.end(), saved.begin());
  const auto code = foundation::StockCode(0x1101, "600000").ToBytes();
  std::copy(code.begin(), code.end(), saved.begin() + 256);
  std::memcpy(saved.data() + 264, "%sF10资讯路径;本地资讯; ;infopath.ini", 20);
  const std::vector<SavedInfoTitle> titles = ReadSavedInfoTitles(saved);
  ASSERT_EQ(titles.size(), 2u);
  EXPECT_EQ(foundation::InfoRecordTitle(titles[0].record), "一");
  EXPECT_EQ(titles[0].code, foundation::StockCode(0x1101, "600000"));
}

// --- The view ---

class RecordingPane : public CInfoBrowserPane {
 public:
  using CInfoBrowserPane::CInfoBrowserPane;
  void SetTitle(const std::string& title) override { this->title = title; }
  void SetBarsVisible(int bars) override { this->bars = bars; }
  void Navigate(const std::string& address) override {
    navigations.push_back(address);
    if (!address.empty()) current = address;
  }
  std::string GetAddress() const override { return current; }
  bool Serialize(platform::Archive& archive) override {
    if (archive.IsStoring()) return archive.WriteString(current);
    return archive.ReadString(current);
  }
  std::string title;
  int bars = -1;
  std::vector<std::string> navigations;
  std::string current;
};

class InfoViewTest : public MarketDataTest {
 protected:
  void SetUp() override {
    MarketDataTest::SetUp();
    config_.LoadDefaults();
    foundation::ResetInfoProviderName();
    ASSERT_EQ(Build(Shanghai({Instrument(0x1101, "600000", "样例甲")})), 1);
    ASSERT_EQ(Build(Shenzhen({Instrument(0x1201, "000001", "样例乙")})), 1);
    InstallInfoBrowserPaneFactory([this](QWidget* parent) {
      auto* pane = new RecordingPane(parent);
      panes_.push_back(pane);
      return pane;
    });
  }
  void TearDown() override {
    view_ = nullptr;
    frame_.reset();
    InstallInfoBrowserPaneFactory({});
    foundation::ResetInfoProviderName();
    MarketDataTest::TearDown();
  }
  static std::string SettingsPath(const char* file) { return testsupport::ProgramFolder() + "Setting/" + file; }
  static void WriteValue(const char* provider, const char* key, const char* value) {
    ASSERT_TRUE(platform::WriteProfileString(SettingsPath("infopath.ini"), provider, key, value));
  }
  CViewInfo& Open(int kind, int subKind, foundation::StockCode code) {
    // The panes die with the view they belong to.
    panes_.clear();
    frame_ = std::make_unique<childframe::CZQChildFrame>();
    frame_->resize(640, 480);
    view_ = new CViewInfo(frame_.get());
    view_->resize(640, 480);
    settings::CodeRecord record;
    record.kind = kind;
    record.flags = subKind;
    record.code = code;
    view_->AssignCodeRecord(record);
    return *view_;
  }
  // The request the view sends now, built again with its last tag.
  std::vector<std::byte> Request() {
    childframe::StockItemList items;
    return view_->BuildRequest(view_->LastTag(), 0, items);
  }
  void Deliver(std::span<const std::byte> answer) {
    CommEvent event;
    event.state = comm_event::kAnswerComplete;
    event.answer = answer.data();
    event.totalLength = static_cast<std::int32_t>(answer.size());
    event.receivedLength = event.totalLength;
    view_->OnCommData(&event);
  }
  RecordingPane* Pane() const { return panes_.empty() ? nullptr : panes_.back(); }
  std::string Text() const { return view_->TextPane()->toPlainText().toStdString(); }

  settings::CSysConfig config_;
  settings::ScopedSysConfig scope_{&config_};
  std::unique_ptr<childframe::CZQChildFrame> frame_;
  CViewInfo* view_ = nullptr;
  std::vector<RecordingPane*> panes_;
};

TEST_F(InfoViewTest, TheProviderItemShowsOnlyWithTwoProviders) {
  WriteValue("甲", "上证F10资讯路径", "x");
  {
    CViewInfo& view = Open(80, 96, foundation::StockCode(0x1101, "600000"));
    EXPECT_TRUE(view.TabStrip()->HasFixedItem(iv::kTitleMenuItem));
    EXPECT_FALSE(view.TabStrip()->HasFixedItem(iv::kProviderItem));
  }
  WriteValue("乙", "上证F10资讯路径", "y");
  CViewInfo& view = Open(80, 96, foundation::StockCode(0x1101, "600000"));
  ASSERT_TRUE(view.TabStrip()->HasFixedItem(iv::kProviderItem));
  EXPECT_TRUE(view.TabStrip()->HasFixedItemText(iv::kProviderItem, "配置^"));
}

TEST_F(InfoViewTest, AnAddressTemplateOpensInTheBrowserAndSendsNothing) {
  WriteValue("网上", "深证F10资讯路径", "http://f10.example.com/stock/%s.html");
  CViewInfo& view = Open(80, 96, foundation::StockCode(0x1201, "000001"));
  view.RequestData();
  EXPECT_TRUE(Request().empty());
  ASSERT_NE(Pane(), nullptr);
  EXPECT_EQ(Pane()->current, "http://f10.example.com/stock/000001.html");
  EXPECT_EQ(Pane()->title, "[个股资料]");
  EXPECT_EQ(view.BrowserMode(), 1);
  EXPECT_EQ(view.StartAddress(), "http://f10.example.com/stock/000001.html");
  EXPECT_EQ(view.GetCodeRecord()->flags, 28490);
  EXPECT_EQ(view.Caption(), "样例乙");
}

TEST_F(InfoViewTest, AValueWithoutPercentSIsAnInformationPath) {
  WriteValue("网上", "深证F10资讯路径", "http://f10.example.com/");
  CViewInfo& view = Open(80, 96, foundation::StockCode(0x1201, "000001"));
  view.RequestData();
  const std::vector<std::byte> request = Request();
  ASSERT_FALSE(request.empty());
  EXPECT_EQ(foundation::PacketTypeOf(request), iv::kTitleRequest);
  EXPECT_EQ(foundation::PacketKeyOf(request), view.Token());
  EXPECT_TRUE(panes_.empty()) << "no browser pane for an information path";
}

TEST_F(InfoViewTest, UserItemsOpenAnAddressOrAskForTheirFile) {
  ASSERT_TRUE(platform::WriteProfileString(SettingsPath("userdefinfo.ini"), "一", "网页", "1,http://a.example.com/"));
  ASSERT_TRUE(platform::WriteProfileString(SettingsPath("userdefinfo.ini"), "一", "公告", "0,notice.txt"));
  ASSERT_TRUE(platform::WriteProfileString(SettingsPath("userdefinfo.ini"), "二", "新闻", "news.txt"));
  {
    CViewInfo& view = Open(80, 28514, foundation::StockCode(0x1101, "600000"));
    view.RequestData();
    ASSERT_NE(Pane(), nullptr);
    EXPECT_EQ(Pane()->current, "http://a.example.com/");
    EXPECT_EQ(view.BrowserMode(), 1);
  }
  struct Case {
    int subKind;
    const char* path;
  };
  for (const Case& c : {Case{28515, "notice.txt"}, Case{28516, "news.txt"}}) {
    SCOPED_TRACE(c.subKind);
    Open(80, c.subKind, foundation::StockCode(0x1101, "600000"));
    view_->RequestData();
    const std::vector<std::byte> request = Request();
    ASSERT_GE(request.size(), 420u);
    EXPECT_EQ(foundation::PacketTypeOf(request), iv::kFileRequest);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(request.data() + 228)), c.path);
  }
  for (int subKind : {28517, 28512, 28691, 104}) {
    SCOPED_TRACE(subKind);
    Open(80, subKind, foundation::StockCode(0x1101, "600000"));
    EXPECT_TRUE(Request().empty()) << "no item, outside the range or embedded: nothing";
  }
}

TEST_F(InfoViewTest, AnInstrumentChangeInListModeChoosesTheKeyOfThePageKind) {
  CViewInfo& view = Open(80, 101, foundation::StockCode(0x1101, "600000"));
  ASSERT_TRUE(view.TabStrip()->IsListMode());
  settings::CodeRecord record = *view.GetCodeRecord();
  record.code = foundation::StockCode(0x1201, "000001");
  const int afterClose = 36;
  EXPECT_EQ(view.SetStock(&record, 0, &afterClose), 1);
  EXPECT_EQ(view.KeyFormat(), foundation::kInfoKeyAfterClose);
  const int intraday = 96;
  view.SetStock(&record, 0, &intraday);
  EXPECT_EQ(view.KeyFormat(), foundation::kInfoKeyIntraday);
  EXPECT_EQ(view.GetCodeRecord()->flags, 96);
  EXPECT_EQ(view.SetStock(nullptr, 0, nullptr), 0);
}

TEST_F(InfoViewTest, TheLocalProvidersAnswersBecomeTabsAndTexts) {
  std::string error;
  ASSERT_TRUE(sampledata::WriteSampleInformation(true, &error)) << error;
  foundation::ResetInfoProviderName();
  CViewInfo& view = Open(80, 96, foundation::StockCode(0x1101, "600000"));
  view.RequestData();
  const std::vector<std::byte> titles = Request();
  ASSERT_EQ(foundation::PacketTypeOf(titles), iv::kTitleRequest);
  const marketdata::local_answers::Answer titleAnswer = marketdata::local_answers::AnswerTextFile(titles);
  ASSERT_FALSE(titleAnswer.empty());
  Deliver(titleAnswer);
  ASSERT_EQ(view.TabStrip()->GetItemCount(), 4);
  EXPECT_EQ(view.TabStrip()->GetItemPtr(0)->text, "公司概况");
  EXPECT_EQ(view.TabStrip()->GetCurSel(), 0);
  // The first title was asked for at once: its text comes back as the range of the text file.
  const std::vector<std::byte> first = Request();
  ASSERT_EQ(foundation::PacketTypeOf(first), iv::kTextRequest);
  Deliver(marketdata::local_answers::AnswerTextFile(first));
  EXPECT_EQ(view.BrowserMode(), 0);
  EXPECT_EQ(Text().substr(0, Text().find('\n')), "【公司概况】");
  EXPECT_NE(Text().find("样例股份有限公司"), std::string::npos);
  EXPECT_EQ(Text().find("【财务分析】"), std::string::npos) << "only the title's own range";

  // The third title is HTML: it is written to the html folder and shown in the browser pane, under
  // the tab strip.
  view.TabStrip()->SetCurSel(2, 1);
  grids::CoolTabNotify notify{grids::cool_tab::kNotifySelected, view.TabStrip()};
  view.OnTabNotify(2, &notify);
  Deliver(marketdata::local_answers::AnswerTextFile(Request()));
  EXPECT_EQ(view.BrowserMode(), 1);
  ASSERT_NE(Pane(), nullptr);
  EXPECT_EQ(Pane()->current, view.ContentFile());
  const std::string page = platform::GbkToUtf8(testsupport::ReadFile(view.ContentFile()));
  EXPECT_EQ(page.rfind("<HEAD><meta http-equiv=Content-Type content=text/html;charset=gb2312>", 0), 0u) << page;
  EXPECT_NE(page.find("<p><b>【股东研究】</b></p>"), std::string::npos);

  // An answer of another view, or of an older tag, changes nothing.
  std::vector<std::byte> foreign(titleAnswer.begin(), titleAnswer.end());
  foreign[4] = static_cast<std::byte>(static_cast<std::uint8_t>(foreign[4]) + 1);
  view.TabStrip()->DeleteAllItems();
  Deliver(foreign);
  EXPECT_EQ(view.TabStrip()->GetItemCount(), 0);
  Deliver(titleAnswer);
  EXPECT_EQ(view.TabStrip()->GetItemCount(), 0) << "the tag moved on with the last title";
}

TEST_F(InfoViewTest, DamagedTitleAnswersAreReadWithinBounds) {
  std::string error;
  ASSERT_TRUE(sampledata::WriteSampleInformation(true, &error)) << error;
  foundation::ResetInfoProviderName();
  CViewInfo& view = Open(80, 96, foundation::StockCode(0x1101, "600000"));
  view.RequestData();
  const marketdata::local_answers::Answer answer = marketdata::local_answers::AnswerTextFile(Request());
  ASSERT_GT(answer.size(), 420u);
  // Every prefix that cuts the data short (the answer ends with one byte after its data).
  for (std::size_t size = 0; size + 1 < answer.size(); ++size) {
    Deliver(std::span(answer).first(size));
    ASSERT_EQ(view.TabStrip()->GetItemCount(), 0) << "a prefix of " << size << " bytes";
  }
  // Data that is not 16 + n × 256 bytes, a length beyond what arrived, random bytes.
  std::vector<std::byte> odd(answer.begin(), answer.end());
  odd.insert(odd.end() - 1, std::byte{7});
  platform::ByteWriter writer{std::span<std::byte>(odd)};
  writer.Seek(416);
  writer.WriteI32LE(static_cast<std::int32_t>(odd.size() - 420));
  Deliver(odd);
  EXPECT_EQ(view.TabStrip()->GetItemCount(), 0);
  std::vector<std::byte> longer(answer.begin(), answer.end());
  platform::ByteWriter stretch{std::span<std::byte>(longer)};
  stretch.Seek(416);
  stretch.WriteI32LE(1 << 30);
  Deliver(longer);
  EXPECT_EQ(view.TabStrip()->GetItemCount(), 0);
  std::mt19937 random(138);
  for (int round = 0; round < 200; ++round) {
    std::vector<std::byte> junk(answer.begin(), answer.end());
    for (int i = 0; i < 40; ++i) junk[random() % junk.size()] = static_cast<std::byte>(random());
    junk[4] = answer[4];
    junk[5] = answer[5];
    junk[6] = answer[6];
    junk[7] = answer[7];
    Deliver(junk);
  }
  // Text answers whose length is beyond what arrived show what arrived.
  view.RequestData();
  const std::vector<std::byte> again = Request();
  std::vector<std::byte> text(again.begin(), again.begin() + 420);
  text[0] = std::byte{0x03};
  const char body[] = "短文本";
  const std::string gbk = platform::Utf8ToGbk(body);
  for (char c : gbk) text.push_back(static_cast<std::byte>(c));
  platform::ByteWriter textWriter{std::span<std::byte>(text)};
  textWriter.Seek(416);
  textWriter.WriteI32LE(100000);
  Deliver(text);
  EXPECT_EQ(Text(), "短文本");
}

TEST_F(InfoViewTest, ContentGoesToTheTextOrTheBrowserByItsForm) {
  CViewInfo& view = Open(80, 96, foundation::StockCode(0x1101, "600000"));
  view.ShowInfoContent("<html><body>x</body></html>", -1, nullptr);
  EXPECT_EQ(view.BrowserMode(), 0);
  EXPECT_EQ(Text(), "<html><body>x</body></html>");
  view.ShowInfoContent("http://a.example.com/\r\nmore", -1, nullptr);
  EXPECT_EQ(view.BrowserMode(), 0);
  EXPECT_TRUE(panes_.empty());
  view.ShowInfoContent("http://a.example.com/page", 0, nullptr);
  EXPECT_EQ(view.BrowserMode(), 1);
  ASSERT_NE(Pane(), nullptr);
  EXPECT_EQ(Pane()->current, "http://a.example.com/page");
  // No title tab selected: the page has neither the charset line nor <HEAD>.
  const std::string title = "标题";
  view.ShowInfoContent("<P>正文", -1, &title);
  std::string page = platform::GbkToUtf8(testsupport::ReadFile(view.ContentFile()));
  EXPECT_EQ(page.find("<HEAD>"), std::string::npos) << page;
  EXPECT_EQ(page.find("charset"), std::string::npos);
  EXPECT_NE(page.find("<title>标题</title>"), std::string::npos);
  EXPECT_TRUE(page.ends_with("<BODY text=#FFFF00 bgColor=#000000 ></body><P>正文")) << page;
  // A BIG5 title gives the BIG5 line.
  view.TabStrip()->AddItem(0, 0, "x", -1, 1);
  view.TabStrip()->SetCurSel(0, 1);
  const_cast<std::vector<foundation::InfoRecord>&>(view.Titles()).push_back(TitleRecord(20240101, 0, "x", true));
  view.ShowInfoContent("<p>big5", -1, nullptr);
  page = testsupport::ReadFile(view.ContentFile());
  EXPECT_EQ(page.rfind("<HEAD><meta http-equiv=Content-Type content=text/html;charset=BIG5>", 0), 0u);
}

TEST_F(InfoViewTest, TextInAStandAloneViewRemovesItsTabStrip) {
  CViewInfo& view = Open(80, 96, foundation::StockCode(0x1101, "600000"));
  view.SetTabMode(1);
  view.ShowInfoContent("text", 0, nullptr);
  EXPECT_NE(view.TabStrip(), nullptr);
  view.SetTabMode(0);
  view.ShowInfoContent("text", 0, nullptr);
  EXPECT_EQ(view.TabStrip(), nullptr);
  EXPECT_EQ(view.ExpandTitleTabs(1), 0);
}

TEST_F(InfoViewTest, AnAddressKeepsSubKind104AndThePageWordRestoresTheModes) {
  CViewInfo& view = Open(80, 104, foundation::StockCode(0x1101, "600000"));
  EXPECT_EQ(view.OrvOpenIE2("http://a.example.com/", 0), 1);
  EXPECT_EQ(view.GetCodeRecord()->flags, 104);
  Open(80, 96, foundation::StockCode(0x1101, "600000"));
  EXPECT_EQ(view_->OrvOpenIE2("http://a.example.com/", 0), 1);
  EXPECT_EQ(view_->GetCodeRecord()->flags, 28490);
  EXPECT_EQ(view_->GetPageTitle(), "信息浏览") << "with its tabs the page shows its caption";
  view_->SetTabMode(0);
  EXPECT_EQ(view_->GetPageTitle(), "浏览器");

  // Stored: browser mode 1 and tab mode 1 as the word 0x0101, then the pane's address.
  view_->SetTabMode(1);
  platform::Archive store;
  ASSERT_TRUE(view_->SerializePage(store));
  const std::span<const std::byte> stored = store.Bytes();
  ASSERT_GE(stored.size(), 2u);
  EXPECT_EQ(std::to_integer<int>(stored[0]), 1);
  EXPECT_EQ(std::to_integer<int>(stored[1]), 1);
  Open(80, 96, foundation::StockCode(0x1101, "600000"));
  platform::Archive load(std::vector<std::byte>(stored.begin(), stored.end()));
  ASSERT_TRUE(view_->SerializePage(load));
  EXPECT_EQ(view_->BrowserMode(), 1);
  EXPECT_EQ(view_->GetTabMode(), 1);
  ASSERT_NE(Pane(), nullptr);
  EXPECT_EQ(Pane()->current, "http://a.example.com/");
  frame_->show();
  QApplication::processEvents();
  EXPECT_TRUE(view_->TabStrip()->isVisible()) << "the tab strip stays above the browser";
  EXPECT_TRUE(Pane()->isVisible());
  EXPECT_GT(Pane()->geometry().top(), 0);
}

TEST_F(InfoViewTest, WithoutABrowserPaneTheViewSaysSo) {
  InstallInfoBrowserPaneFactory({});
  platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::Ok);
  CViewInfo& view = Open(80, 96, foundation::StockCode(0x1101, "600000"));
  EXPECT_EQ(view.OrvOpenIE2("http://a.example.com/", 0), 0);
  ASSERT_EQ(boxes.Texts().size(), 1u);
  EXPECT_EQ(boxes.Texts()[0], "CViewInfo::OrvOpenIE2");
}

TEST_F(InfoViewTest, TheTitleListIsNewestFirst) {
  CViewInfo& view = Open(80, 96, foundation::StockCode(0x1101, "600000"));
  std::vector<foundation::InfoRecord> titles = {TitleRecord(20240328, 93000, "早"), TitleRecord(20240328, 100000, "晚"),
                                               TitleRecord(0, 0, "无日期")};
  InfoTitleList list;
  list.keyFormat = foundation::kInfoKeyF10;
  list.titles = &titles;
  view.SetTitleList(list);
  ASSERT_NE(view.TitleList(), nullptr);
  ASSERT_EQ(view.TitleList()->count(), 3);
  EXPECT_EQ(view.TitleList()->item(0)->text().toStdString(), "2024年03月28日10:00:00   晚");
  EXPECT_EQ(view.TitleList()->item(1)->text().toStdString(), "2024年03月28日09:30:00   早");
  EXPECT_EQ(view.TitleList()->item(2)->text().toStdString(), "无日期");
  EXPECT_EQ(view.TitleList()->currentRow(), 0);
  EXPECT_TRUE(view.ListMode());
  EXPECT_EQ(view.GetTabMode(), 0);
}

TEST_F(InfoViewTest, TheProviderMenuStoresTheChoiceForTheQuoteSite) {
  WriteValue("甲", "上证F10资讯路径", "%s.idx;%s;txt");
  WriteValue("乙", "上证F10资讯路径", "http://b.example.com/%s.html");
  const std::string communication = SettingsPath("Communication.ini");
  ASSERT_TRUE(platform::WriteProfileString(communication, "行情站点信息", "Socket/Http/Https_Cur_Server", "站点一"));
  foundation::ResetInfoProviderName();
  CViewInfo& view = Open(80, 96, foundation::StockCode(0x1101, "600000"));
  std::vector<std::string> offered;
  const auto before = platform::SetPopupMenuAnswerer([&](const QMenu& menu, QPoint) -> std::uint32_t {
    for (QAction* action : menu.actions()) {
      offered.push_back(action->isSeparator() ? "-" : action->text().toStdString() + (action->isChecked() ? "*" : ""));
    }
    return 2;
  });
  EXPECT_EQ(view.ShowProviderMenu(), 1);
  platform::SetPopupMenuAnswerer(before);
  EXPECT_EQ(offered, (std::vector<std::string>{"1、甲*", "2、乙", "-", "设置..."}));
  EXPECT_EQ(platform::ReadProfileString(SettingsPath("FennoStar.ini"), kProviderSection, "站点一", ""), "乙");
  // The new provider's value is an address: the page opens it at once.
  ASSERT_NE(Pane(), nullptr);
  EXPECT_EQ(Pane()->current, "http://b.example.com/600000.html");
  // At the next start the site gets its provider; another site the first section.
  foundation::ResetInfoProviderName();
  EXPECT_EQ(foundation::GetInfoProviderName(), "乙");
  ASSERT_TRUE(platform::WriteProfileString(communication, "行情站点信息", "Socket/Http/Https_Cur_Server", "站点二"));
  foundation::ResetInfoProviderName();
  EXPECT_EQ(foundation::GetInfoProviderName(), "甲");
}

TEST_F(InfoViewTest, TheProviderDialogListsSortedAndTicksByTheProfile) {
  WriteValue("B", "上证F10资讯路径", "x");
  WriteValue("A", "上证F10资讯路径", "y");
  ASSERT_TRUE(platform::WriteProfileString(settings::GetProfileFilePath(), kProviderSection, "A", "0"));
  CZQDlgZiXunSetting dialog(nullptr);
  ASSERT_TRUE(dialog.Create(kProviderSettingsTemplate, nullptr));
  QListWidget* list = dialog.CheckList();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->count(), 2);
  EXPECT_EQ(list->item(0)->text().toStdString(), "A");
  EXPECT_EQ(list->item(1)->text().toStdString(), "B");
  EXPECT_EQ(list->item(0)->checkState(), Qt::Unchecked);
  EXPECT_EQ(list->item(1)->checkState(), Qt::Checked) << "no value counts as ticked";
  EXPECT_EQ(dialog.DropDown()->itemText(0).toStdString(), "A");
  EXPECT_EQ(dialog.DropDown()->currentText().toStdString(), "B") << "the first section is the provider";
  dialog.DropDown()->setCurrentIndex(0);
  dialog.OnOK();
  EXPECT_EQ(platform::ReadProfileString(settings::GetProfileFilePath(), kProviderSection, "B", ""), "1");
  EXPECT_EQ(platform::ReadProfileString(settings::GetProfileFilePath(), kProviderSection, "A", ""), "0");
  EXPECT_EQ(foundation::GetInfoProviderName(), "A");
}

TEST_F(InfoViewTest, WithoutInfopathTheDialogIsEmptyAndOkWritesNothing) {
  CZQDlgZiXunSetting dialog(nullptr);
  ASSERT_TRUE(dialog.Create(kProviderSettingsTemplate, nullptr));
  EXPECT_EQ(dialog.CheckList()->count(), 0);
  EXPECT_EQ(dialog.DropDown()->count(), 0);
  dialog.OnOK();
  EXPECT_TRUE(platform::ReadProfileSection(settings::GetProfileFilePath(), kProviderSection).empty());
}

TEST_F(InfoViewTest, JunkSettingsFilesAreReadWithinBounds) {
  testsupport::WriteFile("Setting/infopath.ini", std::string("\xff\xfe[\x01]\n=\n[") + std::string(5000, 'x') + "\n[a]\nb");
  testsupport::WriteFile("Setting/userdefinfo.ini", std::string("[\n==\n\x80\x80\n[s]\nk=1\n") + std::string(3000, ','));
  CViewInfo& view = Open(80, 96, foundation::StockCode(0x1101, "600000"));
  view.RequestData();
  Request();
  for (int subKind = 28514; subKind < 28520; ++subKind) {
    Open(80, subKind, foundation::StockCode(0x1101, "600000"));
    view_->RequestData();
  }
  SUCCEED();
}

}  // namespace
}  // namespace info

namespace info {
namespace {

TEST(InfoPageViews, ThePagesAreMadeByClassNameAndTheTreePageSaysItsBrowserIsMissing) {
  settings::CSysConfig config;
  config.LoadDefaults();
  settings::ScopedSysConfig scope(&config);
  RegisterInfoPageViews();
  for (const char* name : {"CViewInfo", "CInfoTreeDisp", "CViewSearch"}) {
    SCOPED_TRACE(name);
    std::unique_ptr<views::CZQBaseView> view = pages::CreatePageView(name);
    ASSERT_NE(view, nullptr);
    EXPECT_STREQ(view->GetRuntimeClass()->className, name);
  }
  EXPECT_EQ(pages::GetSystemPageKindName(28496), "信息树浏览");
  CInfoTreeDisp tree;
  tree.resize(300, 200);
  tree.OnInitialUpdate();
  QWidget* panel = tree.GetBrowsePanel();
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(tree.IsPanelStandIn());
  EXPECT_EQ(panel, tree.GetBrowsePanel()) << "made once";
  auto* label = qobject_cast<QLabel*>(panel);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text().toStdString(), "「信息树浏览」暂不可用");
  EXPECT_FALSE(panel->geometry().isEmpty()) << "over the view's drawing area";
}

}  // namespace
}  // namespace info
