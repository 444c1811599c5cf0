#pragma once
// CPimStockYjbg, "个股研究报告": fetches the research reports of a set of stocks from the report
// server over HTTP on a worker thread, builds a page of them from the "Style_HTML.dat" templates,
// stores it in the settings folder and has the active page frame show it, then closes itself. A
// status line shows the progress; the button starts and stops. Every open dialog is kept, newest
// first, in StockYjbgDialogList. The worker reaches the dialog only by sending messages and by
// posting status texts; a dialog window is destroyed only when its worker has ended.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "controls/dialogs/OrvBaseDialog.h"

namespace foundation {
class CStockRecord;
}  // namespace foundation

namespace info {

inline constexpr int kResearchReportTemplate = 10279;
inline constexpr int kResearchReportStatus = 10114;
// The sub-code of "ORV_GET_ORVMAIN" with which a window asks the page frame for a research-report
// search of the stocks in lParam (a std::vector<const foundation::CStockRecord*>).
inline constexpr std::uintptr_t kResearchReportSubCode = 111;

// The research-report values of the information-service state: the report server's base address
// (the request paths are appended to it), the most stocks of one search (0: no limit) and the list
// size sent as "[TOPCOUNT]". They start empty and 0; the dialog only reads them.
struct ResearchReportSettings {
  std::string baseAddress;
  std::int32_t stockLimit = 0;
  std::int32_t listSize = 0;
};
ResearchReportSettings& GetResearchReportSettings();

class CPimStockYjbg : public controls::COrvBaseDialog {
  Q_OBJECT
 public:
  explicit CPimStockYjbg(QWidget* parent = nullptr);
  ~CPimStockYjbg() override;

  // Builds the code list of the stocks (null entries skipped, at most the stock limit) and starts.
  void SetStocks(const std::vector<const foundation::CStockRecord*>& stocks);
  // Start, or, while it reads "停止", the question whether to stop.
  void OnOK() override;
  // While a retrieval runs only asks the worker to close the dialog when it ends.
  void OnCancel() override;

  // The page text, "" on failure or when stopped. Worker thread.
  std::string RunRetrieval(std::string codeList, const std::string& pagePath);
  static void RetrievalThread(CPimStockYjbg* dialog);
  platform::LResult OnCommData(platform::WParam wParam, platform::LParam lParam);
  static std::string GetSettingDir();

  std::int32_t State() const { return m_state.load(); }
  void SetState(std::int32_t state) { m_state = state; }
  void SetKind(std::int32_t kind) { m_kind = kind; }
  std::int32_t Kind() const { return m_kind; }
  const std::string& CodeList() const { return m_codeList; }
  const std::string& PageFilePath() const { return m_pageFilePath; }
  std::string StatusText() const;
  std::string ButtonText() const;
  // The entry of the dialog list that points to this dialog; cleared when the window is gone.
  void SetListSlot(CPimStockYjbg** slot);

 protected:
  bool OnInitDialog() override;
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) override;

 private:
  // Sets the status line from any thread.
  void SetStatus(const std::string& text);
  void SetButtonText(const std::string& text);
  void SetCaption(const std::string& text);

  std::string m_codeList;
  std::string m_listText;
  std::string m_pageFilePath;
  std::int32_t m_kind = 1;
  std::int32_t m_rowCounter = 0;
  std::atomic<std::int32_t> m_state{0};
};

// The open research-report dialogs, newest first.
class StockYjbgDialogList {
 public:
  static StockYjbgDialogList& Instance();
  // Purge; with create: ResetStates and a new dialog (modeless, created) at the front. The front
  // entry, or null.
  CPimStockYjbg* Open(QWidget* parent, bool create);
  // With 10 entries or more: drops empty entries and asks every dialog to close.
  void Purge();
  void ResetStates();
  // At program end: closes every dialog and empties the list.
  void CloseAll();
  std::size_t Size() const { return m_entries.size(); }
  CPimStockYjbg* At(std::size_t index) const { return *m_entries[index]; }

 private:
  std::vector<std::unique_ptr<CPimStockYjbg*>> m_entries;
};

CPimStockYjbg* OpenStockYjbgDialog(QWidget* parent, bool create);
// What the page frame does for "ORV_GET_ORVMAIN" + 111: a new dialog, kind 3, shown, given the
// stocks. 1 when a dialog was opened.
int OpenResearchReportSearch(const std::vector<const foundation::CStockRecord*>& stocks);

}  // namespace info
