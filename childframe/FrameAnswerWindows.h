#pragma once
// The windows and components of other subsystems that the page frame's program-wide answers reach:
// the main status window with its index cells, the left tree bar, the floating commentary, the
// pop-up information prompt, the alarm and movement panels, the report-information page, the
// information-grade component, the account notice window, the data-download template windows, the
// alarm watch lists and the login's user record. Each subsystem installs its part by deriving from
// this class; until one does, every operation answers that nothing is there (false, 0 or empty)
// and the frame goes on without it. User-interface thread only.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "childframe/CodeListRequest.h"
#include "foundation/StockCode.h"
#include "outside/OutsideRecords.h"
#include "platform/Messages.h"

namespace childframe {

class CZQChildFrame;

// One abnormal movement as the alarm and movement panels list it.
struct MovementItem {
  const foundation::CStockRecord* stock = nullptr;
  std::uint32_t flags = 0;         // the record's flag bits (bytes 8 to 11)
  std::string text;                // the movement's text
  std::string time;                // "%02d:%02d:%02d"
  std::string value;               // "%.3f" of the value / 1000
  bool aboveReference = false;     // the value exceeds the stock's reference price
  std::int16_t first = -1;
  std::int16_t second = -1;
};

class CFrameAnswerWindows {
 public:
  virtual ~CFrameAnswerWindows() = default;

  // The main status window: whether it exists; one index cell from a code and the 24 bytes of
  // quote after it; the whole pushed index answer; "dynnews.ini" received anew.
  virtual bool HasMainStatusWindow() { return false; }
  virtual void DrawIndex(const foundation::StockCode& code, std::span<const std::byte> quote) {}
  virtual void UpdateIndexQuotes(std::span<const std::byte> answer) {}
  virtual void ReloadNews() {}
  // The instruments whose index quotes the server pushes: the index status bar's fixed groups and
  // the codes of the open A/H-share comparison.
  virtual StockItemList PushCodes() { return {}; }

  // The left tree bar (4101) reloads its information tab from the tree file; false without it.
  virtual bool ReloadInfoTree(const std::string& treeFile) { return false; }

  // The floating real-time commentary takes a 0x0A08 answer (created on first use); false when it
  // cannot be created or refuses the answer.
  virtual bool ShowCommentary(const CommEvent* event) { return false; }
  // The pop-up information prompt takes a 0x0906 answer.
  virtual void ShowInfoPrompt(CZQChildFrame* owner, const CommEvent* event) {}
  // Every alarm and movement panel lists the movement.
  virtual void AddMovement(const MovementItem& item) {}
  // The movement text of a 24-byte movement record.
  virtual std::string MovementText(std::span<const std::byte> record) { return {}; }

  // The report information of a 0x0502 answer: whether the information provider has path entries
  // for it, and their texts (from byte 11 of each entry).
  virtual bool ReportPathEntries(const CommEvent* event, std::vector<std::string>& entries) {
    return false;
  }
  // The information text page (command 28496) with the first entry's fields and the code.
  virtual void ShowInfoText(const std::vector<std::string>& fields, const foundation::StockCode& code) {}
  // The report-information table from the answer's data, its page (26201) opened and reloaded.
  virtual void ShowReportInformation(std::span<const std::byte> data) {}

  // The information-grade component: the grade prefix (empty without a grade), the window that
  // takes "KVMMQTR" grade blocks, and its dialog while that exists.
  virtual std::string GradePrefix() { return {}; }
  virtual platform::WindowHandle GradeBlockWindow() { return 0; }
  virtual platform::WindowHandle GradeDialog() { return 0; }

  // The logged-in user's name and number (the number at most 64 characters).
  virtual std::string UserName() { return {}; }
  virtual std::string UserNumber() { return {}; }

  // The account notice window (dialog 10015, title "提示："): shows the text; a window that
  // already exists is shown again with the text it holds.
  virtual void ShowAccountNotice(const std::string& text) {}

  // The data-download template window of a connection kind, created when missing; 0 when none can
  // be had (the start-up requests then all leave through the request batch).
  virtual platform::WindowHandle DownloadTemplateWindow(int kind) { return 0; }
  // Whether alarm objects exist, and their live-quote requests for the start-up set.
  virtual bool HasAlarmObjects() { return false; }
  virtual int BuildAlarmQuoteRequests(std::vector<RequestBuffer>& requests) { return 0; }

  // The views of the frame's active page are told that an instrument changed, and the page asks
  // for all its data again (by default through the frame's own RequestAllData).
  virtual void InstrumentChanged(CZQChildFrame* frame, const foundation::StockCode& code) {}
  virtual void RequestAllData(CZQChildFrame* frame);
};

// Installs the windows (null: none); returns the ones before. The caller keeps ownership. The later
// parts that build these windows (screening, brokers, history, the account notice, the data
// download) install them; until then the empty ones answer "none".
CFrameAnswerWindows* InstallFrameAnswerWindows(CFrameAnswerWindows* windows);
// The installed windows, or the empty ones.
CFrameAnswerWindows& GetFrameAnswerWindows();

}  // namespace childframe
