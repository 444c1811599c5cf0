// The keyboard entry's pages: announced under their hot keys, listed when the typed text begins a
// hot key (the page whose hot key is the whole text first), and handed to the owner by name.

#include <gtest/gtest.h>

#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>

#include "foundation/OutsideRecords.h"
#include "outside/Teskel/KeyboardEntryBox.h"
#include "platform/Messages.h"
#include "platform/Window.h"

namespace {

// The owner window: keeps the choice the box hands it.
class EntryOwner : public platform::Window {
 public:
  KeyboardEntryChoice choice;
  int choices = 0;

 protected:
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) override {
    static const platform::MessageId compileData = platform::RegisterMessage("Compile Data");
    if (message == compileData && wParam == kHostKeyboardEntryChosen) {
      choice = *reinterpret_cast<const KeyboardEntryChoice*>(lParam);
      ++choices;
      return 1;
    }
    return platform::Window::OnMessage(message, wParam, lParam);
  }
};

TEST(KeyboardPageEntry, PagesAreListedUnderTheirHotKeysAndOpenByName) {
  teskel::AnnouncePageEntry("WDYM", "我的页面");
  teskel::AnnouncePageEntry("WD", "网点");
  teskel::AnnouncePageEntry("X", "旧名");
  teskel::AnnouncePageEntry("XM", "旧名");  // the page's entry replaces the one it had
  teskel::AnnouncePageEntry("", "无键");
  teskel::AnnouncePageEntry(std::string(teskel::kMaxPageHotKey + 1, 'K'), "太长");
  EXPECT_EQ(teskel::PageCandidates("wd", false), (std::vector<std::string>{"我的页面", "网点"}));
  EXPECT_EQ(teskel::PageCandidates("wd", true), std::vector<std::string>{"网点"});
  EXPECT_EQ(teskel::PageCandidates("X", false), std::vector<std::string>{"旧名"});
  EXPECT_TRUE(teskel::PageCandidates("K", false).empty());
  EXPECT_TRUE(teskel::PageCandidates("", false).empty());
  teskel::WithdrawPageEntry("WD", "网点");
  EXPECT_EQ(teskel::PageCandidates("wd", false), std::vector<std::string>{"我的页面"});

  EntryOwner owner;
  owner.resize(400, 300);
  owner.show();
  teskel::CKeyboardEntryBox* box = teskel::OpenKeyboardEntryBox(owner.Handle(), "wdym");
  ASSERT_NE(box, nullptr);
  ASSERT_GE(box->List()->count(), 1);
  EXPECT_EQ(box->List()->item(0)->text(), QStringLiteral("[页面]  我的页面"));
  EXPECT_EQ(box->List()->currentRow(), 0) << "the page of the whole hot key is chosen";
  box->Accept();
  ASSERT_EQ(owner.choices, 1);
  EXPECT_EQ(owner.choice.pageName, "我的页面");
  EXPECT_EQ(owner.choice.marketType, 0);
  for (const char* name : {"我的页面", "旧名"}) teskel::WithdrawPageEntry({}, name);
}

// The window typed in has the focus back when the box hands over the choice: hidden with the focus,
// the box would hand it to whatever window comes next (another page's, which a frame then makes
// active).
TEST(KeyboardPageEntry, TheWindowTypedInHasTheFocusBackWhenTheBoxHandsOverItsChoice) {
  teskel::AnnouncePageEntry("WDYM", "我的页面");
  EntryOwner owner;
  owner.resize(400, 300);
  // A window before it in the focus chain.
  auto* before = new QLineEdit(&owner);
  auto* typedIn = new QLineEdit(&owner);
  typedIn->move(0, 40);
  owner.show();
  owner.activateWindow();
  QApplication::processEvents();
  typedIn->setFocus();
  QApplication::processEvents();
  ASSERT_EQ(QApplication::focusWidget(), typedIn);
  teskel::CKeyboardEntryBox* box = teskel::OpenKeyboardEntryBox(owner.Handle(), "wdym");
  ASSERT_NE(box, nullptr);
  QApplication::processEvents();
  ASSERT_TRUE(box->isAncestorOf(QApplication::focusWidget()));
  box->Accept();
  QApplication::processEvents();
  EXPECT_EQ(owner.choices, 1);
  EXPECT_FALSE(box->isVisible());
  EXPECT_EQ(QApplication::focusWidget(), typedIn) << "the focus went elsewhere";
  (void)before;
  teskel::WithdrawPageEntry({}, "我的页面");
}

}  // namespace
