#include "foundation/RightStyleBits.h"
#include "foundation/WindowHelpers.h"

#include <gtest/gtest.h>

#include <QtCore/QPointer>
#include <QtGui/QAction>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QMenu>
#include <QtWidgets/QWidget>
#include <map>
#include <string>

#include "foundation/MapObjects.h"
#include "foundation/ProcessHooks.h"

namespace foundation {
namespace {

TEST(ShowWindowStateTest, ChangesOnlyWhatNeedsChanging) {
  QWidget window;
  EXPECT_EQ(ShowWindowState(nullptr, kShow), 0);

  const struct {
    bool visibleBefore;
    int command;
    int result;
    bool visibleAfter;
  } cases[] = {
      {true, kShow, kShow, true},          // already visible: the command comes back
      {false, kShowHide, kShowHide, false},
      {false, kShow, 0, true},
      {true, kShowHide, 1, false},
      {false, kShowNormal, 0, true},
      {true, kShowNormal, 1, true},
      {false, kShowNoActivate, 0, true},
      {false, 42, 0, false},               // not a show command
      {true, -1, 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.visibleBefore << " " << c.command);
    window.setVisible(c.visibleBefore);
    EXPECT_EQ(ShowWindowState(&window, c.command), c.result);
    EXPECT_EQ(window.isVisible(), c.visibleAfter);
  }

  QPointer<QWidget> gone = new QWidget;
  delete gone.data();
  EXPECT_EQ(ShowWindowState(gone, kShow), 0);
}

TEST(DeleteMenuItemsFromTest, DeletesFromTheEndDownToFirst) {
  const struct {
    int first;
    int deleted;
    int left;
  } cases[] = {{2, 3, 2}, {0, 5, 0}, {4, 1, 4}, {5, 0, 5}, {9, 0, 5}, {-3, 5, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    QMenu menu;
    for (const char* text : {"一", "二", "三", "四", "五"}) menu.addAction(QString::fromUtf8(text));
    QPointer<QAction> last = menu.actions().back();
    EXPECT_EQ(DeleteMenuItemsFrom(&menu, c.first), c.deleted);
    ASSERT_EQ(menu.actions().size(), c.left);
    if (c.left > 0) {
      EXPECT_EQ(menu.actions().front()->text(), QString::fromUtf8("一"));
    }
    EXPECT_EQ(last.isNull(), c.deleted > 0);  // deleted items are freed
  }
  EXPECT_EQ(DeleteMenuItemsFrom(nullptr, 0), 0);
}

class FakeRights : public UserRightsQuery {
 public:
  explicit FakeRights(int granted) : m_granted(granted) {}
  bool HasRight(int functionNumber) const override { return functionNumber == m_granted; }

 private:
  int m_granted;
};

TEST(RightStyleBitsTest, RightTwentyGivesThePlainStyle) {
  const FakeRights granted(20);
  const FakeRights other(21);
  EXPECT_EQ(GetRightStyleBits(&granted), 0x30u);
  EXPECT_EQ(GetRightStyleBits(&other), 0x35u);
  EXPECT_EQ(GetRightStyleBits(nullptr), 0x35u);
}

class ProcessHooksTest : public testing::Test {
 protected:
  void TearDown() override { InstallProcessServices({}); }
};

TEST_F(ProcessHooksTest, NothingIsFoundWithoutServices) {
  InstallProcessServices({});
  EXPECT_EQ(FindProcessWindow("Quillet"), 0u);
  std::vector<std::string> paths = {"kept"};
  std::vector<std::uint32_t> ids;
  EXPECT_EQ(FindProcessesByName({"a"}, &paths, &ids), 0);
  EXPECT_EQ(paths, std::vector<std::string>{"kept"});
}

TEST_F(ProcessHooksTest, FindsTheWindowOfAProgramByPath) {
  std::string askedName;
  bool askedExact = true;
  int askedFlags = -1;
  ProcessServices services;
  services.findProcessByPath = [&](std::string_view name, bool exact) -> std::uint32_t {
    askedName = std::string(name);
    askedExact = exact;
    return name == "Quillet" ? 77 : 0;
  };
  services.findProcessTopWindow = [&](std::uint32_t id, int flags, std::string_view className) -> ProcessWindowId {
    askedFlags = flags;
    EXPECT_TRUE(className.empty());
    return id == 77 ? 0xABCDEF : 0;
  };
  InstallProcessServices(services);
  EXPECT_EQ(FindProcessWindow("Quillet"), 0xABCDEFu);
  EXPECT_EQ(askedName, "Quillet");
  EXPECT_FALSE(askedExact);
  EXPECT_EQ(askedFlags, 0);
  EXPECT_EQ(FindProcessWindow("Other"), 0u);
}

TEST_F(ProcessHooksTest, CollectsProcessesWhosePathHoldsAWord) {
  ProcessServices services;
  services.listProcesses = [](std::vector<RunningProcess>& list) {
    list = {{10, "/opt/a/Trader.bin"}, {11, "/usr/bin/editor"}, {12, "/opt/b/trader-helper"},
            {13, "/opt/Trader/Trader"}};
    return true;
  };
  InstallProcessServices(services);
  std::vector<std::string> paths;
  std::vector<std::uint32_t> ids;
  EXPECT_EQ(FindProcessesByName({"Trader", "helper"}, &paths, &ids), 3);
  EXPECT_EQ(paths, (std::vector<std::string>{"/opt/a/Trader.bin", "/opt/b/trader-helper", "/opt/Trader/Trader"}));
  EXPECT_EQ(ids, (std::vector<std::uint32_t>{10, 12, 13}));  // each process once
  EXPECT_EQ(FindProcessesByName({"Trader"}, nullptr, &ids), 0);
  EXPECT_EQ(FindProcessesByName({"Trader"}, &paths, nullptr), 0);

  services.listProcesses = [](std::vector<RunningProcess>&) { return false; };
  InstallProcessServices(services);
  EXPECT_EQ(FindProcessesByName({"Trader"}, &paths, &ids), 0);
}

TEST(CenterWindowTest, HalvesOfTheScreenLessHalvesOfTheWindow) {
  EXPECT_EQ(CenteredOrigin(QSize(1024, 768), QSize(301, 200)), QPoint(362, 284));
  EXPECT_EQ(CenteredOrigin(QSize(1025, 767), QSize(300, 201)), QPoint(362, 283));
  EXPECT_EQ(CenteredOrigin(QSize(200, 100), QSize(401, 300)), QPoint(-100, -100));
}

TEST(CenterWindowTest, MovesOnlyCreatedWindows) {
  CenterWindowOnScreen(nullptr);
  QWidget unmade;
  unmade.setGeometry(7, 9, 301, 200);
  CenterWindowOnScreen(&unmade);  // no window handle yet: stays where it is
  EXPECT_EQ(unmade.pos(), QPoint(7, 9));

  QWidget window;
  window.setGeometry(7, 9, 301, 200);
  window.winId();  // the window handle
  CenterWindowOnScreen(&window);
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_EQ(window.frameGeometry().topLeft(), screen.topLeft() + CenteredOrigin(screen.size(), window.frameGeometry().size()));
  EXPECT_EQ(window.size(), QSize(301, 200));
}

struct Counted {
  explicit Counted(int* count) : destroyed(count) {}
  virtual ~Counted() { ++*destroyed; }
  int* destroyed;
};
struct CountedChild : Counted {
  using Counted::Counted;
  ~CountedChild() override { ++*destroyed; }
};

TEST(DeleteMapObjectsTest, DestroysEveryObjectAndEmptiesTheMap) {
  std::map<std::string, Counted*> nulls{{"a", nullptr}, {"b", nullptr}};
  DeleteMapObjects(nulls);
  EXPECT_TRUE(nulls.empty());

  int destroyed = 0;
  std::map<std::string, Counted*> owned{{"x", new Counted(&destroyed)}, {"y", nullptr}, {"z", new CountedChild(&destroyed)}};
  DeleteMapObjects(owned);
  EXPECT_TRUE(owned.empty());
  EXPECT_EQ(destroyed, 3);  // the derived object through its virtual destructor
}

}  // namespace
}  // namespace foundation
