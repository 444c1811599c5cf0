#include "views/CViewObject.h"
#include "views/CZQBaseView.h"

#include <gtest/gtest.h>

#include <QtWidgets/QToolTip>
#include <QtWidgets/QWidget>

#include <string>
#include <vector>

#include "childframe/CZQChildFrame.h"
#include "platform/Window.h"
#include "frame/RegisteredMessages.h"
#include "tests/platform/EventPump.h"

namespace {

// An object that notes each answer it is offered and may take an object out of the view then.
class CNotingObject : public views::CViewObject {
 public:
  CNotingObject(std::string name, std::vector<std::string>& log) : m_name(std::move(name)), m_log(log) {}
  views::CZQView* GetView() const override { return m_view; }
  void OnCommData(const CommEvent* event, views::CZQView* view) override {
    m_log.push_back(m_name);
    if (remove != nullptr) {
      view->RemoveObject(remove);
      remove = nullptr;
    }
  }
  void DetachView(views::CZQView* view) override {
    if (m_view == view) m_view = nullptr;
    ++detached;
  }

  views::CZQView* m_view = nullptr;
  views::CViewObject* remove = nullptr;
  int detached = 0;

 private:
  std::string m_name;
  std::vector<std::string>& m_log;
};

TEST(CZQBaseView, OffersEachAnswerToEveryObjectInListOrderWhileObjectsLeave) {
  std::vector<std::string> log;
  CNotingObject a("a", log), b("b", log), c("c", log), d("d", log);
  views::CZQBaseView view;
  for (CNotingObject* o : {&a, &b, &c, &d}) {
    view.AddObject(o);
    o->m_view = &view;
  }
  view.AddObject(&a);  // listed once
  CommEvent event;
  struct Case {
    const char* name;
    CNotingObject* remover;
    CNotingObject* removed;
    std::vector<std::string> offered;
  } cases[] = {
      {"nobody leaves", nullptr, nullptr, {"a", "b", "c", "d"}},
      {"b takes itself out", &b, &b, {"a", "b", "c", "d"}},
      {"c takes out a, before it", &c, &a, {"a", "c", "d"}},
      {"c takes out d, after it", &c, &d, {"c"}},
  };
  for (const Case& row : cases) {
    log.clear();
    if (row.remover != nullptr) row.remover->remove = row.removed;
    platform::SendMessage(view.Handle(), frame::CommDataMessage(), 0,
                          reinterpret_cast<platform::LParam>(&event));
    EXPECT_EQ(log, row.offered) << row.name;
  }
  EXPECT_TRUE(view.GetObjectList() == std::vector<views::CViewObject*>{&c});
}

// A chart's hover tip shows its texts one per line beside the mouse, once the mouse has rested
// for the settings' wait; no text hides it.
TEST(CZQBaseView, ChartTipsShowTheirTextsAndHideWhenEmpty) {
  views::CZQBaseView view;
  view.resize(300, 200);
  view.show();
  EXPECT_EQ(view.ShowChartTip(1, "个股信息地雷", "", "业绩预告"), 1);
  EXPECT_EQ(views::ShownChartTip(), "");
  EXPECT_TRUE(testpump::PumpUntil([] { return !views::ShownChartTip().empty(); }));
  EXPECT_EQ(views::ShownChartTip(), "个股信息地雷\n业绩预告");
  EXPECT_EQ(view.ShowChartTip(1, "", "", ""), 0);
  EXPECT_EQ(views::ShownChartTip(), "");
  // The tip fades out after a moment.
  EXPECT_TRUE(testpump::PumpUntil([] { return !QToolTip::isVisible(); }));
}

// A tip keeps at most the settings' number of lines (at least one).
TEST(CZQBaseView, ChartTipsKeepTheirFirstLines) {
  const struct {
    const char* text;
    int lines;
    const char* kept;
  } cases[] = {
      {"a\nb\nc", 2, "a\nb"}, {"a\nb\nc", 3, "a\nb\nc"}, {"a\nb\nc", 10, "a\nb\nc"},
      {"a\nb", 0, "a"},        {"", 1, ""},                 {"a\n\nc", 2, "a\n"},
  };
  for (const auto& row : cases) EXPECT_EQ(views::LimitTipLines(row.text, row.lines), row.kept) << row.text << " " << row.lines;
}

TEST(CZQBaseView, ObjectsForgetAViewThatGoesFirst) {
  std::vector<std::string> log;
  CNotingObject a("a", log);
  {
    views::CZQBaseView view;
    view.AddObject(&a);
    a.m_view = &view;
    view.OnCommData(nullptr);  // no event: nobody is offered anything
    EXPECT_TRUE(log.empty());
  }
  EXPECT_EQ(a.m_view, nullptr);
  EXPECT_EQ(a.detached, 1);
}

// A view with a bar along its bottom.
class CBarredView : public views::CZQBaseView {
 public:
  CBarredView() : bar(new QWidget(this)) { ClearViewFlag(views::kViewFlagBarOnTop, false); }
  QWidget* GetSecondBar() const override { return bar; }
  QWidget* bar;
};

// Fault pinned: a view laid out while it was hidden (a page before its frame shows it again) left
// out its shown bar, and the windows placed then ran under the bar.
TEST(CZQBaseView, TheClientAreaLeavesOutAShownBarAlsoWhileTheViewIsHidden) {
  CBarredView view;
  view.resize(200, 300);
  view.bar->setGeometry(0, 280, 200, 20);
  ASSERT_FALSE(view.isVisible());
  EXPECT_EQ(view.GetClientArea().bottom(), 279);
  view.bar->hide();
  EXPECT_EQ(view.GetClientArea().bottom(), 299) << "a hidden bar takes no room";
}

}  // namespace

namespace {

// An object that keeps the owner context its view hands it.
class CContextObject : public views::CViewObject {
 public:
  views::CZQView* GetView() const override { return nullptr; }
  void SetOwnerContext(std::uint32_t value) override { context = value; }
  std::uint32_t context = 1;
};

TEST(CZQBaseView, ObjectsTakeTheOwnerContextOfTheViewOrItsPageFrame) {
  CContextObject framed, own, alone;  // outlive the views that hold them
  childframe::CZQChildFrame page;
  auto* view = new views::CZQBaseView(&page);
  view->AddObject(&framed);
  EXPECT_EQ(framed.context, page.Token());
  view->SetOwnerContext(42);
  view->AddObject(&own);
  EXPECT_EQ(own.context, 42u);
  views::CZQBaseView loose;
  loose.AddObject(&alone);
  EXPECT_EQ(alone.context, 0u);
}

}  // namespace
