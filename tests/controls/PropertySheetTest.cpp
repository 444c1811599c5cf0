#include <gtest/gtest.h>

#include <QtCore/QPointer>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QDockWidget>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMainWindow>

#include "controls/dialogs/DialogBar.h"
#include "controls/dialogs/DialogTip.h"
#include "controls/TabCtrl.h"
#include "controls/dialogs/PropertyBases.h"
#include "tests/controls/DialogDriver.h"
#include "tests/platform/EventPump.h"

using controls::DialogTemplate;
using controls::ItemKind;
using dialogdriver::WhenShown;

namespace {

constexpr int kGeneralPage = 9101;
constexpr int kColourPage = 9102;
constexpr int kToolBar = 9201;
constexpr int kPageEdit = 2001;

void RegisterTemplates() {
  for (const auto& [id, caption] : {std::pair{kGeneralPage, "常规"}, std::pair{kColourPage, "颜色"}}) {
    DialogTemplate page;
    page.id = id;
    page.caption = caption;
    page.size = {160, 90};
    page.style = controls::dialog_style::kChild;
    page.items = {{kPageEdit, ItemKind::Edit, "", {7, 7, 100, 14}}};
    controls::RegisterDialogTemplate(page);
  }
  DialogTemplate bar;
  bar.id = kToolBar;
  bar.caption = "工具";
  bar.size = {200, 20};
  bar.style = controls::dialog_style::kChild;
  bar.items = {{3001, ItemKind::PushButton, "刷新", {2, 2, 40, 14}}};
  controls::RegisterDialogTemplate(bar);
}

// A settings page that counts what the sheet asks of it.
class Page : public controls::CZQPropertyPageBase {
 public:
  explicit Page(int templateId) : controls::CZQPropertyPageBase(templateId, 0) {}
  int oks = 0;
  int applies = 0;
  int cancels = 0;
  bool letsGo = true;

