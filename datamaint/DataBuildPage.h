#pragma once
// CDataBuildData: the page "生成数据" of the data-management sheet. The user ticks market types and
// adds single instruments, picks daily or five-minute bars, a date range or a number of days and an
// output file; "执行生成(&T)..." fills the program-wide stock range with the ticked instruments and
// hands a build request to the active page frame, whose task runner writes the file and reports.
// The page writes no file itself.

#include <QtWidgets/QDateTimeEdit>
#include <cstdint>
#include <string>
#include <vector>

#include "controls/OrvListCtrlBase.h"
#include "controls/dialogs/PropertyBases.h"
#include "datamaint/DataFileRequest.h"
#include "foundation/PackedDate.h"

namespace foundation {
class CStockRecord;
}  // namespace foundation

namespace datamaint {

inline constexpr int kDataBuildTemplate = 107;
inline constexpr int kBuildHiddenText = 1219;
inline constexpr int kBuildTypeList = 1002;
inline constexpr int kOutputPathEdit = 1006;
inline constexpr int kRunButton = 1007;
inline constexpr int kBrowseButton = 1010;
inline constexpr int kDayCountEdit = 1019;
inline constexpr int kDayCountNote = 1218;
inline constexpr int kRangeModeRadio = 1021;
inline constexpr int kDaysModeRadio = 1022;
inline constexpr int kDailyRadio = 1319;
inline constexpr int kFiveMinuteRadio = 1320;
inline constexpr int kAddStockButton = 10101;
inline constexpr int kStartPicker = 10108;
inline constexpr int kEndPicker = 10109;
inline constexpr int kOtherFormatButton = 10110;
inline constexpr int kStartLabel = 10111;
inline constexpr int kEndLabel = 10112;
inline constexpr int kResetButton = 10301;

// Entry data of an instrument the user added (a type entry carries its market type).
inline constexpr std::intptr_t kAddedInstrument = -2;
// The record of "Compile Drag Data" carries the chosen instrument's code this far in.
inline constexpr std::size_t kDraggedCodeAt = 260;
inline constexpr std::size_t kDraggedRecordBytes = 268;
// wParam of "Compile Drag Data" for a double click in a check list.
inline constexpr platform::WParam kListDoubleClick = 515;

inline constexpr char kOverwriteQuestion[] = "指定文件: %s 已经存在，如果继续，文件将被覆盖，继续吗？";
inline constexpr char kSaveDataTitle[] = "保存到数据文件";
inline constexpr char kBuildFilter[] =
    "鼎川数据 (*.dfx,*.day,*.nmn,*.dat,*.dad,*.zip)|*.dfx;*.day;*.nmn;*.dat;*.dad;*.zip|所有文件 (*.*)|*.*||";

class CDataBuildData : public controls::COrvPropertyPage {
  Q_OBJECT
 public:
  CDataBuildData();
  ~CDataBuildData() override;

  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  static const platform::CRuntimeClass kRuntimeClass;

  // The handlers of the page's buttons.
  void OnBuild();
  void OnBrowse();
  void OnAddStock();
  void OnRangeMode();
  void OnDaysMode();
  // Clears every tick; the entries stay.
  void OnReset();
  // An instrument handed to the page: appended, ticked, unless wParam is the page itself or a
  // double click (the list's own reports) or nothing is handed.
  platform::LResult OnCompileDragData(platform::WParam wParam, platform::LParam lParam);
  // Appends a ticked entry for one instrument; false for none.
  bool AddInstrument(const foundation::CStockRecord* stock);

  controls::COrvListCtrlBase& TypeList() { return m_list; }
  QDateTimeEdit& StartPicker() { return m_start; }
  QDateTimeEdit& EndPicker() { return m_end; }
  int Period() const { return m_period; }
  int RangeMode() const { return m_rangeMode; }

 protected:
  void DoDataExchange(controls::CDataExchange& exchange) override;
  bool OnInitDialog() override;
  bool OnCommand(std::uint32_t id) override;
  bool PreTranslateMessage(const controls::KeyMessage& message) override;
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) override;
  void OnCancel() override;
  // The current time; tests put a clock of their own in its place.
  virtual foundation::CalendarTime Now() const;
  // Hands the request to the active page frame (nothing without one).
  virtual void SendRequest(const DataFileRequest& request);

 private:
  // Enters a ticked entry for every type of every code table, from the next-entry index on.
  void FillMarketTypes();
  // Fills the program-wide stock range from the ticked entries.
  void FillStockRange();
  void ShowRangeControls(bool range);

  controls::COrvListCtrlBase m_list;
  QDateTimeEdit m_end;
  QDateTimeEdit m_start;
  int m_period = 0;     // 0 daily bars, 1 five-minute bars
  int m_rangeMode = 0;  // 0 a date range, 1 a number of days
  int m_nextEntry = 0;
  // The instruments the user added, by their list row.
  std::vector<std::pair<int, const foundation::CStockRecord*>> m_added;
};

}  // namespace datamaint
