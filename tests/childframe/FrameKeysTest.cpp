// The page frame's keys, timers and current view: typing opens the keyboard entry request, quick-key
// numbers name their pages, the pop-up prompt downloads without holding up the user interface, and
// the frame keeps its caption, its current view and the views before it.

#include <gtest/gtest.h>

#include <QtWidgets/QApplication>

#include "childframe/CZQChildFrame.h"
#include "childframe/FrameHooks.h"
#include "childframe/FrameKeys.h"
#include "childframe/InfoPromptCheck.h"
#include "childframe/KeyboardWizard.h"
#include "childframe/PageHooks.h"
#include "platform/ByteReader.h"
#include "platform/Gbk.h"
#include "platform/Threads.h"
#include "tests/platform/CommandLog.h"
#include "tests/platform/EventPump.h"
#include "tests/support/TestFolder.h"

namespace {

// A frame that records what it would ask of the formula library and the messages it gets.
class FkFrame : public childframe::CZQChildFrame {
 public:
  std::vector<std::string> entries;
  std::vector<std::pair<platform::MessageId, platform::WParam>> messages;
  std::intptr_t OpenKeyboardEntry(std::string_view text) override {
    entries.emplace_back(text);
    return 1;
  }

 protected:
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) override {
    messages.emplace_back(message, wParam);
    return childframe::CZQChildFrame::OnMessage(message, wParam, lParam);
  }
};

// A view that records the commands it gets.
using FkView = testwindows::CommandLog;

// A view that records the keys it gets and passes them on, as a view does with keys it does not
// take.
class FkKeyView : public platform::Window {
 public:
  std::vector<int> keys;

 protected:
  void OnKeyDown(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat) override {
    keys.push_back(key);
    platform::Window::OnKeyDown(key, modifiers, autoRepeat);
  }
};

bool FkReceived(const FkFrame& frame, platform::MessageId message, platform::WParam wParam) {
  return std::find(frame.messages.begin(), frame.messages.end(), std::make_pair(message, wParam)) !=
         frame.messages.end();
}

TEST(FrameKeys, QuickKeyNumbersNameTheirPages) {
  const struct {
    int number;
    bool known;
    std::int32_t kind;
    std::int32_t parameter;
    std::uint16_t market;
  } cases[] = {
      {1, true, 0x82, 0x8100, 0x1101},
      {9, true, 0x82, 0x8100, 0x1206},
      {31, true, 0x110, 0x140, 0x110E},
      {60, true, 0x110, 0x140, 0x1141},
      {67, true, 0x110, 0x140, 0x1104},
      {70, true, 0x110, 0x140, 0x120B},
      {71, true, 0x50, 28514, 28513},
      {76, true, 0x50, 28519, 28513},
      {80, true, 0x110, 0x14A, 0x1141},
      {87, true, 0x110, 0x14A, 0x1208},
      {89, true, 0x110, 0x14A, 0x1206},
      {90, true, 0x110, 0x14A, 0x120B},
      {8101, true, 0x110, (1 << 24) | 0x14A, 0x1101},
      {8000, true, 0x110, 0x14A, 0x1141},
      {9099, true, 0x110, (99 << 24) | 0x14A, 0x120B},
      {10, false, 0, 0, 0},
      {30, false, 0, 0, 0},
      {59, false, 0, 0, 0},
      {77, false, 0, 0, 0},
      {88, false, 0, 0, 0},
      {8701, false, 0, 0, 0},
      {8801, false, 0, 0, 0},
      {1234, false, 0, 0, 0},
      {0, false, 0, 0, 0},
  };
  for (const auto& c : cases) {
    childframe::QuickKeyPage page{-1, -1, 0xFFFF};
    EXPECT_EQ(childframe::MapQuickKey(page, c.number), c.known) << c.number;
    if (!c.known) {
      EXPECT_EQ(page.pageKind, -1) << c.number;
      continue;
    }
    EXPECT_EQ(page.pageKind, c.kind) << c.number;
    EXPECT_EQ(page.parameter, c.parameter) << c.number;
    EXPECT_EQ(page.marketType, c.market) << c.number;
  }
}

