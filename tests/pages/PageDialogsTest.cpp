// The new-page dialog in its four modes and the work-space manager, driven as the user drives
// them, and the page commands that run them.

#include <gtest/gtest.h>

#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>

#include "childframe/CZQChildFrame.h"
#include "childframe/PageHooks.h"
#include "controls/OrvMenu.h"
#include "foundation/ProgramPaths.h"
#include "marketdata/PinyinInitials.h"
#include "pages/COrvDlgNewPage.h"
#include "pages/CPageConfigStore.h"
#include "pages/CTabManagerWnd.h"
#include "pages/CWorkMan.h"
#include "pages/CZQDoc.h"
#include "pages/CZQMultiDocTemplate.h"
#include "pages/CZQSplitViewBase.h"
#include "pages/PageFile.h"
#include "pages/PageStoreCommands.h"
#include "platform/Gbk.h"
#include "platform/MessageBox.h"
#include "platform/PopupMenu.h"
#include "platform/Profile.h"
#include "frame/AppProfile.h"
#include "tests/controls/DialogDriver.h"
#include "tests/pages/PageTestViews.h"
#include "tests/support/TestFolder.h"

namespace {

using dialogdriver::PressKey;
using settings::CPageInfo;

void Settings(const std::string& text) { testsupport::WriteFile("SelfDir/页面设置.cfg", platform::Utf8ToGbk(text)); }
void MakePageFile(const std::string& name) { testsupport::WriteFile("SelfDir/" + name + ".qte", "page"); }
bool PageFileExists(const std::string& name) {
  return testsupport::FileExists(foundation::GetPathByKind(foundation::path_kind::kSelfDir) + name + ".qte");
}
std::string WorkSpaces() { return platform::GbkToUtf8(testsupport::ReadFile(pages::GetWindowTabIniPath())); }

QLineEdit* Edit(controls::CTemplateWnd& dialog, int id) { return qobject_cast<QLineEdit*>(dialog.GetDlgItem(id)); }

// Types text into a control as key presses with their characters.
void Type(QWidget* target, const QString& text) {
  for (const QChar c : text) PressKey(target, 0, Qt::NoModifier, QString(c));
}

// Runs a step on the dialog of the class once its modal run has made it.
template <class Dialog>
void WhenDialogRuns(std::function<void(Dialog&)> step, int triesLeft = 200) {
  QTimer::singleShot(0, [step = std::move(step), triesLeft]() mutable {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* dialog = qobject_cast<Dialog*>(widget);
      if (dialog != nullptr && dialog->IsCreated()) {
        step(*dialog);
        return;
      }
    }
    if (triesLeft > 0) WhenDialogRuns<Dialog>(std::move(step), triesLeft - 1);
  });
}

class PageDialogsTest : public testing::Test {
 protected:
  void SetUp() override {
    settings::InstallSystemPageNameTest(&pages::IsSystemPageKindName);
    pages::RegisterSplitPageViews();
    host.Manager().AddDocTemplate({29856, "多图组合", pagetests::kNotedViewClass});
    host.Manager().AddDocTemplate({pages::kDefaultPageCommand, "技术分析", pagetests::kNotedViewClass});
    host.Manager().AddDocTemplate({pages::kSplitPageCommand, "拆分页面", "CZQSplitViewBase", pages::PageFrameKind::kSplit});
    pages::InstallPageStoreServices();
  }
  void TearDown() override {
    pages::UninstallPageStoreServices();
    settings::InstallSystemPageNameTest({});
    platform::SetPopupMenuAnswerer({});
    childframe::InstallPublicInputDialog({});
  }

  pagetests::PageHost host;
  pages::CPageConfigStore& store = pages::GetPageConfigStore();
};

