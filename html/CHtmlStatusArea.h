#pragma once
// The hypertext area of the main window's status bar: the status page (Face/statusbar.htm, a
// scrolling news line and the index cell <td id=hs>) in a main HTML view. The news line is filled
// from "dynnews.ini" when the page is there and whenever the server sends the file anew; the index
// cell from the main indices' quotes when the page is there and on each pushed index answer
// (0x0A02). User-interface thread only.

#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include <QTimer>
#include <QWidget>

#include "foundation/StockCode.h"
#include "html/CZQHtmlView.h"

class CMainFrame;

namespace html {

// The five status-bar items of one index: its name, the last price, the change and the change in
// per cent ("+" or "-" first for a rise or a fall) and the amount. `priceUnit` ≤ 0 counts as 1;
// the amount is in yuan.
std::vector<StatusIndexItem> IndexStatusItems(const std::string& name, std::int32_t last, std::int32_t previousClose,
                                              double amount, int priceUnit);

// The narrowest the area gets: the index cell that shows the items, whole, and a little news.
int StatusAreaMinimumWidth(std::span<const StatusIndexItem> items);

// The path of the status page.
std::string StatusPagePath();

class CHtmlStatusArea : public QWidget {
  Q_OBJECT
 public:
  explicit CHtmlStatusArea(QWidget* parent = nullptr);
  ~CHtmlStatusArea() override;

  // The area of the main window's status bar, or null.
  static CHtmlStatusArea* Instance();

  // Shows the status page; false when there is none or the engine cannot be made.
  bool Open();
  // The news line from "dynnews.ini" again.
  bool ReloadNews();
  // Keeps the quotes of the main indices that the pushed answer holds and fills the cell again.
  void UpdateIndexQuotes(std::span<const std::byte> answer);
  // The index items as the cell shows them now (recomputed from the quotes).
  std::vector<StatusIndexItem> IndexItems() const;
  void FillIndexCell();

  CZQHtmlView* View() const { return m_view; }
  // How often the news line and the index cell were written into the page.
  int NewsFills() const { return m_newsFills; }
  int IndexFills() const { return m_indexFills; }

 protected:
  bool event(QEvent* event) override;

 private:
  struct PushedQuote {
    std::int32_t last = 0;
    double amount = 0;
  };
  void OnPageLoaded();
  // Fills the cell again when what it would show has changed: the previous closes the changes
  // count from come with the code tables and the stored answers, after the pushed prices.
  void RefreshIndexCell();

  CZQHtmlView* m_view = nullptr;
  QTimer m_refresh;
  std::string m_shownCell;  // the cell's text as last written
  std::map<std::string, PushedQuote> m_pushed;  // by code text
  int m_newsFills = 0;
  int m_indexFills = 0;
};

// Puts the area into the main window's status bar when the status page is there and installs the
// page frame's hooks that reach it (the news file received, the pushed index answers, the index
// codes to push); false without the page.
bool InstallStatusHtmlArea(CMainFrame& frame);

}  // namespace html
