// The HTML views on the real engine (one program for every engine test; see run-engine-tests.sh).
#include <fstream>

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QCoreApplication>
#include <QThread>

#include "foundation/ProgramPaths.h"
#include "html/CZQBrowseWnd.h"
#include "html/CZQHtmlView.h"

namespace {

// Runs the event loop until `done` holds or 30 seconds passed.
template <typename Done>
bool WaitFor(Done done) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > 30000) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QThread::msleep(5);
  }
  return true;
}

std::string PageText(html::CZQHtmlView& view, const std::string& script) {
  std::string result;
  bool answered = false;
  view.Host()->RunScript(script, [&](const QVariant& value) {
    result = value.toString().toStdString();
    answered = true;
  });
  EXPECT_TRUE(WaitFor([&] { return answered; }));
  return result;
}

TEST(HtmlEngine, StatusPageMarqueeAndIndexCellAreRewrittenInThePage) {
  const std::string path = foundation::GetPathByKind(foundation::path_kind::kSetting) + "status.htm";
  std::ofstream(path) << "<html><head><meta charset=utf-8><title>状态</title><script></script></head><body>"
                         "<marquee scrollamount=2>old</marquee><table><tr><td id=hs></td></tr></table>"
                         "<input id=code type=text></body></html>";
  html::CZQBrowseWnd::ResetNavigationGate();
  html::CZQHtmlView view;
  QWidget owner;
  view.SetOwner(&owner);
  view.SetStartUrl("file://" + path);
  view.resize(800, 200);
  view.show();
  ASSERT_TRUE(view.Create());
  view.OnInitialUpdate();
  ASSERT_TRUE(WaitFor([&] { return view.Document() != nullptr; }));

  EXPECT_TRUE(view.ReplaceElementContent("今日要闻", "<MARQUEE", "</MARQUEE>"));
  const html::StatusIndexItem items[] = {{"上证", {}}, {"+3000.00", {}}, {"+1.20%", {}}};
  EXPECT_EQ(view.FillIndexCell(items), 0);
  EXPECT_EQ(PageText(view, "document.querySelector('marquee').textContent"), "今日要闻");
  EXPECT_EQ(PageText(view, "document.getElementById('hs').textContent"), "上证 3000.00▲1.20%");
  EXPECT_EQ(PageText(view, "document.querySelector('#hs span').style.color"), "rgb(255, 0, 0)");

  EXPECT_TRUE(view.SetDocumentTitle(std::string("主菜单")));
  EXPECT_EQ(PageText(view, "document.title"), "主菜单");
}

}  // namespace
