// The HTML views on the real engine (one program for every engine test; see run-engine-tests.sh).
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QCoreApplication>
#include <QThread>

#include "foundation/ProgramPaths.h"
#include "platform/Gbk.h"
#include "platform/Profile.h"
#include "html/CHtmlStatusArea.h"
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
  ASSERT_TRUE(view.Create());
  view.OnInitialUpdate();
  view.show();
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

TEST(HtmlEngine, ThePageReportsWhenATextInputHasTheFocus) {
  const std::string path = foundation::GetPathByKind(foundation::path_kind::kSetting) + "focus.htm";
  std::ofstream(path) << "<html><head><meta charset=utf-8><title>焦点</title></head><body>"
                         "<a id=link href=#x>链接</a><textarea id=area></textarea><input id=code></body></html>";
  html::CZQHtmlView view;
  QWidget owner;
  view.SetOwner(&owner);
  view.SetStartUrl("file://" + path);
  view.resize(600, 200);
  ASSERT_TRUE(view.Create());
  view.OnInitialUpdate();
  view.show();
  ASSERT_TRUE(WaitFor([&] { return view.Document() != nullptr; }));
  EXPECT_FALSE(view.TextInputHasFocus());
  // The window need not have the desktop's focus: the page says so all the same.
  struct Case {
    const char* script;
    bool focused;
  };
  const Case cases[] = {
      {"document.getElementById('code').focus()", true},
      {"document.getElementById('link').focus()", false},
      {"document.getElementById('area').focus()", false},  // a text area is no text input
      {"document.getElementById('code').focus()", true},
      {"document.activeElement.blur()", false},
  };
  for (const Case& c : cases) {
    view.Host()->RunScript(c.script);
    EXPECT_TRUE(WaitFor([&] { return view.TextInputHasFocus() == c.focused; })) << c.script;
  }
  // The keys of the focus chain move it out of the input and back.
  view.Host()->RunScript("document.getElementById('code').focus()");
  ASSERT_TRUE(WaitFor([&] { return view.TextInputHasFocus(); }));
  view.Host()->SendKey(Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_TRUE(WaitFor([&] { return !view.TextInputHasFocus(); }));
  EXPECT_EQ(PageText(view, "document.activeElement.id"), "area");
  // The arrows of a menu page walk the same chain, round from either end.
  html::CZQHtmlView menu;
  menu.SetStartUrl("file://" + path);
  menu.resize(600, 200);
  ASSERT_TRUE(menu.Create());
  menu.OnInitialUpdate();
  ASSERT_TRUE(WaitFor([&] { return menu.Document() != nullptr; }));
  const auto arrow = [&](int key) { return menu.PreTranslateMessage(html::HtmlMessage{html::HtmlMessage::Kind::kKeyDown, key}); };
  EXPECT_TRUE(arrow(Qt::Key_Up));
  EXPECT_TRUE(WaitFor([&] { return menu.TextInputHasFocus(); }));
  EXPECT_TRUE(arrow(Qt::Key_Down));
  EXPECT_EQ(PageText(menu, "document.activeElement.id"), "link");
  EXPECT_TRUE(arrow(Qt::Key_Left));
  EXPECT_EQ(PageText(menu, "document.activeElement.id"), "code");
  EXPECT_TRUE(arrow(Qt::Key_Left));
  EXPECT_EQ(PageText(menu, "document.activeElement.id"), "area");
}

TEST(HtmlEngine, TheStatusAreaFillsItsNewsLineWhenThePageIsThere) {
  const std::string news = foundation::GetPathByKind(foundation::path_kind::kSetting) + "dynnews.ini";
  std::ofstream(news) << platform::Utf8ToGbk("[a]\nt=09:30\nx=开盘\n[b]\nt=10:00\nx=平稳\ny=来源\n");
  platform::ClearProfileCache();
  std::filesystem::create_directories(std::filesystem::path(html::StatusPagePath()).parent_path());
  std::ofstream(html::StatusPagePath()) << "<html><head><meta charset=utf-8><script></script></head><body><table><tr>"
                                           "<td id=hs></td><td><marquee>旧</marquee></td></tr></table></body></html>";
  html::CHtmlStatusArea area;
  area.resize(600, 20);
  area.show();
  ASSERT_TRUE(area.Open());
  ASSERT_TRUE(WaitFor([&] { return area.NewsFills() == 1 && area.IndexFills() == 1; }));
  EXPECT_EQ(PageText(*area.View(), "document.querySelector('marquee').textContent"), "09:30 开盘10:00 平稳 来源");
  // The news file received anew.
  std::ofstream(news) << platform::Utf8ToGbk("[c]\nt=11:30\nx=午间\n");
  platform::ClearProfileCache();
  EXPECT_TRUE(area.ReloadNews());
  EXPECT_EQ(PageText(*area.View(), "document.querySelector('marquee').textContent"), "11:30 午间");
}

}  // namespace