// Mode 2 lists the user pages shown in the main menu but the current one, deletes pages at once
// and disables OK when none is left.
TEST_F(PageDialogsTest, TheOpenListAndItsDeleteButton) {
  Settings("[甲]\n快键=JIA\n描述=第一\n页面ID=26043\n[隐藏]\n页面ID=26043\n在主菜单里显示=0\n[当前]\n页面ID=29856\n[主菜单]\n");
  for (const char* name : {"甲", "隐藏"}) MakePageFile(name);
  childframe::CZQChildFrame* current = pages::OpenPageByCommand(29856, true, 0, nullptr);
  ASSERT_NE(current, nullptr);
  CPageInfo record;
  record.m_pageName = "当前";
  pages::CZQDoc::OfFrame(current)->SetPageRecord(record, true);

  pages::COrvDlgNewPage dialog(nullptr);
  dialog.m_mode = pages::kModeOpenPage;
  ASSERT_TRUE(dialog.Create(pages::kNewPageTemplate, nullptr));
  ASSERT_NE(dialog.NameBox(), nullptr);
  EXPECT_FALSE(dialog.NameBox()->isEditable());
  ASSERT_EQ(dialog.NameBox()->count(), 1);
  EXPECT_EQ(dialog.NameBox()->itemText(0), QStringLiteral("甲"));
  EXPECT_EQ(Edit(dialog, pages::kNewPageHotKey)->text(), QStringLiteral("JIA"));
  EXPECT_EQ(Edit(dialog, pages::kNewPageDescription)->text(), QStringLiteral("第一"));
  EXPECT_TRUE(Edit(dialog, pages::kNewPageHotKey)->isReadOnly());
  EXPECT_FALSE(dialog.GetDlgItem(pages::kNewPageDelete)->isHidden());
  EXPECT_TRUE(dialog.GetDlgItem(controls::kIdOk)->isEnabled());

  platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::No);
  platform::SendMessage(dialog.Handle(), platform::kMsgCommand, pages::kNewPageDelete, 0);
  EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"您确定删除页面\" 甲 \"吗？"});
  EXPECT_TRUE(PageFileExists("甲")) << "No keeps it";
  boxes.SetAnswer(platform::MessageBoxAnswer::Yes);
  platform::SendMessage(dialog.Handle(), platform::kMsgCommand, pages::kNewPageDelete, 0);
  EXPECT_FALSE(PageFileExists("甲"));
  EXPECT_EQ(dialog.NameBox()->count(), 0);
  EXPECT_FALSE(dialog.GetDlgItem(controls::kIdOk)->isEnabled());
  EXPECT_FALSE(dialog.GetDlgItem(pages::kNewPageDelete)->isEnabled());
  EXPECT_TRUE(Edit(dialog, pages::kNewPageHotKey)->text().isEmpty());

  pages::COrvDlgNewPage empty(nullptr);
  empty.m_mode = pages::kModeOpenPage;
  ASSERT_TRUE(empty.Create(pages::kNewPageTemplate, nullptr));
  EXPECT_FALSE(empty.GetDlgItem(controls::kIdOk)->isEnabled());
  EXPECT_TRUE(empty.GetDlgItem(pages::kNewPageDelete)->isHidden());
}

