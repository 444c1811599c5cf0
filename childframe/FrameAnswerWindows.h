#pragma once
// The windows and components of other subsystems that the page frame's program-wide answers reach:
// the main status window with its index cells, the left tree bar, the floating commentary, the
// pop-up information prompt, the alarm and movement panels, the report-information page, the
// information-grade component, the account notice window, the data-download template windows, the
// alarm watch lists and the login's user record. They are upward hooks: a record of functions that
// the subsystems owning these windows install (InstallFrameAnswerWindows); an empty member answers
// that nothing is there (false, 0 or empty) and the frame goes on without it. User-interface
// thread only.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "childframe/CodeListRequest.h"
#include "foundation/CStockRecord.h"
#include "foundation/StockCode.h"
#include "foundation/OutsideRecords.h"
#include "platform/Messages.h"

namespace childframe {

class CZQChildFrame;

// One row of the alarm, screening and movement panels: an indicator alarm or screening signal as
// the formula library hands it over, or an abnormal movement of the quote server.
struct AlarmPanelRecord {
  std::int32_t update = 0;             // non-zero: only the price of the stock's last row changes
  foundation::CStockRecord stock;      // code, names and previous close of the stock
  std::string condition;               // the condition or movement text
  std::string time;                    // "%02d:%02d:%02d"
  std::string price;                   // "%.3f"
  std::int32_t rising = 0;             // non-zero: the price is above the previous close (red row)
  std::int16_t first = -1;             // two words handed on with a double click; -1 in movement rows
  std::int16_t second = -1;
};
// The frame builds movement rows as panel records.
using MovementItem = AlarmPanelRecord;

struct FrameAnswerWindows {
  // The main status window: whether it exists; one index cell from a code and the 24 bytes of
  // quote after it; the whole pushed index answer; "dynnews.ini" received anew.
  std::function<bool()> hasMainStatusWindow;
  std::function<void(const foundation::StockCode& code, std::span<const std::byte> quote)> drawIndex;
  std::function<void(std::span<const std::byte> answer)> updateIndexQuotes;
  std::function<void()> reloadNews;
  // The instruments whose index quotes the server pushes: the index status bar's fixed groups and
  // the codes of the open A/H-share comparison.
  std::function<StockItemList()> pushCodes;

  // The left tree bar (4101) reloads its information tab from the tree file; false without it.
  std::function<bool(const std::string& treeFile)> reloadInfoTree;

  // The floating real-time commentary takes a 0x0A08 answer (created on first use); false when it
  // cannot be created or refuses the answer.
  std::function<bool(const CommEvent* event)> showCommentary;
  // The pop-up information prompt takes a 0x0906 answer.
  std::function<void(CZQChildFrame* owner, const CommEvent* event)> showInfoPrompt;
  // Every alarm and movement panel lists the movement.
  std::function<void(const MovementItem& item)> addMovement;
  // The movement text of a 24-byte movement record.
  std::function<std::string(std::span<const std::byte> record)> movementText;

  // The report information of a 0x0502 answer: whether the information provider has path entries
  // for it, and their texts (from byte 11 of each entry).
  std::function<bool(const CommEvent* event, std::vector<std::string>& entries)> reportPathEntries;
  // The information text page (command 28496) with the first entry's fields and the code.
  std::function<void(const std::vector<std::string>& fields, const foundation::StockCode& code)> showInfoText;
  // The report information came (its codes are the set the report tables mark): the open
  // quote-report page (26201) refills the marks of the rows it shows (pages/CViewReport.cpp).
  std::function<void(std::span<const std::byte> data)> showReportInformation;

  // The information-grade component: the grade prefix (empty without a grade), the window that
  // takes "KVMMQTR" grade blocks, and its dialog while that exists.
  std::function<std::string()> gradePrefix;
  std::function<platform::WindowHandle()> gradeBlockWindow;
  std::function<platform::WindowHandle()> gradeDialog;

  // The logged-in user's name and number (the number at most 64 characters).
  std::function<std::string()> userName;
  std::function<std::string()> userNumber;

  // The account notice window (dialog 10015, title "提示："): shows the text; a window that
  // already exists is shown again with the text it holds.
  std::function<void(const std::string& text)> showAccountNotice;

