#pragma once
// 修改数据 of the K-line page's menu: the window "数据维护 （鼠标双击后面选中指定日期K线）" that shows
// the bar picked by a double click on the chart, replaces, inserts or deletes bars of the page,
// loads and saves bar files under "修改数据/", deletes the instrument's local file of the period and
// sends a corrected bar to the server. One editor at a time; it keeps the page only by its live
// token, so a closed page is never reached. User-interface thread only.

#include <cstdint>
#include <string>

#include "controls/dialogs/OrvBaseDialog.h"
#include "datamaint/KLineDataEditRecords.h"
#include "platform/LiveTokens.h"

namespace charts {
class CCutTechAnalysis;
class CKLineData;
}  // namespace charts

namespace datamaint {

inline constexpr int kKLineDataEditTemplate = 196;
inline constexpr const char* kKLineDataEditCaption = "数据维护 （鼠标双击后面选中指定日期K线）";

namespace edit_ids {
inline constexpr int kDate = 10132;
inline constexpr int kOpen = 1158;
inline constexpr int kHigh = 1159;
inline constexpr int kLow = 1160;
inline constexpr int kClose = 1161;
inline constexpr int kVolume = 1162;
inline constexpr int kAmount = 1163;
inline constexpr int kPassword = 10363;
inline constexpr int kDateLabel = 10186;
inline constexpr int kSave = 10070;
inline constexpr int kInsert = 10064;
inline constexpr int kDelete = 1016;
inline constexpr int kDeleteAll = 10352;
inline constexpr int kLoadFile = 10066;
inline constexpr int kSaveFile = 10065;
inline constexpr int kUpload = 10067;
}  // namespace edit_ids

class CDlgKLineDataEdit : public controls::COrvBaseDialog {
 public:
  CDlgKLineDataEdit(charts::CCutTechAnalysis* cut, QWidget* parent);
  ~CDlgKLineDataEdit() override;

  // The open editor, or null.
  static CDlgKLineDataEdit* Open();
  // The page picked a bar (-1: its selected bar; a null page: the page is gone, the window closes).
  void OnCompileData(charts::CCutTechAnalysis* cut, int bar);
  // Shows the bar (-1: the page's selected bar); false when there is none.
  bool ShowRecord(int index);
  // 0 replace, 1 insert before, 2 delete; true when the page's bars changed.
  bool ApplyEdit(int mode);
  void LoadFromFile();
  void SaveToFile();
  void DeleteAll();
  void UploadToServer();
  int CurrentIndex() const { return m_index; }
  bool IsModified() const { return m_modified; }

 protected:
  bool OnInitDialog() override;
  bool OnCommand(std::uint32_t id) override;
  void OnOK() override;
  void OnCancel() override;
  void PostNcDestroy() override;

 private:
  charts::CCutTechAnalysis* Cut() const;
  charts::CKLineData* Data() const;
  BarTexts Texts() const;
  void ClearEdits();
  void EnableEditButtons(bool enable);
  bool SendBarsToServer(int periodType, const marketdata::DayRecord& bar);
  std::string ModifiedDataFile(const PeriodFiles& files) const;

  platform::LiveToken m_cut = 0;
  platform::ScopedLiveToken<CDlgKLineDataEdit> m_token{this};
  bool m_modified = false;
  const charts::CKLineData* m_shownData = nullptr;
  const void* m_shownBars = nullptr;
  // The page whose bars this window replaced (their saved copy no longer holds them).
  platform::LiveToken m_editedCut = 0;
  int m_index = -1;
};

// Installs 修改数据 and the double click that picks a bar on the K-line pages.
void InstallKLineDataEdit();

}  // namespace datamaint
