#pragma once
// CDlgHQAlarmList: the modeless "预警列表" that owns the one price-alarm store, keeps the alarms
// running or stopped, tests every real-time answer while they run and lists the hits with the
// alarm sound. CDlgHQAlarmParam: the modal "修改绝对预警条件" that edits one stock's break prices.

#include <QtCore/QPointer>

#include <string>

#include "controls/dialogs/OrvBaseDialog.h"
#include "screening/HQAlarmManager.h"

namespace controls {
class CListCtrl;
}

namespace screening {

inline constexpr int kAlarmListTemplate = 10064;
inline constexpr int kAlarmParamTemplate = 10066;
inline constexpr int kAlarmList = 10158;
inline constexpr int kAlarmSettingsButton = 10167;
inline constexpr int kAlarmHint = 10186;
inline constexpr int kAlarmClearButton = 7;
inline constexpr int kAlarmParamStock = 10168;
inline constexpr int kAlarmParamUpper = 10169;
inline constexpr int kAlarmParamLower = 10170;

// "Compile Data" codes of the list.
namespace alarm_code {
inline constexpr int kNone = 0;
inline constexpr int kStart = 3;
inline constexpr int kStop = 4;
inline constexpr int kQuery = 5;
inline constexpr int kSet = 6;
inline constexpr int kCopyItems = 7;
}  // namespace alarm_code

class CDlgHQAlarmList : public controls::COrvBaseDialog {
  Q_OBJECT
 public:
  // The store is loaded from `storePath` now and saved there when the dialog goes.
  CDlgHQAlarmList(QWidget* parent, std::string storePath);
  ~CDlgHQAlarmList() override;

  CHQAlarmManager& Manager() { return m_manager; }
  controls::CListCtrl* List() const;

  // "Compile Data": see alarm_code; the results as the codes say.
  platform::LResult OnCompileData(platform::WParam wParam, platform::LParam lParam);
  // "ORV Comm Data": 1 when a complete real-time answer (0x0201, 0x0A03, or the pushed rows of a
  // code list 0x0A01) was tested while running, else 0.
  platform::LResult OnCommData(platform::WParam wParam, platform::LParam lParam);
  // Fills the list: for new hits (the earlier rows kept, later hits marked, the sound played) or
  // completely.
  void FillList(bool newHits);
  void OnClear();
  void OnSettings();
  void OpenRow(int row);

 protected:
  bool OnInitDialog() override;
  bool OnCommand(std::uint32_t id) override;
  void OnCancel() override;
  void OnSize(int width, int height) override;
  // While the alarms run, the watched stocks' quotes are asked for again every few seconds.
  void OnTimer(platform::TimerId id) override;
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) override;
  void showEvent(QShowEvent* event) override;
  // A list that a hit showed gives the activation back to the window the user was typing in.
  void changeEvent(QEvent* event) override;

 private:
  void AddRow(const AlarmHit& hit, int image);
  void Layout();
  // Shows the list on a hit, leaving the keys with the window and the control that have them.
  void ShowKeepingTheFocus();

  CHQAlarmManager m_manager;
  // While the list a hit showed is being shown: where the keys went before.
  QPointer<QWidget> m_windowBefore;
  QPointer<QWidget> m_focusBefore;
  bool m_givingFocusBack = false;
};

class CDlgHQAlarmParam : public controls::COrvBaseDialog {
  Q_OBJECT
 public:
  CDlgHQAlarmParam(HQAlarmStockItem& item, QWidget* parent);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  HQAlarmStockItem& m_item;
  double m_upper;
  double m_lower;
};

// Registers the templates of the alarm dialogs (once).
void RegisterAlarmTemplates();

}  // namespace screening
