// The browser page's favourites and history window (its folder tree, the history store behind it)
// and the association strings dialog of the page menu.

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

#include <filesystem>
#include <functional>
#include <fstream>
#include <random>

#include <gtest/gtest.h>

#include "childframe/CZQChildFrame.h"
#include "foundation/ProgramPaths.h"
#include "frame/AppProfile.h"
#include "frame/RegisteredMessages.h"
#include "html/CZQHtmlManView.h"
#include "html/CZQIEView.h"
#include "html/ZQDialogFavHis.h"
#include "html/ZQDirTreeCtrl.h"
#include "html/ZQHistoryStore.h"
#include "html/ZQIERelationStrSetDlg.h"
#include "pages/CZQTabManagerView.h"
#include "platform/MessageBox.h"
#include "platform/PopupMenu.h"
#include "platform/Profile.h"
#include "settings/CurrentStock.h"
#include "tests/html/FakeHtmlHost.h"

namespace {

using html::CZQDirTreeCtrl;

void FhWrite(const std::string& path, std::string_view bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string FhSetting(const std::string& name) {
  return foundation::GetPathByKind(foundation::path_kind::kSetting) + name;
}

// The tree as text: items by "|", "+" after an item with children not yet shown, the children of
// an open item in brackets.
std::string FhItems(const QTreeWidget& tree, const QTreeWidgetItem* parent = nullptr) {
  std::string text;
  const int count = parent != nullptr ? parent->childCount() : tree.topLevelItemCount();
  for (int i = 0; i < count; ++i) {
    const QTreeWidgetItem* item = parent != nullptr ? parent->child(i) : tree.topLevelItem(i);
    text += (i == 0 ? "" : "|") + item->text(0).toStdString();
    if (item->childCount() > 0) text += item->isExpanded() ? "[" + FhItems(tree, item) + "]" : "+";
  }
  return text;
}

QTreeWidgetItem* FhFind(const QTreeWidget& tree, const QString& text) {
  const QList<QTreeWidgetItem*> found = tree.findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
  return found.isEmpty() ? nullptr : found.front();
}

// A page frame that keeps the addresses it is asked to open.
class FhOpenFrame : public childframe::CZQChildFrame {
 public:
  struct Opened {
    std::int32_t kind;
    std::string text;
  };
  std::vector<Opened> opened;

 protected:
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) override {
    if (message == frame::CompileDragDataMessage() && wParam == 4107 && lParam != 0) {
      const auto& block = *reinterpret_cast<const settings::ViewRequestBlock*>(lParam);
      opened.push_back({block.kind, block.text});
      return 1;
    }
    return childframe::CZQChildFrame::OnMessage(message, wParam, lParam);
  }
};

TEST(FavHisTree, FoldersInNameOrderThenShortcutsOfEitherCaseAndEachOpeningReadsTheDisk) {
  const std::string root = FhSetting("Fav/");
  std::filesystem::create_directories(root + "beta");
  std::filesystem::create_directories(root + "Alpha/inner");
  FhWrite(root + "hiddenonly/.secret", "x");
  FhWrite(root + "other/note.txt", "x");
  for (const char* name : {"z.url", "Y.url", "x.url", "X.URL"}) FhWrite(root + name, "[InternetShortcut]\r\nURL=http://s/\r\n");
  FhWrite(root + "note.txt", "not a shortcut");
  CZQDirTreeCtrl tree;
  ASSERT_TRUE(tree.ShowFolder(root, true));
  EXPECT_EQ(tree.RootPath(), root);
  std::vector<std::string> top;
  for (int i = 0; i < tree.topLevelItemCount(); ++i) top.push_back(tree.topLevelItem(i)->text(0).toStdString());
  // Alpha above beta; a folder with a file of another kind gets an expand mark, one with hidden
  // files alone none; the shortcuts after the folders, x.url and X.URL both (in either order).
  ASSERT_EQ(top.size(), 8U) << FhItems(tree);
  EXPECT_EQ(std::vector<std::string>(top.begin(), top.begin() + 4),
            (std::vector<std::string>{"Alpha", "beta", "hiddenonly", "other"}));
  const std::vector<int> marks = {tree.topLevelItem(0)->childCount(), tree.topLevelItem(1)->childCount(),
                                  tree.topLevelItem(2)->childCount(), tree.topLevelItem(3)->childCount()};
  EXPECT_EQ(marks, (std::vector<int>{1, 0, 0, 1}));
  EXPECT_EQ(std::vector<std::string>(top.begin() + 6, top.end()), (std::vector<std::string>{"Y", "z"}));
  EXPECT_TRUE((top[4] == "x" && top[5] == "X") || (top[4] == "X" && top[5] == "x")) << FhItems(tree);
  // A shortcut's path has its own file's extension.
  EXPECT_EQ(tree.GetItemPath(FhFind(tree, "X")), root + "X.URL");
  EXPECT_EQ(tree.GetItemPath(FhFind(tree, "x")), root + "x.url");
  EXPECT_EQ(tree.GetItemPath(FhFind(tree, "Alpha")), root + "Alpha");

  // Opening a folder of other files lists nothing.
  QTreeWidgetItem* other = FhFind(tree, "other");
  tree.expandItem(other);
  EXPECT_EQ(other->childCount(), 0);

  // Every opening reads the folder again: what was added since shows.
  QTreeWidgetItem* alpha = FhFind(tree, "Alpha");
  const int reads = tree.FolderReads();
  tree.expandItem(alpha);
  EXPECT_EQ(FhItems(tree, alpha), "inner");
  tree.collapseItem(alpha);
  FhWrite(root + "Alpha/added.url", "[InternetShortcut]\r\n");
  std::filesystem::remove(root + "Alpha/inner");
  tree.expandItem(alpha);
  EXPECT_EQ(tree.FolderReads(), reads + 2);
  EXPECT_EQ(FhItems(tree, alpha), "added");
  EXPECT_EQ(tree.GetItemPath(FhFind(tree, "added")), root + "Alpha/added.url");

  // Without files the shortcuts stay out and a folder of files alone has no mark.
  ASSERT_TRUE(tree.ShowFolder(root, false));
  EXPECT_EQ(FhItems(tree), "Alpha|beta|hiddenonly|other");
}

TEST(FavHisTree, AnEmptyPathListsTheVolumesAndAPathOnThemCanBeSelected) {
  CZQDirTreeCtrl tree;
  ASSERT_TRUE(tree.ShowFolder("", true));
  EXPECT_TRUE(tree.RootPath().empty());
  ASSERT_GT(tree.topLevelItemCount(), 0);
  const std::string folder = FhSetting("deep/er");
  std::filesystem::create_directories(folder);
  ASSERT_TRUE(tree.IsKnownPath(folder));
  ASSERT_TRUE(tree.SelectPath(folder));
  ASSERT_NE(tree.currentItem(), nullptr);
  EXPECT_EQ(tree.currentItem()->text(0), QStringLiteral("er"));
  EXPECT_EQ(tree.GetItemPath(tree.currentItem()), folder);
  EXPECT_FALSE(tree.SelectPath(FhSetting("not/there")));
  EXPECT_FALSE(tree.SelectPath("relative/path"));
}

TEST(FavHisHistory, NewestUpdateFirstTheAddressForNoTitleAndExpiredEntriesDropped) {
  EXPECT_EQ(html::HistoryTimeNumber(QDateTime(QDate(2024, 1, 5), QTime(9, 30, 0))), 20240105093000.0);
  EXPECT_EQ(html::HistoryTimeNumber(QDateTime()), 0.0);
  const QDateTime now = QDateTime::currentDateTime();
  const QDateTime nine = now.addSecs(-2 * 3600);
  const QDateTime ten = now.addSecs(-3600);
  ASSERT_TRUE(html::RecordHistoryVisit("http://nine/", "九点的页面", nine));
  ASSERT_TRUE(html::RecordHistoryVisit("http://ten/", "", ten));
  ASSERT_TRUE(html::RecordHistoryVisit("http://old/", "旧页面", now.addDays(-html::kHistoryKeepDays - 1)));
  // Blank pages, inline data and addresses no browser sends whole are not kept.
  EXPECT_FALSE(html::RecordHistoryVisit("about:blank", "", now));
  EXPECT_FALSE(html::RecordHistoryVisit("data:text/html,x", "", now));
  EXPECT_FALSE(html::RecordHistoryVisit("http://l/" + std::string(html::kHistoryMaxAddressCharacters, 'a'), "", now));

  CZQDirTreeCtrl tree;
  tree.SetMode(html::dir_tree_mode::kHistory);
  ASSERT_TRUE(tree.ShowHistory());
  EXPECT_EQ(FhItems(tree), "http://ten/|九点的页面");
  const html::HistoryEntry* entry = tree.EntryOf(tree.topLevelItem(1));
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->address, "http://nine/");
  EXPECT_EQ(entry->lastUpdated, html::HistoryTimeNumber(nine));
  EXPECT_EQ(entry->expires, html::HistoryTimeNumber(nine.addDays(html::kHistoryKeepDays)));
  // The expired entry left the store.
  EXPECT_EQ(html::ReadHistoryEntries().size(), 2U);