// OK checks the name and the hot key in the order the user meets them; a refusal keeps the dialog.
TEST_F(PageDialogsTest, TheChecksOfANameBeforeTheDialogCloses) {
  Settings("[已有]\n页面ID=26043\n[开着]\n页面ID=26043\n");
  MakePageFile("已有");
  MakePageFile("开着");
  childframe::CZQChildFrame* open = pages::OpenPageByCommand(29856, true, 0, nullptr);
  ASSERT_NE(open, nullptr);
  CPageInfo record;
  record.m_pageName = "开着";
  pages::CZQDoc::OfFrame(open)->SetPageRecord(record, true);
  const struct {
    int mode;
    const char* name;
    const char* hotKey;
    const char* message;  // null: the dialog closes with OK
  } cases[] = {
      {pages::kModeNewPage, "", "A", "页面名称不能为空，请输入。"},
      {pages::kModeNewPage, "A/B", "A", "页面名称不能包含下列任何字符之一:\r\n\\/:*\"<>|"},
      {pages::kModeNewPage, "A]B", "A", pages::kUnusablePageNameText},
      {pages::kModeNewPage, "新的", "", "键盘精灵不能为空，请输入。"},
      {pages::kModeNewPage, "开着", "K", "该页面已经打开,无法产生"},
      {pages::kModeSaveAs, "新的", "X", nullptr},
      {pages::kModeProperties, "已有", "Y", "页面 [已有] 已经存在,请换个名称。"},
      {pages::kModeProperties, "原名", "Y", nullptr},
      {pages::kModeProperties, "新名", "Y", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.mode) + " " + c.name);
    platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::Ok);
    pages::COrvDlgNewPage dialog(nullptr);
    dialog.m_mode = c.mode;
    dialog.m_page.m_pageName = "原名";
    ASSERT_TRUE(dialog.Create(pages::kNewPageTemplate, nullptr));
    dialog.NameBox()->setEditText(QString::fromUtf8(c.name));
    Edit(dialog, pages::kNewPageHotKey)->setText(QString::fromUtf8(c.hotKey));
    PressKey(dialog.NameBox()->lineEdit(), Qt::Key_Return);
    if (c.message == nullptr) {
      EXPECT_TRUE(boxes.Requests().empty());
      EXPECT_EQ(dialog.ModalResult(), controls::kIdOk);
      EXPECT_EQ(dialog.m_page.m_pageName, c.name);
      EXPECT_EQ(dialog.m_page.m_hotKey, c.hotKey);
    } else {
      ASSERT_EQ(boxes.Requests().size(), 1u);
      EXPECT_EQ(boxes.Requests()[0].text, c.message);
      EXPECT_NE(dialog.ModalResult(), controls::kIdOk);
    }
  }
  // A system page name is refused with the list of the system page names.
  platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::Ok);
  pages::COrvDlgNewPage dialog(nullptr);
  ASSERT_TRUE(dialog.Create(pages::kNewPageTemplate, nullptr));
  dialog.NameBox()->setEditText(QStringLiteral("主菜单"));
  Edit(dialog, pages::kNewPageHotKey)->setText(QStringLiteral("ZCD"));
  platform::SendMessage(dialog.Handle(), platform::kMsgCommand, controls::kIdOk, 0);
  ASSERT_EQ(boxes.Requests().size(), 1u);
  const std::string& text = boxes.Requests()[0].text;
  EXPECT_EQ(text.rfind("\r\n1、抱歉！\" 主菜单 \"是系统页面名称，请换一个名称。\r\n\r\n2、以下为系统页面名称:\r\n", 0), 0u) << text;
  EXPECT_NE(text.find("(20)、锐进股票池"), std::string::npos);
}

// Typing a name capitalises its Latin letters and fills the hot key with the name's pinyin
// initials; in mode 1 the options are shown but not taken.
TEST_F(PageDialogsTest, TypingANameFillsItsHotKey) {
  testsupport::WriteFile("Setting/pyjc.dat", platform::Utf8ToGbk("[W]\nW=我\n[D]\nD=的\n[Y]\nY=页\n[M]\nM=面\n"));
  marketdata::LoadPinyinAbbreviations();
  pages::COrvDlgNewPage dialog(nullptr);
  dialog.m_mode = pages::kModeSaveAs;
  dialog.m_page.m_noOverwrite = 1;
  dialog.m_page.m_fixedTabName = "1000";
  ASSERT_TRUE(dialog.Create(pages::kNewPageTemplate, nullptr));
  EXPECT_TRUE(dialog.NameBox()->currentText().isEmpty()) << "mode 1 starts without a name";
  QLineEdit* name = dialog.NameBox()->lineEdit();
  Type(name, QStringLiteral("我的页面"));
  EXPECT_EQ(Edit(dialog, pages::kNewPageHotKey)->text(), QStringLiteral("WDYM"));
  name->clear();
  Type(name, QStringLiteral("ab"));
  EXPECT_EQ(name->text(), QStringLiteral("AB"));
  EXPECT_TRUE(Edit(dialog, pages::kNewPageHotKey)->text().isEmpty()) << "no initials for Latin letters";
  Type(Edit(dialog, pages::kNewPageHotKey), QStringLiteral("abcdefgh"));
  EXPECT_EQ(Edit(dialog, pages::kNewPageHotKey)->text(), QStringLiteral("ABCDEF"));
  qobject_cast<QCheckBox*>(dialog.GetDlgItem(pages::kNewPageNoAutoSave))->setChecked(false);
  platform::SendMessage(dialog.Handle(), platform::kMsgCommand, controls::kIdOk, 0);
  EXPECT_EQ(dialog.ModalResult(), controls::kIdOk);
  EXPECT_EQ(dialog.m_page.m_noOverwrite, 1) << "mode 1 takes no options";
  EXPECT_EQ(dialog.m_page.m_fixedTabName, "1000");
  marketdata::ClearPinyinTable();
}