  bool OnKillActive() override { return letsGo; }
  bool OnApply() override {
    ++applies;
    return controls::CZQPropertyPageBase::OnApply();
  }
  void OnOK() override {
    ++oks;
    controls::CZQPropertyPageBase::OnOK();
  }
  void OnCancel() override {
    ++cancels;
    controls::CZQPropertyPageBase::OnCancel();
  }
};

class Sheets : public testing::Test {
 protected:
  void SetUp() override { RegisterTemplates(); }
  void TearDown() override { controls::DestroyDialogTipWnd(); }
};

void Click(controls::CTemplateWnd& window, int id) {
  auto* button = qobject_cast<QAbstractButton*>(window.GetDlgItem(id));
  ASSERT_NE(button, nullptr) << id;
  button->click();
}

// A sheet of two pages over a shown owner window.
struct SettingsSheet {
  SettingsSheet() {
    owner.show();
    sheet.AddPage(&general);
    sheet.AddPage(&colour);
  }
  QWidget owner;
  Page general{kGeneralPage};
  Page colour{kColourPage};
  controls::CZQPropertySheetBase sheet{"系统设置", &owner};
};

TEST_F(Sheets, PagesSwitchOnlyWhenTheShownPageLetsGo) {
  SettingsSheet settings;
  Page& general = settings.general;
  Page& colour = settings.colour;
  controls::CZQPropertySheetBase& sheet = settings.sheet;
  ASSERT_TRUE(sheet.Create(&settings.owner));
  EXPECT_EQ(sheet.GetActiveIndex(), 0);
  EXPECT_EQ(sheet.HelpKey(), "系统设置-常规");
  EXPECT_TRUE(general.IsCreated());
  EXPECT_FALSE(colour.IsCreated());  // pages are made when first shown

  ASSERT_TRUE(sheet.SetActivePage(1));
  EXPECT_TRUE(colour.IsCreated());
  EXPECT_EQ(sheet.HelpKey(), "系统设置-颜色");
  colour.letsGo = false;
  EXPECT_FALSE(sheet.SetActivePage(0));
  EXPECT_EQ(sheet.GetActiveIndex(), 1);
  colour.letsGo = true;

  // Apply takes only the changed pages, and they are unchanged afterwards.
  general.SetModified();
  Click(sheet, controls::kIdApplyNow);
  EXPECT_EQ(general.applies, 1);
  EXPECT_EQ(colour.applies, 0);
  EXPECT_FALSE(general.IsModified());
  sheet.DestroyWindow();
}

// Fault pinned: the tab strip kept the height it had before its tabs were added, so the first page
// was placed over the tabs and its first row was cut by the frame.
TEST_F(Sheets, EveryPageLiesBelowTheTabStrip) {
  SettingsSheet settings;
  controls::CZQPropertySheetBase& sheet = settings.sheet;
  ASSERT_TRUE(sheet.Create(&settings.owner));
  controls::CTabCtrl* tab = sheet.GetTabControl();
  ASSERT_NE(tab, nullptr);
  for (int index : {0, 1}) {
    ASSERT_TRUE(sheet.SetActivePage(index));
    Page& page = index == 0 ? settings.general : settings.colour;
    const int stripBottom = tab->mapTo(&sheet, tab->Strip()->geometry().bottomLeft()).y();
    EXPECT_GT(page.geometry().top(), stripBottom) << index;
    EXPECT_GE(tab->Strip()->height(), tab->Strip()->sizeHint().height()) << index;
  }
  sheet.DestroyWindow();
}

TEST_F(Sheets, CtrlTabAndCtrlPageKeysTurnThePages) {
  SettingsSheet settings;
  controls::CZQPropertySheetBase& sheet = settings.sheet;
  WhenShown(&sheet, [&] {
    sheet.activateWindow();
    QWidget* target = sheet.focusWidget() != nullptr ? sheet.focusWidget() : &sheet;
    dialogdriver::PressKey(target, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(sheet.GetActiveIndex(), 1);
    dialogdriver::PressKey(target, Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(sheet.GetActiveIndex(), 0);  // round to the first
    dialogdriver::PressKey(target, Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(sheet.GetActiveIndex(), 1);
    Click(sheet, controls::kIdCancel);
  });
  sheet.DoModal();
}

// A page that hands typed digits to an entry box of the sheet, outside the page, as the stock
// pages hand them to the keyboard entry.
class DigitsPage : public Page {
 public:
  explicit DigitsPage(int templateId) : Page(templateId) {}
  QPointer<QLineEdit> entry;

  bool PreTranslateMessage(const controls::KeyMessage& message) override {
    const bool digit = message.key >= Qt::Key_0 && message.key <= Qt::Key_9;
    if (message.message == controls::key_msg::kKeyDown && digit && entry != nullptr && !entry->hasFocus()) {
      entry->setText(entry->text() + QChar(message.key));
      entry->show();
      entry->setFocus();
      return true;
    }
    return Page::PreTranslateMessage(message);
  }
};

TEST_F(Sheets, ADigitThatOpensAnEntryBoxIsTypedThereOnce) {
  QWidget owner;
  owner.show();
  DigitsPage page{kGeneralPage};
  controls::CZQPropertySheetBase sheet{"系统设置", &owner};
  sheet.AddPage(&page);
  std::string typed = "?";
  WhenShown(&sheet, [&] {
    sheet.activateWindow();
    page.entry = new QLineEdit(&sheet);
    page.entry->hide();
    page.GetDlgItem(kPageEdit)->setFocus();
    // The first digit opens the box with itself; the box's edit takes the rest.
    dialogdriver::TypeKey(&sheet, Qt::Key_6, QStringLiteral("6"));
    dialogdriver::TypeKey(&sheet, Qt::Key_0, QStringLiteral("0"));
    dialogdriver::TypeKey(&sheet, Qt::Key_1, QStringLiteral("1"));
    typed = page.entry->text().toStdString();
    EXPECT_EQ(page.GetDlgItemText(kPageEdit), "");
    Click(sheet, controls::kIdCancel);
  });
  sheet.DoModal();
  EXPECT_EQ(typed, "601");
}

TEST_F(Sheets, OkTakesEveryShownPageAndCancelDropsThem) {
  for (const int button : {controls::kIdOk, controls::kIdCancel}) {
    SCOPED_TRACE(button);
    SettingsSheet settings;
    Page& general = settings.general;
    Page& colour = settings.colour;
    controls::CZQPropertySheetBase& sheet = settings.sheet;
    WhenShown(&sheet, [&] {
      sheet.SetActivePage(1);
      Click(sheet, button);
    });
    EXPECT_EQ(sheet.DoModal(), button);
    const bool ok = button == controls::kIdOk;
    EXPECT_EQ(general.oks, ok ? 1 : 0);
    EXPECT_EQ(colour.oks, ok ? 1 : 0);
    EXPECT_EQ(general.cancels, ok ? 0 : 1);
    EXPECT_EQ(colour.cancels, ok ? 0 : 1);
  }
}

TEST_F(Sheets, ADialogBarDocksFloatsAndDeletesItselfWhenAsked) {
  QMainWindow frame;
  frame.resize(600, 400);
  frame.show();
  auto* bar = new controls::CDialogBarBase;
  ASSERT_TRUE(bar->Create(&frame, kToolBar, Qt::TopDockWidgetArea, 0xE805));
  ASSERT_NE(bar->DockWidget(), nullptr);
  EXPECT_EQ(frame.dockWidgetArea(bar->DockWidget()), Qt::TopDockWidgetArea);
  EXPECT_FALSE(bar->IsFloating());
  EXPECT_NE(bar->GetDlgItem(3001), nullptr);
  // No caption strip: the base bar paints nothing around its client part.
  EXPECT_NE(bar->DockWidget()->titleBarWidget(), nullptr);
  bar->SetFloating(true);
  EXPECT_TRUE(bar->IsFloating());
  bar->SetFloating(false);
  EXPECT_FALSE(bar->IsFloating());

  bar->SetAutoDelete(true);
  QPointer<controls::CDialogBarBase> guard(bar);
  bar->DestroyWindow();
  EXPECT_TRUE(testpump::PumpUntil([&] {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return guard.isNull();
  }));
  controls::CDialogBar missing;
  EXPECT_FALSE(missing.Create(&frame, 4242, Qt::TopDockWidgetArea, 1));  // no such template
}

}  // namespace