  // A later title updates its entry, which comes first; a visit without a title keeps the one kept.
  EXPECT_TRUE(html::RecordHistoryTitle("http://ten/", "十点的页面", now));
  ASSERT_TRUE(html::RecordHistoryVisit("http://nine/", "", now.addSecs(1)));
  // A title of an address without an entry makes none.
  EXPECT_TRUE(html::RecordHistoryTitle("http://unknown/", "无", now));
  ASSERT_TRUE(tree.ShowHistory());
  EXPECT_EQ(FhItems(tree), "九点的页面|十点的页面");
}

// A completed page once opened the store and wrote it on the spot, on the interface thread: the
// writes wait in a batch, go to the store together, and a read sees them all.
TEST(FavHisHistory, VisitsAreBatchedAndWrittenTogether) {
  const QDateTime now = QDateTime::currentDateTime();
  for (int n = 0; n < 50; ++n) {
    ASSERT_TRUE(html::RecordHistoryVisit("http://page" + std::to_string(n) + "/", "", now.addSecs(n)));
  }
  ASSERT_TRUE(html::RecordHistoryTitle("http://page7/", "第七页", now.addSecs(60)));
  EXPECT_FALSE(std::filesystem::exists(html::BrowserHistoryPath())) << "nothing is written yet";
  html::FlushHistoryWrites();
  ASSERT_TRUE(std::filesystem::exists(html::BrowserHistoryPath()));
  const std::vector<html::HistoryEntry> entries = html::ReadHistoryEntries();
  ASSERT_EQ(entries.size(), 50U);
  EXPECT_EQ(entries.front().title, "第七页");
}

