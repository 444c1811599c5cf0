#include "foundation/RightStyleBits.h"
#include "foundation/WindowHelpers.h"

#include <gtest/gtest.h>

#include <QtCore/QPointer>
#include <QtGui/QAction>
#include <QtWidgets/QMenu>
#include <QtWidgets/QWidget>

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

}  // namespace
}  // namespace foundation
