// A click on the K-line figure's scale inside the page's period area offers the period menu,
// whose choice goes to the main window as its own command.

#include <gtest/gtest.h>

#include <QtWidgets/QMenu>
#include <string>
#include <vector>

#include "charts/kline/CDrawTechKLine.h"
#include "charts/kline/CKLineData.h"
#include "platform/PopupMenu.h"
#include "settings/CMainHost.h"
#include "tests/platform/CommandLog.h"
#include "views/CZQView.h"

namespace charts {
namespace {

// A page whose period area lies below y 120.
class PeriodAreaPage : public KLinePage {
 public:
  int PeriodType() const override { return 6; }
  std::uint32_t DataSourceFlags() const override { return 0; }
  void TakeBars(CKLineData&, std::span<const marketdata::DayRecord>) override {}
  void InvalidatePage() override {}
  bool InPeriodArea(int, int y) const override { return y >= 120; }
};

TEST(KLinePeriodMenu, TheScaleInThePeriodAreaOffersThePeriods) {
  testwindows::CommandLog main;
  settings::SetMainWindowHandle(main.Handle());
  std::vector<std::pair<int, int>> hooked;
  InstallKLineFigureHooks({.menuCommand = [&hooked](CDrawTechKLine*, int menu, int command) { hooked.push_back({menu, command}); }});
  std::vector<std::string> shown;
  const platform::PopupMenuAnswerer previous = platform::SetPopupMenuAnswerer([&shown](const QMenu& menu, QPoint) {
    shown.clear();
    for (const QAction* action : menu.actions()) shown.push_back(action->text().toStdString());
    return shown.front() == "普通坐标" ? 28740u : 29850u;
  });

  views::CZQView view;
  PeriodAreaPage page;
  CKLineData data;
  data.Init(&page, 0, nullptr);
  CDrawTechKLine figure(QRect(0, 0, 260, 300), QMargins(0, 0, 60, 0), "KLINE", 8, nullptr, nullptr);
  figure.SetView(&view);
  figure.SetKLineData(&data);
  int action = kScrollNone;
  // Either button in the period area: the periods (180 minutes only for foreign exchange).
  for (int button : {1, 2}) {
    SCOPED_TRACE(button);
    EXPECT_EQ(figure.HitTestAreas(button, 230, 150, action), 1);
    EXPECT_EQ(action, 0x0E);
    EXPECT_EQ(shown, (std::vector<std::string>{"分时走势\tF5", "TICK图(&0)", "1分钟图(&1)", "5分钟图(&5)",
                                               "15分钟图(&Q)", "30分钟图(&3)", "60分钟图(&6)", "日线图(&D)",
                                               "周线图(&W)", "月线图(&M)", "多日图(&U)"}));
  }
  EXPECT_EQ(main.commands, (std::vector<std::uint32_t>{29850, 29850}));
  EXPECT_TRUE(hooked.empty());
  // Above it the right button gives the scale menu, carried out by the page.
  EXPECT_EQ(figure.HitTestAreas(2, 230, 100, action), 1);
  EXPECT_EQ(shown.front(), "普通坐标");
  EXPECT_EQ(hooked, (std::vector<std::pair<int, int>>{{26010, 28740}}));
  EXPECT_EQ(main.commands.size(), 2u);

  platform::SetPopupMenuAnswerer(previous);
  InstallKLineFigureHooks({});
  settings::SetMainWindowHandle(0);
}

}  // namespace
}  // namespace charts
