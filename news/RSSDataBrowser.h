#pragma once
// The news panel of the intraday page's pane "行业新闻": a child dialog (10318) holding one
// owner-drawn report list (10158: title, publication time, author). The pane hands it the
// instrument; 500 ms later the panel starts a fetch job for the instrument's feed and lists what
// the job delivers. A double click opens the article in the article window.
//
// The panel's lock guards the pending articles and the job map; a job's lock is always taken
// before the panel's. A new instrument detaches the jobs of the previous one, so its news never
// replace the new instrument's list.

#include <QtCore/QRect>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "controls/ListCtrlEx.h"
#include "controls/dialogs/OrvBaseDialog.h"
#include "foundation/CStockRecord.h"
#include "news/RSSNewsPanel.h"

namespace news {

inline constexpr int kRSSPanelTemplate = 10318;
inline constexpr int kRSSPanelList = 10158;

// Makes the panel as a hidden child of the parent; null when the user's rights take it away.
IRSSNewsPanel* CreateRSSNewsPanel(QWidget* parent);
// Stops and deletes a panel made by CreateRSSNewsPanel: 1, or 0 for null or any other window.
int DestroyRSSNewsPanel(IRSSNewsPanel* panel);
// Makes the pane's news list from the panel (the maker the start-up installs).
void InstallRSSNewsPanel();

class CRSSDataBrowser : public controls::COrvBaseDialog, public IRSSNewsPanel {
  Q_OBJECT
 public:
  explicit CRSSDataBrowser(QWidget* parent = nullptr);
  ~CRSSDataBrowser() override;

  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  static const platform::CRuntimeClass kRuntimeClass;

  // IRSSNewsPanel
  int SetInstrument(const foundation::CStockRecord* instrument) override;
  void SetRect(const QRect& rect) override;
  void DeliverItems(RSSItemList& items) override;
  void ClearAndShowText(const std::string& text) override;
  void JobFinished(CRSSNewsSearch* job) override;
  platform::Window* GetWindow() override { return this; }
  void SetItems(const std::vector<charts::NewsArticle>& items) override;

  // Kills the timers, detaches every job and deletes the shown articles.
  void Stop();
  // Shows the pending articles in place of the list's rows.
  void FillList();
  // The double click: the article of the selection mark opens in the article window.
  void OpenSelectedArticle();

  controls::CListCtrlEx& List() { return m_list; }
  const controls::CListCtrlEx& List() const { return m_list; }
  const std::vector<std::unique_ptr<CRSSItem>>& ShownArticles() const { return m_shown; }
  const foundation::CStockRecord& Instrument() const { return m_instrument; }
  int RequestCount() const { return m_requestCount; }
  // The jobs started and not yet finished.
  std::size_t RunningJobs() const;
  const QRect& StoredRect() const { return m_rect; }
  platform::TimerId FetchTimerId() const { return reinterpret_cast<platform::TimerId>(this); }
  platform::TimerId FillTimerId() const { return FetchTimerId() + 1; }
  platform::TimerId RepaintTimerId() const { return FetchTimerId() + 2; }
  bool FetchPending() const { return m_fetchTimer != 0; }
  bool RepaintPending() const { return m_repaintPending; }

 protected:
  void DoDataExchange(controls::CDataExchange& exchange) override;
  bool OnInitDialog() override;
  void OnSize(int width, int height) override;
  void OnTimer(platform::TimerId id) override;
  void OnOK() override {}
  void OnCancel() override {}
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  class ListEvents;
  void StartFetch();
  void DeleteShownArticles();
  // Takes every job out of the map and detaches it (outside the panel's lock).
  void DetachJobs();

  QRect m_rect;
  int m_requestCount = 0;
  std::vector<std::unique_ptr<CRSSItem>> m_shown;
  RSSItemList m_pending;
  std::map<CRSSNewsSearch*, std::shared_ptr<CRSSNewsSearch>> m_jobs;
  mutable std::mutex m_lock;
  platform::TimerId m_fetchTimer = 0;
  platform::TimerId m_fillTimer = 0;
  bool m_repaintPending = false;
  // The list goes before the window: the events of its end are not looked at.
  bool m_destroying = false;
  foundation::CStockRecord m_instrument;
  controls::CListCtrlEx m_list;
  std::unique_ptr<ListEvents> m_events;
};

}  // namespace news