TEST(FrameKeys, TypingOpensTheKeyboardEntryUnlessHeldOrSwallowed) {
  FkFrame frame;
  const struct {
    char32_t character;
    Qt::KeyboardModifiers modifiers;
    const char* entry;  // null: no entry
  } cases[] = {
      {U'6', Qt::NoModifier, "6"},
      {U'a', Qt::NoModifier, "a"},
      {U'+', Qt::NoModifier, nullptr},
      {U'-', Qt::NoModifier, nullptr},
      {U'*', Qt::NoModifier, nullptr},
      {U'/', Qt::NoModifier, nullptr},
      {13, Qt::NoModifier, nullptr},
      {27, Qt::NoModifier, nullptr},
      {8, Qt::NoModifier, nullptr},
      {9, Qt::NoModifier, nullptr},
      {U'6', Qt::ShiftModifier, nullptr},
      {U'6', Qt::ControlModifier, nullptr},
      {U'f', Qt::AltModifier, nullptr},
  };
  for (const auto& c : cases) {
    frame.entries.clear();
    frame.HandleChar(c.character, c.modifiers);
    if (c.entry == nullptr) {
      EXPECT_TRUE(frame.entries.empty()) << static_cast<int>(c.character);
    } else {
      EXPECT_EQ(frame.entries, std::vector<std::string>{c.entry});
    }
  }
  // The switch swallows exactly the next character.
  frame.entries.clear();
  childframe::SetSkipNextCharacter(true);
  frame.HandleChar(U'6', Qt::NoModifier);
  frame.HandleChar(U'0', Qt::NoModifier);
  EXPECT_EQ(frame.entries, std::vector<std::string>{"0"});
}

TEST(FrameKeys, TheKeyboardEntryRequestPointsAtTextAndPlacement) {
  childframe::KeyboardEntryRequest request("6", QRect(100, 50, 400, 300), 0x1234);
  FormulaEditorRequest& r = request.Request();
  EXPECT_EQ(r.code, 0x0600);
  EXPECT_STREQ(static_cast<const char*>(r.data1), "6");
  ASSERT_EQ(r.data2, request.Placement().data());
  platform::ByteReader placement(request.Placement());
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
  std::uint32_t owner = 0;
  std::uint16_t flags = 0;
  placement.ReadI32LE(left);
  placement.ReadI32LE(top);
  placement.ReadI32LE(right);
  placement.ReadI32LE(bottom);
  placement.ReadU32LE(owner);
  placement.ReadU16LE(flags);
  EXPECT_EQ(left, 100);
  EXPECT_EQ(right, 500);
  EXPECT_EQ(bottom, 350);
  EXPECT_EQ(top, bottom);  // the window opens on the frame's bottom edge
  EXPECT_EQ(owner, 0x1234u);
  EXPECT_EQ(flags, 0x000C);
  for (std::size_t i = 22; i < childframe::kEntryPlacementBytes; ++i) {
    EXPECT_EQ(request.Placement()[i], std::byte{0}) << i;
  }
}

TEST(FrameKeys, EnterClearsTheEntryAndKeysReachThePageView) {
  FkFrame frame;
  auto* view = new FkKeyView;
  view->setParent(&frame);
  frame.AddView(view);
  childframe::GetKeyboardEntryResult().word = 7;
  childframe::GetKeyboardEntryResult().code = foundation::StockCode(0x1101, "600000");
  frame.HandleKeyDown(Qt::Key_A, Qt::NoModifier);
  EXPECT_EQ(childframe::GetKeyboardEntryResult().word, 7u);
  EXPECT_EQ(frame.ActiveView(), view->Handle());
  // The view gets the key once, though it passes it back up to the frame.
  EXPECT_EQ(view->keys, std::vector<int>{Qt::Key_A});
  frame.HandleKeyDown(Qt::Key_Return, Qt::NoModifier);
  EXPECT_EQ(childframe::GetKeyboardEntryResult().word, 0u);
  EXPECT_FALSE(childframe::GetKeyboardEntryResult().HasCode());
}

