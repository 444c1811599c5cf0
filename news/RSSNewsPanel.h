#pragma once
// The interface between the intraday page's news pane, the news panel and the fetch jobs: the
// pane's article-list window (INewsListWindow) with what the jobs report, the articles of a feed
// and the end of a job. DeliverItems and JobFinished run on a job's thread while the job holds its
// own lock; an implementation touches only what it guards itself.

#include <string>

#include "charts/trend/CDrawTNewsList.h"
#include "news/RSSFeedReader.h"

namespace foundation {
class CStockRecord;
}

namespace news {

class CRSSNewsSearch;

class IRSSNewsPanel : public charts::INewsListWindow {
 public:
  // Copies the instrument and fetches its feed a little later; 0 for null.
  virtual int SetInstrument(const foundation::CStockRecord* instrument) = 0;
  // Takes the articles over (the list is left empty). Job thread.
  virtual void DeliverItems(RSSItemList& items) = 0;
  // Removes every row and, for a text that is not empty, shows it as the only row.
  virtual void ClearAndShowText(const std::string& text) = 0;
  // The job has ended its work for this listener. Job thread.
  virtual void JobFinished(CRSSNewsSearch* job) = 0;
  virtual platform::Window* GetWindow() = 0;

  // The pane's names of the same operations.
  void SetStock(const foundation::CStockRecord& stock) override { SetInstrument(&stock); }
  void ShowPlaceholder(const std::string& text) override { ClearAndShowText(text); }
  platform::Window* Window() override { return GetWindow(); }
};

}  // namespace news
