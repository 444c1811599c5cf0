#pragma once
// The news pane of an intraday page: it draws no chart but hosts a child window, the article list
// of the page's instrument, keeps it placed over the pane, shows and hides it with the pane and
// hands it the instrument. Any child window offering INewsListWindow will do; the news feed
// installs the maker of its article list (until then the pane stays an empty frame).

#include <QtCore/QPointer>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "charts/kline/CDrawTechKLine.h"
#include "platform/Window.h"

namespace foundation {
class CStockRecord;
}

namespace charts {

// One row of the article list.
struct NewsArticle {
  std::string title;
  std::string time;
  std::string link;
};

// What the article list window offers the pane.
class INewsListWindow {
 public:
  virtual ~INewsListWindow() = default;
  // Copies the instrument and loads its articles a little later.
  virtual void SetStock(const foundation::CStockRecord& stock) = 0;
  // Moves the window to the rectangle (window coordinates of the view) when it changed.
  virtual void SetRect(const QRect& rect) = 0;
  virtual void SetItems(const std::vector<NewsArticle>& items) = 0;
  // Removes every row and, for a text that is not empty, shows it as the only row.
  virtual void ShowPlaceholder(const std::string& text) = 0;
  // The window itself, a child of the parent it was made for.
  virtual platform::Window* Window() = 0;
};

// Makes the article list window as a child of the view's window; the pane owns what it returns.
// Installed by the news feed's start-up; empty until then.
using NewsListWindowMaker = std::function<INewsListWindow*(platform::Window* parent)>;
void InstallNewsListWindowMaker(NewsListWindowMaker maker);

// The function number of the user rights that takes the article list away.
inline constexpr int kNoNewsListRight = 20;
// The placeholder shown while the articles of a new instrument load.
inline constexpr const char* kNewsListLoadingText = "数据下载中,请稍候...";

class CDrawTNewsList : public CDrawTechKLine {
 public:
  CDrawTNewsList();
  CDrawTNewsList(const QRect& rect, const QMargins& margins, std::uint32_t style);
  ~CDrawTNewsList() override;

  // Makes the window when there is none; then, given a record, shows the loading placeholder and
  // hands the window the instrument (no record leaves the rows as they were).
  void SetStock(const foundation::CStockRecord* stock, views::CZQView* view);
  void OnDraw(CChartDC& dc, const QRect& rect) override;
  // Hides (or shows, when the pane's rectangle is not empty) a live window.
  void ShowWindow(bool hide);
  void SetVisible(bool visible, views::CZQView* view, bool recurse = false) override;
  // Releases the instrument, destroys the window and drops the pane's covered area.
  void FreeStockRecord() override;
  void ReleaseWindow();
  // No bar lies under any point of this pane.
  int PointFromPosition(int x, int y, bool byRectangles) const override { return -1; }
  bool CanDraw() const override { return false; }
  bool Serialize(platform::Archive& archive) override { return true; }

  INewsListWindow* HostedWindow() const { return WindowAlive() ? m_window : nullptr; }

 private:
  void CreateWindowIfNone();
  bool WindowAlive() const;

  INewsListWindow* m_window = nullptr;
  QPointer<platform::Window> m_widget;
};

}  // namespace charts