// 页面另存为 saves the active page as a user page in the current work space; it reopens by name, and
// 版面属性 renames it everywhere.
TEST_F(PageDialogsTest, SaveAsThenPropertiesThroughTheMenuCommands) {
  pages::CTabManagerWnd bar;
  pages::InstallTabManagerWnd(&bar);
  ASSERT_TRUE(bar.Attach(host.Frame()));
  testsupport::WriteFile("Setting/WindowTab.ini", platform::Utf8ToGbk("[其他]\n我的页面=我的页面\n"));
  childframe::CZQChildFrame* frame = pages::OpenPageByCommand(29856, true, 0, nullptr);
  ASSERT_NE(frame, nullptr);
  auto* view = dynamic_cast<pagetests::CNotedPageView*>(platform::Window::FromHandle(frame->ActiveView()));
  ASSERT_NE(view, nullptr);
  view->note = "保存的内容";

  WhenDialogRuns<pages::COrvDlgNewPage>([](pages::COrvDlgNewPage& dialog) {
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("版面另保存为..."));
    dialog.NameBox()->setEditText(QStringLiteral("我的页面"));
    Edit(dialog, pages::kNewPageHotKey)->setText(QStringLiteral("WDYM"));
    PressKey(dialog.NameBox()->lineEdit(), Qt::Key_Return);
  });
  ASSERT_TRUE(pages::RunPageStoreCommand(pages::kCommandFileSaveAs, &host.Frame()));
  CPageInfo record;
  ASSERT_EQ(store.LoadPageRecord("我的页面", &record), 1);
  EXPECT_EQ(record.m_hotKey, "WDYM");
  EXPECT_EQ(record.m_pageId, 29856);
  EXPECT_EQ(pages::CZQDoc::OfFrame(frame)->PageRecord().m_pageName, "我的页面");
  EXPECT_EQ(platform::ReadProfileValue(pages::GetWindowTabIniPath(), pages::CurrentPageGroup(), "我的页面"), "我的页面");
  bar.Synchronise();
  EXPECT_EQ(bar.TabPageName(bar.TabCount() - 1), "我的页面");

  // Saving under the current name again is refused.
  {
    platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::Ok);
    WhenDialogRuns<pages::COrvDlgNewPage>([](pages::COrvDlgNewPage& dialog) {
      dialog.NameBox()->setEditText(QStringLiteral("我的页面"));
      Edit(dialog, pages::kNewPageHotKey)->setText(QStringLiteral("W"));
      platform::SendMessage(dialog.Handle(), platform::kMsgCommand, controls::kIdOk, 0);
      platform::SendMessage(dialog.Handle(), platform::kMsgCommand, controls::kIdCancel, 0);
    });
    EXPECT_FALSE(pages::SaveActivePageAs(&host.Frame()));
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"该页面已经打开,无法产生"});
  }

  // The properties rename the page: its file, record, work spaces and tab follow.
  WhenDialogRuns<pages::COrvDlgNewPage>([](pages::COrvDlgNewPage& dialog) {
    EXPECT_EQ(dialog.NameBox()->currentText(), QStringLiteral("我的页面"));
    dialog.NameBox()->setEditText(QStringLiteral("改过的页面"));
    Edit(dialog, pages::kNewPageDescription)->setText(QStringLiteral("说明"));
    platform::SendMessage(dialog.Handle(), platform::kMsgCommand, controls::kIdOk, 0);
  });
  ASSERT_TRUE(pages::ShowPageProperties(&host.Frame()));
  EXPECT_EQ(store.LoadPageRecord("我的页面", &record), 0);
  ASSERT_EQ(store.LoadPageRecord("改过的页面", &record), 1);
  EXPECT_EQ(record.m_description, "说明");
  EXPECT_EQ(pages::CZQDoc::OfFrame(frame)->PageRecord().m_pageName, "改过的页面");
  const std::string spaces = WorkSpaces();
  EXPECT_EQ(spaces.find("我的页面"), std::string::npos) << spaces;
  EXPECT_NE(spaces.find("[其他]\n改过的页面=改过的页面"), std::string::npos) << spaces;
  bool tabRenamed = false;
  for (int i = 0; i < bar.TabCount(); ++i) tabRenamed = tabRenamed || bar.TabPageName(i) == "改过的页面";
  EXPECT_TRUE(tabRenamed);

  // The saved page opens again by its name with what it showed.
  pages::SetShuttingDown(true);
  pages::CloseAllPages(nullptr);
  pages::SetShuttingDown(false);
  childframe::CZQChildFrame* again = pages::OpenNamedPageOrSay("改过的页面", nullptr);
  ASSERT_NE(again, nullptr);
  auto* reopened = dynamic_cast<pagetests::CNotedPageView*>(platform::Window::FromHandle(again->ActiveView()));
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(reopened->note, "保存的内容");
  pages::InstallTabManagerWnd(nullptr);
}

