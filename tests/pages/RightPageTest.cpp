#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>

#include <string>
#include <vector>

#include "pages/CViewRight.h"
#include "pages/CZQMultiDocTemplate.h"
#include "pages/CZQSplitViewBase.h"
#include "pages/ObjectRequestWindows.h"
#include "pages/PageFile.h"
#include "platform/Archive.h"

namespace {

// The right-hand page keeps one window per picture: a second window for a picture is destroyed,
// the kept one is shown in the area of its picture's page command and hidden by a null command.
TEST(RightPage, KeepsOneWindowPerPictureAndPlacesItByThePanelsCommands) {
  pages::CViewRight page;
  page.resize(200, 500);
  auto* first = new platform::Window(&page);
  QPointer<platform::Window> second = new platform::Window(&page);
  EXPECT_EQ(page.RegisterWindow(40030, first), 1);
  EXPECT_EQ(page.RegisterWindow(40030, second), 0);
  EXPECT_EQ(page.RegisterWindow(40031, nullptr), 0);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(second.isNull()) << "the second window is destroyed";
  EXPECT_EQ(page.FindWindow(40030), first);

  views::PanelPageCommand area;
  area.rect = QRect(0, 120, 180, 300);
  EXPECT_EQ(page.DoPageCommand(40030, &area), 1);
  EXPECT_TRUE(first->isVisibleTo(&page));
  EXPECT_TRUE(first->isEnabled());
  EXPECT_GT(first->geometry().height(), 0);
  EXPECT_EQ(page.DoPageCommand(40030, nullptr), 1);
  EXPECT_FALSE(first->isVisibleTo(&page));
  EXPECT_FALSE(first->isEnabled());
  EXPECT_EQ(page.DoPageCommand(40032, &area), 0) << "a picture without a window";
  EXPECT_EQ(page.DoPageCommand(30000, &area), 0);

  // The hosted window of 40007 comes from the installed maker, once; without one there is none.
  views::PanelPageCommand create;
  create.code = 2;
  EXPECT_EQ(page.DoPageCommand(40007, &create), 0);
  EXPECT_EQ(create.window, nullptr);
  int made = 0;
  pages::InstallRightPictureWindowMaker([&made](int id, pages::CViewRight& owner) -> platform::Window* {
    ++made;
    return id == 40007 ? new platform::Window(&owner) : nullptr;
  });
  EXPECT_EQ(page.DoPageCommand(40007, &create), 1);
  ASSERT_NE(create.window, nullptr);
  views::PanelPageCommand again;
  again.code = 2;
  page.DoPageCommand(40007, &again);
  EXPECT_EQ(again.window, create.window);
  EXPECT_EQ(made, 1);
  views::PanelPageCommand destroy;
  destroy.code = 1;
  destroy.window = create.window;
  EXPECT_EQ(page.DoPageCommand(40007, &destroy), 1);
  EXPECT_EQ(page.FindWindow(40007), nullptr);
  pages::InstallRightPictureWindowMaker({});
}

// The hosted window of 40007 without a maker of its own is the small HTML page the page's request
// makes (action 2): a child of the page, kept for the next command and destroyed by code 1.
TEST(RightPage, TheHostedWindowIsTheSmallPageOfThePagesRequest) {
  pages::CViewRight page;
  page.resize(200, 500);
  std::vector<std::string> addresses;
  pages::ObjectRequestWindows windows;
  windows.smallPage = [&addresses](pages::CViewCutPage& owner, const std::string& address) -> QWidget* {
    addresses.push_back(address);
    return new platform::Window(&owner);
  };
  pages::InstallObjectRequestWindows(windows);
  views::PanelPageCommand create;
  create.code = 2;
  EXPECT_EQ(page.DoPageCommand(40007, &create), 1);
  ASSERT_NE(create.window, nullptr);
  EXPECT_EQ(create.window->parentWidget(), &page);
  EXPECT_EQ(page.FindWindow(40007), create.window);
  views::PanelPageCommand again;
  again.code = 2;
  page.DoPageCommand(40007, &again);
  EXPECT_EQ(again.window, create.window);
  EXPECT_EQ(addresses, (std::vector<std::string>{pages::SmallPageAddress()}));
  QPointer<platform::Window> made = create.window;
  views::PanelPageCommand destroy;
  destroy.code = 1;
  destroy.window = create.window;
  EXPECT_EQ(page.DoPageCommand(40007, &destroy), 1);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(made.isNull());
  pages::InstallObjectRequestWindows({});
}

// Fault pinned: the page's drawing area left the strip's height at its top while the strip lies
// along its bottom: the panels ran under the tabs (the cost picture's last line, the last tick)
// and the band above them was drawn by nobody (the first row of an index panel shown before
// stayed there). The area ends above the strip and begins at the page's top.
TEST(RightPage, TheDrawingAreaEndsAboveTheTabStrip) {
  for (const bool shownFirst : {false, true}) {
    pages::CViewRight page;
    page.resize(240, 600);
    if (shownFirst) page.show();
    page.RebuildTabs();
    if (!shownFirst) page.show();
    QCoreApplication::processEvents();
    QWidget* tabs = page.GetSecondBar();
    ASSERT_NE(tabs, nullptr);
    QRect area;
    page.GetDrawRect(area);
    page.LogicalToDeviceRect(area);
    EXPECT_LT(area.bottom(), tabs->geometry().top()) << shownFirst;
    EXPECT_EQ(area.top(), 0) << shownFirst;
    EXPECT_GT(tabs->height(), 8) << shownFirst;
  }
}

// The page file keeps the chosen picture; a stored id outside the panel modes reads as the first.
TEST(RightPage, PageFileKeepsThePicture) {
  pages::RegisterSplitPageViews();
  EXPECT_NE(pages::CreatePageView("CViewRight"), nullptr);
  pages::SetPageFileVersionInForce(pages::kPageFileVersion);
  for (auto [chosen, loaded] : {std::pair{40002, 40002}, std::pair{40056, 40056}, std::pair{12, 40000}}) {
    pages::CViewRight saved;
    saved.SelectRightPicture(chosen);
    platform::Archive out;
    ASSERT_TRUE(saved.Serialize(out));
    pages::CViewRight page;
    platform::Archive in(std::vector<std::byte>(out.Bytes().begin(), out.Bytes().end()));
    in.SetLoadVersion(pages::kPageFileVersion);
    ASSERT_TRUE(page.Serialize(in)) << chosen;
    EXPECT_EQ(page.CurrentPicture(), loaded) << chosen;
  }
  // A page file cut before the picture is refused.
  pages::CViewRight saved;
  platform::Archive out;
  ASSERT_TRUE(saved.Serialize(out));
  std::vector<std::byte> bytes(out.Bytes().begin(), out.Bytes().end() - 2);
  platform::Archive in(bytes);
  in.SetLoadVersion(pages::kPageFileVersion);
  pages::CViewRight page;
  EXPECT_FALSE(page.Serialize(in));
}

}  // namespace