TEST(FavHisHistory, AStoreOfAnyBytesIsRefusedSetAsideAndMadeAfresh) {
  const std::string path = html::BrowserHistoryPath();
  std::mt19937 random(11);
  for (int round = 0; round < 12; ++round) {
    std::string bytes(static_cast<std::size_t>(512 + random() % 8192), '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    // Half of them look like a database from their first bytes.
    if (round % 2 == 1) bytes.replace(0, 16, std::string("SQLite format 3\0", 16));
    FhWrite(path, bytes);
    CZQDirTreeCtrl tree;
    ASSERT_TRUE(tree.ShowHistory());
    EXPECT_EQ(tree.topLevelItemCount(), 0) << round;
    // A fresh store takes the visits again.
    ASSERT_TRUE(html::RecordHistoryVisit("http://after/", "之后", QDateTime::currentDateTime())) << round;
    const std::vector<html::HistoryEntry> entries = html::ReadHistoryEntries();
    ASSERT_EQ(entries.size(), 1U) << round;
    EXPECT_EQ(entries.front().title, "之后");
    std::filesystem::remove(path);
  }
  // The refused bytes are kept aside, not lost.
  FhWrite(path, "not a store at all");
  EXPECT_TRUE(html::ReadHistoryEntries().empty());
  std::ifstream aside(path + ".damaged", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}), "not a store at all");
}

