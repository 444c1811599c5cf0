// The information text pane on its own (the information view that hosts it comes later): the page
// margins kept in the profile, auto-scrolling by line and by page with its stops and interval,
// answers taken only with the current request tag, and printing with the margins.

#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtPrintSupport/QPrinter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <cstring>
#include <filesystem>
#include <vector>

#include "childframe/CZQChildFrame.h"
#include "childframe/RequestTag.h"
#include "frame/AppProfile.h"
#include "info/service/InfoTextCtrl.h"
#include "info/service/PageMargins.h"
#include "pages/CViewCutPage.h"
#include "pages/CZQDoc.h"
#include "pages/CZQMultiDocTemplate.h"
#include "platform/Gbk.h"
#include "platform/Profile.h"
#include "settings/CSysConfig.h"
#include "settings/CSysOptionItem.h"
#include "tests/support/TestFolder.h"

namespace info {
namespace {

namespace it = info_text;

TEST(PageMarginsTest, ThirtyTwoLettersRoundTripAndAnythingElseKeepsTheDefaults) {
  const PageMargins margins{100, 200, 300, 14400};
  const std::string text = EncodePageMargins(margins);
  ASSERT_EQ(text.size(), 32u);
  EXPECT_EQ(text.find_first_not_of("ABCDEFGHIJKLMNOP"), std::string::npos);
  EXPECT_EQ(DecodePageMargins(text), margins);
  EXPECT_EQ(EncodePageMargins(PageMargins{}).substr(0, 8), "EGCAAAAA") << "612 = 0x264, low nibble first";
  struct Case {
    const char* what;
    std::string value;
  };
  const Case bad[] = {
      {"odd length", text.substr(0, 31)},
      {"too long", text + "AA"},
      {"a letter past P", "Q" + text.substr(1)},
      {"lower case", "e" + text.substr(1)},
      {"a negative margin", std::string(32, 'P')},
      {"empty", ""},
      {"junk", "\x01\xff junk ]]] = ;"},
  };
  for (const Case& c : bad) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(DecodePageMargins(c.value).has_value());
    ASSERT_TRUE(platform::WriteProfileString(frame::AppProfilePath(), kPageMarginSection, kPageMarginKey, c.value));
    EXPECT_EQ(ReadPageMargins(), PageMargins{});
  }
  ASSERT_TRUE(WritePageMargins(margins));
  EXPECT_EQ(ReadPageMargins(), margins);
}

class InfoTextPane : public ::testing::Test {
 protected:
  void SetUp() override {
    config_.LoadDefaults();
    holder_.resize(800, 600);
    pane_ = std::make_unique<CInfoTextCtrl>(&holder_);
  }
  void TearDown() override { pane_.reset(); }
  void Fill(int lines, QSize size) {
    std::string text;
    for (int i = 0; i < lines; ++i) text += "line " + std::to_string(i) + "\n";
    pane_->SetText(text);
    pane_->resize(size);
    holder_.show();
    pane_->show();
    QApplication::processEvents();
  }
  void RunTicks(int ticks) {
    for (int i = 0; i < ticks && pane_->IsScrolling(); ++i) pane_->ScrollTick();
  }
  settings::CSysConfig config_;
  settings::ScopedSysConfig scope_{&config_};
  // A child pane takes any size; a window may be held to a least one.
  QWidget holder_;
  std::unique_ptr<CInfoTextCtrl> pane_;
};

TEST_F(InfoTextPane, APageScrollInAPaneLowerThanOneLineMovesTenLines) {
  Fill(100, QSize(300, 4));
  EXPECT_EQ(pane_->LinesPerPage(), 10);
  ASSERT_TRUE(pane_->RunCommand(it::kPageDown));
  EXPECT_EQ(pane_->ScrollStep(), 10);
  // A pane that shows no whole line may stand a line down already (its caret kept in view).
  const int before = pane_->FirstVisibleLine();
  pane_->ScrollTick();
  EXPECT_EQ(pane_->FirstVisibleLine(), before + 10);
}

TEST_F(InfoTextPane, ScrollingStopsOnceTheRestFitsAndAtTheTop) {
  Fill(100, QSize(300, 200));
  ASSERT_TRUE(pane_->IsCommandEnabled(it::kLineDown));
  EXPECT_FALSE(pane_->IsCommandEnabled(it::kLineUp)) << "at the top";
  ASSERT_TRUE(pane_->RunCommand(it::kLineDown));
  EXPECT_EQ(pane_->TimerInterval(), 1000);
  pane_->ScrollTick();
  EXPECT_EQ(pane_->FirstVisibleLine(), 1);
  RunTicks(500);
  EXPECT_FALSE(pane_->IsScrolling());
  EXPECT_EQ(pane_->ScrollStep(), 0);
  EXPECT_TRUE(pane_->IsAtEnd(false));
  EXPECT_FALSE(pane_->IsCommandEnabled(it::kPageDown));
  ASSERT_TRUE(pane_->RunCommand(it::kPageUp));
  EXPECT_LT(pane_->ScrollStep(), 0);
  RunTicks(500);
  EXPECT_FALSE(pane_->IsScrolling());
  EXPECT_EQ(pane_->FirstVisibleLine(), 0);
  // 停止自动翻屏 stops a running scroll.
  pane_->RunCommand(it::kLineDown);
  pane_->RunCommand(it::kStopScroll);
  EXPECT_FALSE(pane_->IsScrolling());
  EXPECT_EQ(pane_->ScrollStep(), 0);
}

TEST_F(InfoTextPane, ThePageIntervalComesFromTheOptionAndZeroBecomesOneSecond) {
  settings::CSysOptionItem* option = config_.GetOptionItem(it::kScrollIntervalOption);
  ASSERT_NE(option, nullptr);
  Fill(100, QSize(300, 200));
  option->value = "3";
  pane_->StartAutoScroll(5);
  EXPECT_EQ(pane_->TimerInterval(), 3000);
  option->value = "0";
  pane_->StartAutoScroll(5);
  EXPECT_EQ(pane_->TimerInterval(), 1000);
  EXPECT_EQ(option->value, "1");
  pane_->StartAutoScroll(-1);
  EXPECT_EQ(pane_->TimerInterval(), 1000);
}

std::vector<std::byte> Answer(std::uint16_t type, std::int8_t tag, std::uint32_t key, const std::string& text) {
  std::vector<std::byte> answer(it::kTextAt + text.size());
  std::memcpy(answer.data(), &type, 2);
  answer[2] = static_cast<std::byte>(tag);
  std::memcpy(answer.data() + 4, &key, 4);
  const auto length = static_cast<std::uint32_t>(text.size());
  std::memcpy(answer.data() + it::kTextLengthAt, &length, 4);
  std::memcpy(answer.data() + it::kTextAt, text.data(), text.size());
  return answer;
}

TEST_F(InfoTextPane, OnlyCompleteAnswersOfTheCurrentTagChangeTheText) {
  pane_->SetText("before");
  const std::int8_t tag = childframe::AdvanceRequestTag(0);
  const std::string gbk = platform::Utf8ToGbk("公司概况");
  struct Case {
    const char* what;
    std::vector<std::byte> answer;
    int state;
    const char* text;
  };
  std::vector<std::byte> lying = Answer(it::kPlainAnswer, tag, 0, gbk);
  const std::uint32_t tooLong = 1u << 30;
  std::memcpy(lying.data() + it::kTextLengthAt, &tooLong, 4);
  const Case cases[] = {
      {"an old tag", Answer(it::kPlainAnswer, static_cast<std::int8_t>(tag - 1), 0, gbk), 4, "before"},
      {"incomplete", Answer(it::kPlainAnswer, tag, 0, gbk), 3, "before"},
      {"another type", Answer(0x0501, tag, 0, gbk), 4, "before"},
      {"a title list is the information view's", Answer(it::kTitleAnswer, tag, 7, gbk), 4, "before"},
      {"shorter than its header", std::vector<std::byte>(100), 4, "before"},
      {"a text", Answer(it::kPlainAnswer, tag, 0, gbk), 4, "公司概况"},
      {"a length past the end reads what is there", lying, 4, "公司概况"},
      {"the text answer of key 1282", Answer(it::kTitleAnswer, tag, it::kTextKey, platform::Utf8ToGbk("正文")), 4, "正文"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(pane_->TakeAnswer(c.answer, c.state), 0);
    EXPECT_EQ(pane_->toPlainText().toStdString(), c.text);
  }
}

TEST_F(InfoTextPane, PageMessagesSetTheCaptionOrEmptyTheText) {
  pane_->SetText("text");
  EXPECT_EQ(pane_->OnPageMessage(1, "公司资料"), 1);
  EXPECT_EQ(pane_->Caption(), "公司资料");
  EXPECT_EQ(pane_->OnPageMessage(it::kPageInstrument, "x"), 0);
  EXPECT_EQ(pane_->OnPageMessage(1, nullptr), 0);
  EXPECT_EQ(pane_->Caption(), "公司资料");
  pane_->OnPageMessage(it::kPageMessage, nullptr);
  EXPECT_EQ(pane_->toPlainText().toStdString(), "");
}

TEST_F(InfoTextPane, TheMenuOffersItsItemsAndCopyNeedsASelection) {
  pane_->SetText("some text");
  std::unique_ptr<QMenu> menu(pane_->BuildMenu(nullptr));
  QStringList texts;
  for (const QAction* action : menu->actions()) texts << action->text();
  EXPECT_TRUE(texts.contains(QStringLiteral("复制(&C)")));
  EXPECT_TRUE(texts.contains(QStringLiteral("翻屏")));
  EXPECT_TRUE(texts.contains(QStringLiteral("备忘录...")));
  EXPECT_FALSE(pane_->IsCommandEnabled(it::kCopy));
  pane_->RunCommand(it::kSelectAll);
  EXPECT_TRUE(pane_->IsCommandEnabled(it::kCopy));
  // Without a page with an instrument the memo command does nothing.
  EXPECT_TRUE(pane_->RunCommand(it::kMemo));
}

// A page frame that notes the commands it is sent.
class NotingFrame : public childframe::CZQChildFrame {
 public:
  bool OnCommand(std::uint32_t id) override {
    commands.push_back(id);
    return true;
  }
  std::vector<std::uint32_t> commands;
};

TEST(InfoTextPaneInPage, APageOperationRunsInTheFrameForThePanesPage) {
  settings::CSysConfig config;
  config.LoadDefaults();
  settings::ScopedSysConfig scope(&config);
  NotingFrame frame;
  frame.resize(600, 400);
  auto* page = new pages::CViewCutPage(&frame);
  auto* pane = new CInfoTextCtrl(page);
  pane->resize(300, 200);
  frame.show();
  QApplication::processEvents();
  ASSERT_EQ(pane->GetOwnerPage(), page);

  // A click in the text makes its page the frame's current view.
  EXPECT_NE(frame.GetCurrentView(), page);
  const QPointF at(20, 20);
  QMouseEvent press(QEvent::MouseButtonPress, at, pane->viewport()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(pane->viewport(), &press);
  EXPECT_EQ(frame.GetCurrentView(), page);

  struct Case {
    std::uint32_t command;
    bool pane;
    bool sent;
  };
  const Case cases[] = {
      {40500, true, true},  {40509, true, true},   {40820, true, true},  {29982, true, true},
      {29986, true, true},  {40499, false, false}, {40821, false, false}, {29987, false, false},
      {29981, false, false},
      // The index pages open on the default page: without a page store nothing opens and nothing
      // reaches this frame.
      {28464, true, false}, {28489, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    frame.commands.clear();
    EXPECT_EQ(pane->RunCommand(c.command), c.pane);
    EXPECT_EQ(frame.commands == std::vector<std::uint32_t>{c.command}, c.sent);
  }
}

// A page that notes the keys and characters that reach it.
class KeyNotingPage : public pages::CViewCutPage {
 public:
  using pages::CViewCutPage::CViewCutPage;
  void OnKeyDown(int key, Qt::KeyboardModifiers, bool) override { calls.push_back("down " + std::to_string(key)); }
  void OnViewChar(char32_t character) override { calls.push_back("char " + std::to_string(character)); }
  std::vector<std::string> calls;
};

TEST(InfoTextPaneInPage, TabAndEnterGoToThePageAndTheTextNeverTypes) {
  settings::CSysConfig config;
  config.LoadDefaults();
  settings::ScopedSysConfig scope(&config);
  QWidget holder;
  auto* page = new KeyNotingPage(&holder);
  auto* pane = new CInfoTextCtrl(page);
  pane->SetText("text");
  struct Case {
    int key;
    const char* text;
    std::vector<std::string> page;
  };
  const Case cases[] = {
      // A read-only text would pass the focus on with Tab; the page takes it as a character.
      {Qt::Key_Tab, "\t", {"char 9"}},
      {Qt::Key_Return, "\r", {"down " + std::to_string(Qt::Key_Return), "char 13"}},
      {Qt::Key_A, "a", {}},
      {Qt::Key_Down, "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    page->calls.clear();
    QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier, QString::fromLatin1(c.text));
    QApplication::sendEvent(pane, &press);
    EXPECT_EQ(page->calls, c.page);
    EXPECT_EQ(pane->toPlainText().toStdString(), "text");
  }
}

TEST(InfoTextPaneInPage, ThePagesOfInformationBrowsingTakeTheProfilesColours) {
  settings::CSysConfig config;
  config.LoadDefaults();
  settings::ScopedSysConfig scope(&config);
  ASSERT_TRUE(platform::WriteProfileString(frame::AppProfilePath(), "system", "F10前景颜色", "255,0,0"));
  ASSERT_TRUE(platform::WriteProfileString(frame::AppProfilePath(), "system", "F10背景颜色", "0,0,128"));
  struct Case {
    std::int32_t command;
    bool profile;
  };
  for (const Case c : {Case{kInfoBrowsePageCommand, true}, Case{30013, false}}) {
    SCOPED_TRACE(c.command);
    pages::CZQMultiDocTemplate pageTemplate(pages::PageKind{c.command, "page", "CViewCutPage"});
    childframe::CZQChildFrame pageFrame;
    pages::CZQDoc::Attach(pageFrame, {}, &pageTemplate);
    auto* page = new pages::CViewCutPage(&pageFrame);
    auto* pane = new CInfoTextCtrl(page);
    const QColor text = pane->palette().color(QPalette::Text);
    const QColor base = pane->palette().color(QPalette::Base);
    if (c.profile) {
      EXPECT_EQ(text, QColor(255, 0, 0));
      EXPECT_EQ(base, QColor(0, 0, 128));
    } else {
      EXPECT_NE(text, QColor(255, 0, 0));
      EXPECT_NE(base, QColor(0, 0, 128));
    }
    // Printing is black on white, and back afterwards.
    pane->SetTextAttributes(true);
    pane->SetBackColor(true);
    EXPECT_EQ(pane->palette().color(QPalette::Text), QColor(Qt::black));
    EXPECT_EQ(pane->palette().color(QPalette::Base), QColor(Qt::white));
    pane->ApplyColors();
    EXPECT_EQ(pane->palette().color(QPalette::Text), text);
    EXPECT_EQ(pane->palette().color(QPalette::Base), base);
  }
}

TEST_F(InfoTextPane, PrintingKeepsTheMarginsAndThePreviewDrawsThem) {
  QImage page(850, 1100, QImage::Format_RGB32);
  page.fill(Qt::white);
  {
    QPainter painter(&page);
    CInfoTextCtrl::DrawMarginLines(painter, PageMargins{1440, 720, 1440, 720}, page.size(), 100, Qt::black);
  }
  // Dotted: some of four pixels along a line are drawn.
  const auto marked = [&page](int x, int y, bool down) {
    for (int i = 0; i < 4; ++i) {
      if (page.pixel(down ? x : x + i, down ? y + i : y) != QColor(Qt::white).rgb()) return true;
    }
    return false;
  };
  EXPECT_TRUE(marked(100, 300, true)) << "left, one inch in";
  EXPECT_TRUE(marked(750, 300, true)) << "right, one inch from the paper's edge";
  EXPECT_TRUE(marked(400, 50, false)) << "top, half an inch down";
  EXPECT_TRUE(marked(400, 1050, false)) << "bottom";
  EXPECT_FALSE(marked(400, 300, true)) << "nothing between them";

  Fill(200, QSize(300, 200));
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  const std::string file = testsupport::ProgramFolder() + "text.pdf";
  printer.setOutputFileName(QString::fromStdString(file));
  pane_->PrintText(printer, false);
  EXPECT_GT(std::filesystem::file_size(file), 1000u);
}

}  // namespace
}  // namespace info
