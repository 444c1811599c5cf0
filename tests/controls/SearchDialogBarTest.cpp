// The address bar: its strip along the top of the page, 转到 and Enter handing the typed address
// to a page that opens addresses and to nothing else, Enter in an empty box going on to the box,
// and typed schemes other than the web's refused.

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QLineEdit>
#include <memory>
#include <string>
#include <vector>

#include "controls/dialogs/DialogTip.h"
#include "controls/dialogs/SearchDialogBar.h"
#include "platform/Messages.h"

namespace {

using namespace controls;

// A page that opens addresses: it keeps every one it is given.
class AddressPage : public QWidget, public CAddressTarget {
 public:
  void NavigateTo(const std::string& address) override { opened.push_back(address); }
  std::vector<std::string> opened;
};

void Type(CSearchDialogBar& bar, const std::string& text) { bar.Combo()->setEditText(QString::fromStdString(text)); }

TEST(SearchBar, IsAStripAlongTheTopOfThePage) {
  AddressPage page;
  page.resize(800, 600);
  CSearchDialogBar bar;
  ASSERT_TRUE(bar.Create(&page, kSearchBarTemplate, kSearchBarStyle, kSearchBarId));
  EXPECT_EQ(ControlId(&bar), kSearchBarId);
  EXPECT_EQ(bar.BarStyle(), 0x2830u);
  EXPECT_EQ(bar.parentWidget(), &page);
  EXPECT_EQ(bar.geometry().topLeft(), QPoint(0, 0));
  EXPECT_EQ(bar.width(), 800);
  ASSERT_NE(bar.Combo(), nullptr);
  EXPECT_EQ(ControlId(bar.Combo()), kSearchBarCombo);
  EXPECT_TRUE(bar.Combo()->isEditable());
  auto* go = qobject_cast<QAbstractButton*>(bar.GetDlgItem(kSearchBarGo));
  ASSERT_NE(go, nullptr);
  EXPECT_EQ(go->text(), QStringLiteral("转到"));
  EXPECT_TRUE(go->isEnabled());
  // Label, box, button from left to right, none over another.
  EXPECT_LT(bar.Combo()->geometry().right(), go->geometry().left());
  EXPECT_GT(bar.Combo()->width(), 400);
  EXPECT_FALSE(bar.Create(nullptr, kSearchBarTemplate, kSearchBarStyle, kSearchBarId));
}

TEST(SearchBar, GoAndEnterHandTheTypedAddressToThePage) {
  AddressPage page;
  page.resize(640, 400);
  CSearchDialogBar bar;
  ASSERT_TRUE(bar.Create(&page, kSearchBarTemplate, kSearchBarStyle, kSearchBarId));
  const struct {
    const char* typed;
    bool enter;
    bool opened;
  } cases[] = {
      {"http://127.0.0.1/news.html", false, true},
      {"https://127.0.0.1/a?b=c", true, true},
      {"www.example.com", true, true},     // handed on as typed, no scheme put before it
      {"localhost:8080/page", false, true},
      {"HTTP://127.0.0.1/", true, true},
      {"file:///etc/passwd", false, false},
      {"javascript:alert(1)", true, false},
      {"ftp://127.0.0.1/", true, false},
  };
  for (const auto& c : cases) {
    page.opened.clear();
    Type(bar, c.typed);
    if (c.enter) {
      QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
      QCoreApplication::sendEvent(bar.Combo()->lineEdit(), &press);
    } else {
      qobject_cast<QAbstractButton*>(bar.GetDlgItem(kSearchBarGo))->click();
    }
    EXPECT_EQ(page.opened, c.opened ? std::vector<std::string>{c.typed} : std::vector<std::string>{}) << c.typed;
  }
}

TEST(SearchBar, EnterInAnEmptyBoxGoesOnAndOpensNothing) {
  AddressPage page;
  CSearchDialogBar bar;
  ASSERT_TRUE(bar.Create(&page, kSearchBarTemplate, kSearchBarStyle, kSearchBarId));
  Type(bar, "");
  EXPECT_FALSE(bar.Combo()->PreTranslateEnter());
  qobject_cast<QAbstractButton*>(bar.GetDlgItem(kSearchBarGo))->click();
  EXPECT_TRUE(page.opened.empty());
  Type(bar, "http://127.0.0.1/");
  EXPECT_TRUE(bar.Combo()->PreTranslateEnter());
  EXPECT_EQ(page.opened, std::vector<std::string>{"http://127.0.0.1/"});
}

TEST(SearchBar, InAnotherWindowGoAndEnterDoNothing) {
  QWidget other;
  CSearchDialogBar bar;
  ASSERT_TRUE(bar.Create(&other, kSearchBarTemplate, kSearchBarStyle, kSearchBarId));
  Type(bar, "http://127.0.0.1/");
  EXPECT_TRUE(bar.Combo()->PreTranslateEnter());  // used up, with nothing done
  EXPECT_FALSE(bar.HandOn("http://127.0.0.1/"));
  // 转到 stays with the bar: it is not passed on as a command of the program.
  EXPECT_EQ(bar.DispatchMessage(platform::kMsgCommand, kSearchBarGo, 0), 1);
  EXPECT_EQ(bar.DispatchMessage(platform::kMsgCommand, 30070, 0), 0);
}

TEST(TypedAddresses, OnlyWebSchemesOrNoneAreOpenable) {
  const struct {
    const char* address;
    bool openable;
  } cases[] = {
      {"http://a", true},        {"https://a", true},      {"Https://a", true},  {"a.b.c/d", true},
      {"host:80", true},         {":x", true},             {"file:a", false},    {"javascript:x", false},
      {"data:text/html,x", false}, {"mailto:a@b", false},  {"c:\\x", false},     {"", true},
  };
  for (const auto& c : cases) EXPECT_EQ(IsOpenableTypedAddress(c.address), c.openable) << c.address;
}

}  // namespace