TEST(FavHisHistory, TheBrowserViewsRecordEachCompletedPageUnderItsOwnTitle) {
  html_test::FakeHostScope hosts;
  html::CZQHtmlManView page;
  page.NavigateCurrent("http://one/");
  html_test::FakeHtmlHost* host = hosts.last;
  ASSERT_NE(host, nullptr);
  host->events.loadFinished(true, "http://one/");
  // A title after its page completed goes to that page's entry.
  host->events.titleChanged("第一页");
  // The next page's title comes before the next page completes: the entry before keeps its own.
  page.NavigateCurrent("http://two/");
  host->events.titleChanged("第二页");
  host->events.loadFinished(true, "http://two/");
  // The local page shown for an unreachable one and the blank page are not visits.
  const std::string fallback = QUrl::fromLocalFile(QString::fromStdString(html::FallbackPagePath())).toString().toStdString();
  page.NavigateCurrent(fallback);
  host->events.loadFinished(true, fallback);
  page.NavigateCurrent("about:blank");
  host->events.loadFinished(true, "about:blank");
  std::vector<std::string> kept;
  for (const html::HistoryEntry& entry : html::ReadHistoryEntries()) kept.push_back(entry.address + " " + entry.title);
  EXPECT_EQ(kept, (std::vector<std::string>{"http://two/ 第二页", "http://one/ 第一页"}));
}

struct FavHisWindow : ::testing::Test {
  html_test::FakeHostScope hosts;
  FhOpenFrame frame;
  html::CZQHtmlManView page;
  platform::MessageBoxRecorder boxes{platform::MessageBoxAnswer::Ok};

  void SetUp() override {
    const std::string folder = FhSetting("Favorites/");
    FhWrite(folder + "A/in-a.url", "[DEFAULT]\r\nBASEURL=http://base/\r\n[InternetShortcut]\r\nURL=http://a/\r\n");
    FhWrite(folder + "nourl.url", "[InternetShortcut]\r\nName=x\r\n");
    FhWrite(folder + "long.url", "[InternetShortcut]\r\nURL=http://long/" + std::string(3000, 'q') + "\r\n");
  }
  void TearDown() override {
    if (html::CZQDialogFavHis* dialog = html::FavHisDialog()) dialog->DestroyWindow();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  QAction* FavHisButton() {
    for (QAction* action : page.BrowserToolBar()->actions()) {
      if (platform::CommandIdOf(action) == 33163) return action;
    }
    return nullptr;
  }
  void Click(html::CZQDialogFavHis& dialog, int id) {
    auto* button = qobject_cast<QPushButton*>(dialog.GetDlgItem(id));
    ASSERT_NE(button, nullptr) << id;
    button->click();
  }
};

TEST_F(FavHisWindow, TheToolBarButtonOpensOneWindowWhoseChoicesOpenInTheBrowserPage) {
  QAction* button = FavHisButton();
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->text(), QStringLiteral("收藏夹和历史记录"));
  button->trigger();
  html::CZQDialogFavHis* dialog = html::FavHisDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(dialog->Folder(), FhSetting("Favorites/"));
  EXPECT_EQ(dialog->geometry(), QRect(QPoint(400, 200), QPoint(649, 499)));
  CZQDirTreeCtrl& tree = dialog->Tree();
  EXPECT_EQ(FhItems(tree), "A+|long|nourl");
  // A second press shows the same window.
  dialog->showMinimized();
  button->trigger();
  EXPECT_EQ(html::FavHisDialog(), dialog);
  EXPECT_FALSE(dialog->isMinimized());