TEST(FrameKeys, CaptionStaysAndPrintGoesToTheView) {
  FkFrame frame;
  FkView view;
  frame.AddView(&view);
  const QString caption = frame.windowTitle();
  const std::string other = "改名";
  EXPECT_EQ(frame.DispatchMessage(childframe::kMsgSetText, 0, reinterpret_cast<platform::LParam>(other.c_str())), 0);
  EXPECT_EQ(frame.windowTitle(), caption);
  frame.DispatchMessage(platform::kMsgCommand, childframe::kCommandPrint, 0);
  frame.DispatchMessage(platform::kMsgCommand, childframe::kCommandPrintPreview, 0);
  EXPECT_EQ(view.commands, (std::vector<std::uint32_t>{childframe::kCommandPrint, childframe::kCommandPrintPreview}));
  FkFrame empty;
  EXPECT_EQ(empty.Print(), nullptr);
}

TEST(FrameKeys, OpeningAPageForAnEntry) {
  FkFrame frame;
  FkView view;
  frame.AddView(&view);
  childframe::PageViewHooks hooks;
  std::vector<settings::CodeRecord> switched;
  hooks.currentCodeRecord = [](platform::Window*, settings::CodeRecord& out) {
    out = settings::CodeRecord{};
    out.kind = 5;
    return true;
  };
  hooks.switchCode = [&](platform::Window*, const settings::CodeRecord& record) {
    switched.push_back(record);
    return true;
  };
  childframe::InstallPageViewHooks(hooks);
  std::vector<std::int32_t> opened;
  childframe::InstallOpenPageHook([&](std::int32_t command) -> childframe::CZQChildFrame* {
    opened.push_back(command);
    return &frame;
  });

  EXPECT_EQ(frame.OpenPageWithCode(nullptr, nullptr, 0, nullptr), 0);
  std::int32_t command = 0;
  EXPECT_EQ(frame.OpenPageWithCode(&command, nullptr, 0, nullptr), 1);
  EXPECT_EQ(opened, std::vector<std::int32_t>{childframe::kCommandMainMenuPage});

  // A frame command is only sent to the frame.
  frame.messages.clear();
  command = 27000;
  frame.OpenPageWithCode(&command, nullptr, 0, nullptr);
  EXPECT_TRUE(FkReceived(frame, platform::kMsgCommand, 27000));
  EXPECT_TRUE(switched.empty());
  EXPECT_TRUE(view.commands.empty());

  // A view command goes to the view once the record is handed over, and is then done.
  command = 30024;
  EXPECT_EQ(frame.OpenPageWithCode(&command, nullptr, 0, nullptr), 1);
  ASSERT_EQ(switched.size(), 1u);
  EXPECT_EQ(switched[0].kind, 5);
  EXPECT_EQ(view.commands, std::vector<std::uint32_t>{30024});
  EXPECT_EQ(command, 0);

  // The entry is used once.
  childframe::KeyboardEntryResult entry;
  entry.code = foundation::StockCode(0x1101, "600000");
  command = 30012;
  EXPECT_EQ(frame.OpenPageWithCode(&command, nullptr, 0, &entry), 1);
  EXPECT_FALSE(entry.HasCode());
  EXPECT_EQ(switched.size(), 2u);

  // Without the view interface nothing opens.
  childframe::InstallPageViewHooks({});
  command = 30024;
  EXPECT_EQ(frame.OpenPageWithCode(&command, nullptr, 0, nullptr), 0);
  childframe::InstallOpenPageHook({});
}