class WorkManTest : public PageDialogsTest {
 protected:
  void SetUp() override {
    PageDialogsTest::SetUp();
    Settings("[a]\n快键=A\n页面ID=26043\n[b]\n快键=B\n页面ID=26043\n[c]\n页面ID=26043\n在主菜单里显示=0\n");
    for (const char* name : {"a", "b", "c"}) MakePageFile(name);
    testsupport::WriteFile("Setting/WindowTab.ini",
                           platform::Utf8ToGbk("[甲]\n甲=甲\n无此页=无此页\na=a\nb=b\n[乙]\nb=b\n"));
    platform::WriteProfileString(frame::AppProfilePath(), pages::kGroupSection, pages::kGroupKey, "乙");
  }
  static std::vector<std::string> Rows(controls::CListCtrl& list) {
    std::vector<std::string> rows;
    for (int row = 0; row < list.GetItemCount(); ++row) rows.push_back(list.GetItemText(row, 0));
    return rows;
  }
  static std::vector<std::string> Keys(const std::string& space) {
    return platform::ReadProfileKeyNames(pages::GetWindowTabIniPath(), space);
  }
};

TEST_F(WorkManTest, ListsTheWorkSpacesAndThePagesOfTheCurrentOne) {
  pages::CWorkMan dialog(nullptr);
  ASSERT_TRUE(dialog.Create(pages::kWorkManTemplate, nullptr));
  EXPECT_EQ(Rows(dialog.SpaceList()), (std::vector<std::string>{"甲", "乙"}));
  EXPECT_EQ(dialog.SelectedWorkSpace(), "乙");
  EXPECT_EQ(Rows(dialog.PageList()), std::vector<std::string>{"b"});
  // Entries before the first page name no page: the work space's own and a page that is gone.
  dialog.SpaceList().SelectRow(0);
  EXPECT_EQ(Rows(dialog.PageList()), (std::vector<std::string>{"a", "b"}));

  platform::WriteProfileString(frame::AppProfilePath(), pages::kGroupSection, pages::kGroupKey, "");
  pages::CWorkMan first(nullptr);
  ASSERT_TRUE(first.Create(pages::kWorkManTemplate, nullptr));
  EXPECT_EQ(first.SelectedWorkSpace(), "") << "the first work space's pages, not selected";
  EXPECT_EQ(Rows(first.PageList()), (std::vector<std::string>{"a", "b"}));
}