  // A folder opens; a shortcut opens its "BASEURL" before its "URL".
  tree.setCurrentItem(FhFind(tree, "A"));
  EXPECT_EQ(FhItems(tree), "A[in-a]|long|nourl");
  tree.setCurrentItem(FhFind(tree, "in-a"));
  ASSERT_EQ(frame.opened.size(), 1U);
  EXPECT_EQ(frame.opened[0].kind, -1);
  EXPECT_EQ(frame.opened[0].text, "http://base/");
  // No address: the message, nothing sent. A long one is sent cut to the record's 255 bytes.
  tree.setCurrentItem(FhFind(tree, "nourl"));
  EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"不能打开！"});
  tree.setCurrentItem(FhFind(tree, "long"));
  ASSERT_EQ(frame.opened.size(), 2U);
  EXPECT_EQ(frame.opened[1].text, "http://long/" + std::string(255 - 12, 'q'));

  // 历史: the visited addresses, the newest first; a choice opens it, but not while refilling.
  const QDateTime now = QDateTime::currentDateTime();
  html::RecordHistoryVisit("http://first/", "第一页", now.addSecs(-60));
  html::RecordHistoryVisit("http://second/", "第二页", now);
  Click(*dialog, html::fav_his::kHistory);
  EXPECT_EQ(tree.Mode(), html::dir_tree_mode::kHistory);
  EXPECT_EQ(FhItems(tree), "第二页|第一页");
  tree.SetMode(html::dir_tree_mode::kRefilling);
  dialog->OnSelChanged(tree.topLevelItem(1));
  EXPECT_EQ(frame.opened.size(), 2U);
  tree.SetMode(html::dir_tree_mode::kHistory);
  tree.setCurrentItem(tree.topLevelItem(1));
  ASSERT_EQ(frame.opened.size(), 3U);
  EXPECT_EQ(frame.opened[2].text, "http://first/");
  Click(*dialog, html::fav_his::kFavorites);
  EXPECT_EQ(tree.Mode(), html::dir_tree_mode::kFavorites);
  EXPECT_EQ(FhItems(tree), "A+|long|nourl");
  // The internet options go through the page, which has none on this desktop.
  Click(*dialog, html::fav_his::kInternetOptions);
  EXPECT_EQ(boxes.Texts().back(), "「IE设置」暂不可用");
}

TEST_F(FavHisWindow, ClosingKeepsThePlaceUnlessMinimisedAndTheNextPressMakesANewWindow) {
  FavHisButton()->trigger();
  html::CZQDialogFavHis* dialog = html::FavHisDialog();
  ASSERT_NE(dialog, nullptr);
  dialog->setGeometry(120, 140, 300, 360);
  dialog->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(html::FavHisDialog(), nullptr);
  const std::string profile = frame::AppProfilePath();
  EXPECT_EQ(platform::ReadProfileInt(profile, "Favorite", "NormalRight", 0), 420);
  EXPECT_EQ(platform::ReadProfileInt(profile, "Favorite", "NormalBottom", 0), 500);

  FavHisButton()->trigger();
  dialog = html::FavHisDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->geometry(), QRect(120, 140, 300, 360));
  // Closed while minimised: the place saved before stays.
  dialog->setGeometry(10, 10, 200, 200);
  dialog->showMinimized();
  dialog->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(platform::ReadProfileInt(profile, "Favorite", "NormalLeft", 0), 120);

  // An empty or upside-down rectangle gives the defaults; a value of 10,000 digits reads as the
  // profile reads numbers, and the window still has a size and lies on the screen.
  platform::WriteProfileString(profile, "Favorite", "NormalRight", "-5");
  FavHisButton()->trigger();
  ASSERT_NE(html::FavHisDialog(), nullptr);
  EXPECT_EQ(html::FavHisDialog()->geometry(), QRect(400, 200, 250, 300));
  html::FavHisDialog()->DestroyWindow();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  platform::WriteProfileString(profile, "Favorite", "NormalRight", "420");
  platform::WriteProfileString(profile, "Favorite", "NormalLeft", std::string(10000, '9'));
  FavHisButton()->trigger();
  ASSERT_NE(html::FavHisDialog(), nullptr);
  const QRect placed = html::FavHisDialog()->geometry();
  EXPECT_GT(placed.width(), 0);
  EXPECT_LE(placed.width(), 1 << 15);
  EXPECT_TRUE(QGuiApplication::primaryScreen()->virtualGeometry().intersects(placed)) << placed.x();
}