  // The data-download template window of a connection kind, created when missing; 0 when none can
  // be had (the start-up requests then all leave through the request batch).
  std::function<platform::WindowHandle(int kind)> downloadTemplateWindow;
  // Whether alarm objects exist, and their live-quote requests for the start-up set.
  std::function<bool()> hasAlarmObjects;
  std::function<int(std::vector<RequestBuffer>& requests)> buildAlarmQuoteRequests;

  // The views of the frame's active page are told that an instrument changed, and the page asks
  // for all its data again (without a hook, through the frame's own RequestAllData).
  std::function<void(CZQChildFrame* frame, const foundation::StockCode& code)> instrumentChanged;
  std::function<void(CZQChildFrame* frame)> requestAllData;

  // The calls through the record, each answering "nothing there" for an empty member.
  bool HasMainStatusWindow() const { return hasMainStatusWindow && hasMainStatusWindow(); }
  void DrawIndex(const foundation::StockCode& code, std::span<const std::byte> quote) const {
    if (drawIndex) drawIndex(code, quote);
  }
  void UpdateIndexQuotes(std::span<const std::byte> answer) const {
    if (updateIndexQuotes) updateIndexQuotes(answer);
  }
  void ReloadNews() const {
    if (reloadNews) reloadNews();
  }
  StockItemList PushCodes() const { return pushCodes ? pushCodes() : StockItemList{}; }
  bool ReloadInfoTree(const std::string& treeFile) const { return reloadInfoTree && reloadInfoTree(treeFile); }
  bool ShowCommentary(const CommEvent* event) const { return showCommentary && showCommentary(event); }
  void ShowInfoPrompt(CZQChildFrame* owner, const CommEvent* event) const {
    if (showInfoPrompt) showInfoPrompt(owner, event);
  }
  void AddMovement(const MovementItem& item) const {
    if (addMovement) addMovement(item);
  }
  std::string MovementText(std::span<const std::byte> record) const {
    return movementText ? movementText(record) : std::string();
  }
  bool ReportPathEntries(const CommEvent* event, std::vector<std::string>& entries) const {
    return reportPathEntries && reportPathEntries(event, entries);
  }
  void ShowInfoText(const std::vector<std::string>& fields, const foundation::StockCode& code) const {
    if (showInfoText) showInfoText(fields, code);
  }
  void ShowReportInformation(std::span<const std::byte> data) const {
    if (showReportInformation) showReportInformation(data);
  }
  std::string GradePrefix() const { return gradePrefix ? gradePrefix() : std::string(); }
  platform::WindowHandle GradeBlockWindow() const { return gradeBlockWindow ? gradeBlockWindow() : 0; }
  platform::WindowHandle GradeDialog() const { return gradeDialog ? gradeDialog() : 0; }
  std::string UserName() const { return userName ? userName() : std::string(); }
  std::string UserNumber() const { return userNumber ? userNumber() : std::string(); }
  // Whether the notice was shown (false while no notice window is installed).
  bool ShowAccountNotice(const std::string& text) const {
    if (!showAccountNotice) return false;
    showAccountNotice(text);
    return true;
  }
  platform::WindowHandle DownloadTemplateWindow(int kind) const {
    return downloadTemplateWindow ? downloadTemplateWindow(kind) : 0;
  }
  bool HasAlarmObjects() const { return hasAlarmObjects && hasAlarmObjects(); }
  int BuildAlarmQuoteRequests(std::vector<RequestBuffer>& requests) const {
    return buildAlarmQuoteRequests ? buildAlarmQuoteRequests(requests) : 0;
  }
  void InstrumentChanged(CZQChildFrame* frame, const foundation::StockCode& code) const {
    if (instrumentChanged) instrumentChanged(frame, code);
  }
  void RequestAllData(CZQChildFrame* frame) const;
};

// Installs the windows (an empty record: none); returns the ones before. The windows that
// answer (the information prompt, the status bar's index cells and news, the account notice)
// each install a copy of the installed record with their own members set; a member nobody set
// answers "none".
FrameAnswerWindows InstallFrameAnswerWindows(FrameAnswerWindows windows);
// The installed windows (the empty record when none is installed), valid until the next
// installation.
const FrameAnswerWindows& GetFrameAnswerWindows();

}  // namespace childframe