TEST(FrameKeys, CurrentViewAndHistorySkipDeadViews) {
  FkFrame frame;
  auto first = std::make_unique<FkView>();
  FkView second;
  frame.AddView(first.get());
  frame.AddView(&second);
  frame.SetCurrentView(first.get());
  frame.SetCurrentView(&second);
  frame.SetCurrentView(&second);  // the same view: no history entry
  EXPECT_EQ(frame.GetCurrentView(), &second);
  EXPECT_EQ(frame.GetHistoryView(0), first.get());
  EXPECT_EQ(frame.GetHistoryView(1), nullptr);
  EXPECT_EQ(frame.ActiveView(), second.Handle());
  first.reset();
  EXPECT_EQ(frame.GetHistoryView(0), nullptr);
  // Activation takes the pending focus view once.
  FkView pending;
  frame.AddView(&pending);
  frame.SetPendingFocusView(&pending);
  frame.ActivateCurrentView();
  EXPECT_EQ(frame.GetCurrentView(), &pending);
  EXPECT_EQ(frame.GetHistoryView(0), &second);
}

class FkTimersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    childframe::CInfoPromptCheck::ResetLastShown();
    childframe::InstallInfoPromptWindowHook([this](const std::string& d, const std::string& a, int) {
      shown.emplace_back(d, a);
    });
  }
  void TearDown() override {
    childframe::InstallInfoPromptWindowHook({});
    childframe::InstallUpdateProgramHook({});
  }
  static void WriteAddress(const std::string& address) {
    testsupport::WriteFile("Setting/FilterMenu.cfg", platform::Utf8ToGbk("[选项]\r\n弹出框请求_URL=" + address + "\r\n"));
  }
  std::vector<std::pair<std::string, std::string>> shown;
};

TEST_F(FkTimersTest, ThePromptDownloadsOnAWorkerAndShowsChangesOnce) {
  WriteAddress("http://prompt.example/p.cfg");
  platform::Event release;
  std::string served;
  std::vector<std::string> fetched;
  auto fetch = [&](const std::string& address, const std::string& path) {
    release.Wait();
    fetched.push_back(address);
    testsupport::WriteFile("Setting/InfoPrompt.cfg", served);
    return path.ends_with("InfoPrompt.cfg");
  };
  FkFrame frame;
  auto check = std::make_unique<childframe::CInfoPromptCheck>(fetch);
  childframe::CInfoPromptCheck* checker = check.get();
  frame.UseInfoPromptCheck(std::move(check));

  const auto round = [&](const std::string& file) {
    served = file;
    // The timer returns while the download is held: the user interface goes on.
    frame.DispatchMessage(platform::kMsgTimer, childframe::kInfoPromptTimer, 0);
    EXPECT_TRUE(checker->IsRunning());
    EXPECT_TRUE(frame.HasTimer(childframe::kInfoPromptTimer));
    // A second tick while it runs starts nothing more.
    EXPECT_FALSE(checker->Start());
    release.Set();
    EXPECT_TRUE(testpump::PumpUntil([&] { return !checker->IsRunning(); }));
  };
  round("[InfoPrompt]\r\ndescription=news\r\nurl=http://a/\r\n");
  round("[InfoPrompt]\r\ndescription=news\r\nurl=http://a/\r\n");
  round("[InfoPrompt]\r\ndescription=news\r\nurl=http://b/\r\n");
  EXPECT_EQ(fetched.size(), 3u);
  EXPECT_EQ(fetched[0], "http://prompt.example/p.cfg");
  EXPECT_EQ(shown, (std::vector<std::pair<std::string, std::string>>{{"news", "http://a/"}, {"news", "http://b/"}}));
  EXPECT_EQ(checker->ShownCount(), 2);
}

TEST_F(FkTimersTest, NoAddressNoCheckAndAFailedDownloadShowsNothing) {
  int fetches = 0;
  FkFrame frame;
  frame.UseInfoPromptCheck(std::make_unique<childframe::CInfoPromptCheck>([&](const std::string&, const std::string&) {
    ++fetches;
    return false;
  }));
  frame.ArmFrameTimers();
  EXPECT_TRUE(frame.HasTimer(childframe::kUpdateCheckTimer));
  EXPECT_FALSE(frame.HasTimer(childframe::kInfoPromptTimer));
  EXPECT_FALSE(frame.InfoPromptCheck().Start());
  WriteAddress("http://prompt.example/p.cfg");
  ASSERT_TRUE(frame.InfoPromptCheck().Start());
  EXPECT_TRUE(testpump::PumpUntil([&] { return !frame.InfoPromptCheck().IsRunning(); }));
  EXPECT_EQ(fetches, 1);
  EXPECT_TRUE(shown.empty());
}