// Runs the page menu's "设置关联字串..." and, inside the dialog, `act`.
void FhRunRelationDialog(html::CZQHtmlManView& page, const std::function<void(html::CZQIERelationStrSetDlg&)>& act) {
  bool acted = false;
  // Looks for the shown dialog until it is there; a dialog that `act` left open is cancelled.
  QTimer timer;
  timer.setInterval(10);
  QObject::connect(&timer, &QTimer::timeout, [&] {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      auto* dialog = qobject_cast<html::CZQIERelationStrSetDlg*>(top);
      if (dialog == nullptr || !dialog->IsCreated() || !dialog->isVisible()) continue;
      timer.stop();
      acted = true;
      act(*dialog);
      if (dialog->ContinueModal()) dialog->EndDialog(controls::kIdCancel);
      return;
    }
  });
  timer.start();
  const platform::PopupMenuAnswerer before =
      platform::SetPopupMenuAnswerer([](const QMenu& menu, QPoint) -> std::uint32_t {
        for (const QAction* action : menu.actions()) {
          if (action->text() == QStringLiteral("设置关联字串...")) return platform::CommandIdOf(action);
        }
        return 0;
      });
  page.ShowPageMenu(0, QPoint());
  platform::SetPopupMenuAnswerer(before);
  EXPECT_TRUE(acted);
}

TEST(RelationStrings, ThePageMenuEditsThePairAndRenamesItsTabOnOkOnly) {
  html_test::FakeHostScope hosts;
  platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::Ok);
  const std::string profile = frame::AppProfilePath();
  platform::WriteProfileString(profile, html::kRelationSection, "b行情", "http://b/?code=%s");
  platform::WriteProfileString(profile, html::kRelationSection, "A资料", "http://a/%s.htm");
  pages::CZQTabManagerView unit;
  auto owned = std::make_unique<html::CZQHtmlManView>();
  html::CZQHtmlManView& page = *owned;
  unit.AddTabView(std::move(owned), "浏览器", 0);
  page.SetRelation("页面关联", "http://p/%s");

  // Opening: the page's complete pair joins the library; the list is sorted; the pair is shown.
  FhRunRelationDialog(page, [&](html::CZQIERelationStrSetDlg& dialog) {
    QComboBox* names = dialog.NameBox();
    ASSERT_NE(names, nullptr);
    QStringList items;
    for (int i = 0; i < names->count(); ++i) items << names->itemText(i);
    EXPECT_EQ(items.join(u'|'), QStringLiteral("A资料|b行情|页面关联"));
    EXPECT_EQ(names->currentText(), QStringLiteral("页面关联"));
    EXPECT_EQ(dialog.StringBox().text(), QStringLiteral("http://p/%s"));
    // Choosing a name shows its string; then Cancel.
    names->setCurrentIndex(1);
    dialog.OnNameSelChange();
    EXPECT_EQ(dialog.StringBox().text(), QStringLiteral("http://b/?code=%s"));
    qobject_cast<QPushButton*>(dialog.GetDlgItem(controls::kIdCancel))->click();
  });
  EXPECT_EQ(platform::ReadProfileString(profile, html::kRelationSection, "页面关联", ""), "http://p/%s");
  EXPECT_EQ(page.GetRelationName(), "页面关联");
  EXPECT_EQ(unit.TabCaption(0), "浏览器");

  // OK takes the texts as they stand: the pair, the library and the tab's caption.
  FhRunRelationDialog(page, [&](html::CZQIERelationStrSetDlg& dialog) {
    QComboBox* names = dialog.NameBox();
    names->setCurrentIndex(0);
    dialog.OnNameSelChange();
    qobject_cast<QPushButton*>(dialog.GetDlgItem(controls::kIdOk))->click();
  });
  EXPECT_EQ(page.GetRelationName(), "A资料");
  EXPECT_EQ(page.GetRelationString(), "http://a/%s.htm");
  EXPECT_EQ(unit.TabCaption(0), "A资料");
  EXPECT_TRUE(boxes.Texts().empty());
}