TEST_F(WorkManTest, WorkSpacesAreMadeDeletedAndRenamedAtOnce) {
  pages::CWorkMan dialog(nullptr);
  ASSERT_TRUE(dialog.Create(pages::kWorkManTemplate, nullptr));
  {
    // Until the input dialog is there, adding says so and writes nothing.
    platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::Ok);
    platform::SendMessage(dialog.Handle(), platform::kMsgCommand, pages::kWorkAddSpace, 0);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"「输入名称」暂不可用"});
  }
  std::vector<std::string> offered;
  childframe::InstallPublicInputDialog([&](QWidget*, childframe::PublicInputRequest& request) {
    offered = request.existing;
    EXPECT_EQ(request.caption, "请输入名称...");
    EXPECT_EQ(request.prompt, "工作区名称：");
    request.text = "丙";
    return true;
  });
  platform::SendMessage(dialog.Handle(), platform::kMsgCommand, pages::kWorkAddSpace, 0);
  EXPECT_EQ(offered, (std::vector<std::string>{"甲", "乙"}));
  EXPECT_EQ(Rows(dialog.SpaceList()), (std::vector<std::string>{"甲", "乙", "丙"}));
  EXPECT_EQ(dialog.SelectedWorkSpace(), "丙");
  EXPECT_TRUE(Rows(dialog.PageList()).empty()) << "its own entry names no page";
  EXPECT_EQ(Keys("丙"), std::vector<std::string>{"丙"});

  // Renamed onto another work space, its pages join that one; the current one keeps being current.
  dialog.SpaceList().SelectRow(1);
  dialog.OnSpaceLabelEdited(1, "甲");
  EXPECT_EQ(Keys("乙"), std::vector<std::string>{});
  EXPECT_EQ(Keys("甲"), (std::vector<std::string>{"甲", "无此页", "a", "b"}));
  dialog.OnSpaceLabelEdited(2, "丁");
  EXPECT_EQ(Keys("丁"), std::vector<std::string>{"丙"});
  EXPECT_EQ(platform::ReadProfileString(frame::AppProfilePath(), pages::kGroupSection, pages::kGroupKey, ""), "甲");
  {
    platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::Ok);
    dialog.OnSpaceLabelEdited(2, "坏]名");
    EXPECT_EQ(boxes.Requests().size(), 1u);
    EXPECT_EQ(dialog.SpaceList().GetItemText(2, 0), "丁");
  }

  platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::Yes);
  dialog.SpaceList().SelectRow(2);
  platform::SendMessage(dialog.Handle(), platform::kMsgCommand, pages::kWorkDeleteSpace, 0);
  EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"确定删除工作区 [丁] 吗？"});
  EXPECT_EQ(pages::WorkSpaceNames(), (std::vector<std::string>{"甲"}));
}

TEST_F(WorkManTest, PagesAreAddedRemovedMovedAndRenamed) {
  pages::CWorkMan dialog(nullptr);
  ASSERT_TRUE(dialog.Create(pages::kWorkManTemplate, nullptr));
  std::vector<std::string> shown;
  platform::SetPopupMenuAnswerer([&](const QMenu& menu, QPoint) -> std::uint32_t {
    for (QAction* action : menu.actions()) shown.push_back(action->text().toStdString());
    return 1;
  });
  platform::SendMessage(dialog.Handle(), platform::kMsgCommand, pages::kWorkAddPage, 0);
  EXPECT_EQ(shown, (std::vector<std::string>{"1、a\tA", "2、b\tB"})) << "pages shown in the main menu only";
  EXPECT_EQ(Rows(dialog.PageList()), (std::vector<std::string>{"b", "a"}));
  EXPECT_EQ(Keys("乙"), (std::vector<std::string>{"b", "a"}));

  // Moving: the first cannot go up; down swaps and writes the order.
  dialog.PageList().SelectRow(0);
  platform::SendMessage(dialog.Handle(), platform::kMsgCommand, pages::kWorkMoveUp, 0);
  EXPECT_EQ(Keys("乙"), (std::vector<std::string>{"b", "a"}));
  platform::SendMessage(dialog.Handle(), platform::kMsgCommand, pages::kWorkMoveDown, 0);
  EXPECT_EQ(Rows(dialog.PageList()), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(Keys("乙"), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(dialog.PageList().SelectedRow(), 1);

  // Renamed, the page is renamed in the store and in every work space that lists it.
  dialog.OnPageLabelEdited(1, "bb");
  EXPECT_EQ(Rows(dialog.PageList()), (std::vector<std::string>{"a", "bb"}));
  EXPECT_EQ(Keys("乙"), (std::vector<std::string>{"a", "bb"}));
  EXPECT_EQ(Keys("甲"), (std::vector<std::string>{"甲", "无此页", "a", "bb"}));
  CPageInfo record;
  EXPECT_EQ(store.LoadPageRecord("bb", &record), 1);

  platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::Yes);
  dialog.PageList().SelectRow(0);
  platform::SendMessage(dialog.Handle(), platform::kMsgCommand, pages::kWorkRemovePage, 0);
  EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"确定从工作区里删除页面 [a] 吗？"});
  EXPECT_EQ(Keys("乙"), std::vector<std::string>{"bb"});
}