TEST_F(FkTimersTest, TheUpdateTimerFiresOnceAndTheClosingTimerCloses) {
  int updates = 0;
  childframe::InstallUpdateProgramHook([&](bool) { ++updates; });
  FkFrame frame;
  frame.ArmFrameTimers();
  frame.DispatchMessage(platform::kMsgTimer, childframe::kUpdateCheckTimer, 0);
  EXPECT_EQ(updates, 1);
  EXPECT_FALSE(frame.HasTimer(childframe::kUpdateCheckTimer));
  // A page opened later arms its own timer, which checks nothing again in the same run.
  {
    FkFrame later;
    later.ArmFrameTimers();
    later.DispatchMessage(platform::kMsgTimer, childframe::kUpdateCheckTimer, 0);
    EXPECT_EQ(updates, 1);
    EXPECT_FALSE(later.HasTimer(childframe::kUpdateCheckTimer));
  }

  frame.ArmClosingTimer();
  EXPECT_TRUE(frame.HasTimer(frame.ClosingTimerId()));
  frame.DispatchMessage(platform::kMsgTimer, frame.ClosingTimerId(), 0);
  EXPECT_FALSE(frame.HasTimer(frame.ClosingTimerId()));
  EXPECT_TRUE(testpump::PumpUntil([&] { return FkReceived(frame, platform::kMsgClose, 0); }));
}

// A view that keeps the keys sent to it as messages.
class FkEntryView : public platform::Window {
 public:
  std::vector<platform::WParam> keys;

 protected:
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) override {
    if (message == static_cast<platform::MessageId>(childframe::kKeyMessageDown)) {
      keys.push_back(wParam);
      return 1;
    }
    return platform::Window::OnMessage(message, wParam, lParam);
  }
};

// A page chosen in the keyboard entry by its hot key opens by its name; an instrument goes to the
// page the page store keeps for it, when that is another page.
TEST(FrameKeys, AnEntryOpensAPageByNameOrThePageOfItsInstrument) {
  FkFrame frame;
  FkEntryView view;
  frame.AddView(&view);
  frame.SetActiveView(&view);
  FkFrame other;
  FkEntryView otherView;
  other.AddView(&otherView);
  other.SetActiveView(&otherView);
  std::vector<std::string> named;
  childframe::InstallOpenNamedPageHook([&](const std::string& name) -> childframe::CZQChildFrame* {
    named.push_back(name);
    return &other;
  });
  KeyboardEntryChoice page;
  page.text = "我的页面";
  page.pageName = "我的页面";
  EXPECT_EQ(frame.TakeKeyboardEntry(page), 1);
  EXPECT_EQ(named, std::vector<std::string>{"我的页面"});
  EXPECT_TRUE(view.keys.empty());
  EXPECT_EQ(childframe::GetKeyboardEntryResult().text[0], '\0') << "no instrument entry is left behind";

  KeyboardEntryChoice stock;
  stock.text = "600000";
  stock.marketType = 0x1101;
  std::copy_n("600000", 6, stock.code.begin());
  // Without a page for the instrument the frame's own page takes it.
  frame.TakeKeyboardEntry(stock);
  EXPECT_EQ(view.keys, std::vector<platform::WParam>{childframe::kEntryEnterKey});
  std::vector<std::string> asked;
  childframe::InstallPageForStockHook([&](childframe::CZQChildFrame&, const foundation::StockCode& code) {
    asked.push_back(code.GetCodeText());
    return &other;
  });
  frame.TakeKeyboardEntry(stock);
  EXPECT_EQ(asked, std::vector<std::string>{"600000"});
  EXPECT_EQ(otherView.keys, std::vector<platform::WParam>{childframe::kEntryEnterKey});
  EXPECT_EQ(view.keys.size(), 1u);
  childframe::InstallOpenNamedPageHook({});
  childframe::InstallPageForStockHook({});
  childframe::ClearKeyboardEntryResult();
}

}  // namespace