TEST(RelationStrings, AddDeleteAndChoosingKeepTheLibraryWhole) {
  platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::Ok);
  const std::string profile = frame::AppProfilePath();
  const std::string longText = "http://l/?code=%s&x=" + std::string(10000, 'v');
  platform::WriteProfileString(profile, html::kRelationSection, "长", longText);
  platform::WriteProfileString(profile, html::kRelationSection, "旧", "http://old/%s");
  html::CStringPair pair;
  html::CZQIERelationStrSetDlg dialog;
  dialog.SetPair(&pair);
  ASSERT_TRUE(dialog.Create(html::kRelationStrTemplate));
  QComboBox* names = dialog.NameBox();
  ASSERT_NE(names, nullptr);
  ASSERT_EQ(names->count(), 2);
  EXPECT_TRUE(names->currentText().isEmpty());

  // A stored string of 10,000 characters comes whole.
  names->setCurrentIndex(names->findText(QStringLiteral("长")));
  dialog.OnNameSelChange();
  EXPECT_EQ(dialog.StringBox().text().toStdString(), longText);
  // A name removed outside the dialog gives an empty string.
  platform::DeleteProfileKey(profile, html::kRelationSection, "旧");
  names->setCurrentIndex(names->findText(QStringLiteral("旧")));
  dialog.OnNameSelChange();
  EXPECT_TRUE(dialog.StringBox().text().isEmpty());

  // 加: an empty name or string is refused; an existing name's string is replaced; a name the
  // profile cannot hold is not reported as added.
  names->setCurrentIndex(-1);
  names->setEditText(QString());
  dialog.StringBox().setText(QStringLiteral("http://x/%s"));
  dialog.OnAdd();
  names->setEditText(QStringLiteral("长"));
  dialog.StringBox().clear();
  dialog.OnAdd();
  dialog.StringBox().setText(QStringLiteral("http://new/%s"));
  dialog.OnAdd();
  names->setEditText(QStringLiteral("a=b"));
  dialog.OnAdd();
  EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"\"关联名称\"不能为空!", "\"关联字串\"不能为空!", "加入成功!", "加入失败!"}));
  EXPECT_EQ(platform::ReadProfileString(profile, html::kRelationSection, "长", ""), "http://new/%s");
  EXPECT_EQ(platform::ReadProfileKeyNames(profile, html::kRelationSection), std::vector<std::string>{"长"});

  // 删 without a chosen name empties the boxes; with one it leaves the library and the list.
  dialog.OnDelete();
  EXPECT_TRUE(names->currentText().isEmpty());
  EXPECT_TRUE(dialog.StringBox().text().isEmpty());
  names->setCurrentIndex(names->findText(QStringLiteral("长")));
  dialog.OnDelete();
  EXPECT_EQ(names->findText(QStringLiteral("长")), -1);
  EXPECT_TRUE(platform::ReadProfileKeyNames(profile, html::kRelationSection).empty());

  // OK with an empty string: the pair takes the texts, the library nothing.
  names->setEditText(QStringLiteral("只有名称"));
  qobject_cast<QPushButton*>(dialog.GetDlgItem(controls::kIdOk))->click();
  EXPECT_EQ(pair.name, "只有名称");
  EXPECT_TRUE(pair.text.empty());
  EXPECT_TRUE(platform::ReadProfileKeyNames(profile, html::kRelationSection).empty());
}

}  // namespace