// More than twenty pages: the add-page menu goes on in new columns.
TEST_F(WorkManTest, ManyPagesOpenTheMenuInColumns) {
  std::string text;
  for (int i = 0; i < 45; ++i) {
    const std::string name = "页" + std::to_string(i);
    text += "[" + name + "]\n页面ID=29856\n";
  }
  Settings(text);
  pages::CWorkMan dialog(nullptr);
  ASSERT_TRUE(dialog.Create(pages::kWorkManTemplate, nullptr));
  std::vector<int> breaks;
  platform::SetPopupMenuAnswerer([&](const QMenu& menu, QPoint) -> std::uint32_t {
    const QList<QAction*> actions = menu.actions();
    for (int i = 0; i < actions.size(); ++i) {
      if (actions[i]->property(controls::kMenuBreakProperty).toBool()) breaks.push_back(i);
    }
    return 0;
  });
  platform::SendMessage(dialog.Handle(), platform::kMsgCommand, pages::kWorkAddPage, 0);
  EXPECT_EQ(breaks, (std::vector<int>{20, 40}));
}

// 打开 opens the selected work space as the tab bar's tabs, its first page shown.
TEST_F(WorkManTest, OpenShowsTheWorkSpaceInTheTabBar) {
  pages::CTabManagerWnd bar;
  pages::InstallTabManagerWnd(&bar);
  ASSERT_TRUE(bar.Attach(host.Frame()));
  Settings("[a]\n页面ID=29856\n[b]\n页面ID=29856\n");
  // The pages' files, saved from a page of their kind.
  childframe::CZQChildFrame* made = pages::OpenPageByCommand(29856, true, 0, nullptr);
  ASSERT_NE(made, nullptr);
  for (const char* name : {"a", "b"}) {
    ASSERT_TRUE(pages::CZQDoc::OfFrame(made)->OnSaveDocument(pages::PageFilePathOf(name)));
  }
  WhenDialogRuns<pages::CWorkMan>([](pages::CWorkMan& dialog) {
    dialog.SpaceList().SelectRow(0);
    platform::SendMessage(dialog.Handle(), platform::kMsgCommand, controls::kIdOk, 0);
  });
  pages::RunWorkSpaceManager(&host.Frame());
  EXPECT_EQ(pages::CurrentPageGroup(), "甲");
  std::vector<std::string> tabs;
  for (int i = 0; i < bar.TabCount(); ++i) tabs.push_back(bar.TabPageName(i));
  // A page the store does not know stays in the work space, its tab disabled.
  EXPECT_EQ(tabs, (std::vector<std::string>{"无此页", "a", "b"}));
  EXPECT_FALSE(bar.IsTabEnabled(0));
  ASSERT_EQ(pages::OpenPageFrames().size(), 1u);
  EXPECT_EQ(pages::CZQDoc::OfFrame(pages::OpenPageFrames().front())->PageRecord().m_pageName, "a");
  EXPECT_EQ(pages::WorkSpaceNames(), (std::vector<std::string>{"甲", "乙"}));
  pages::InstallTabManagerWnd(nullptr);
}

}  // namespace
