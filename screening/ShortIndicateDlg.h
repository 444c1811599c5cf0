#pragma once
// CShortIndicateDlg: the modal "快速预警列表" over the quick alarms of the indicator-alarm engine
// (its condition list 0). Deleting one or all of them stops the engine's worker first and starts
// it again afterwards when it was running, so the list never changes under a running worker.

#include <cstdint>
#include <string>

#include "controls/dialogs/OrvBaseDialog.h"

namespace controls {
class CListCtrl;
}

namespace screening {

class CMonitorEngine;
struct MonitorEntry;

inline constexpr int kShortIndicateTemplate = 10314;
inline constexpr int kShortIndicateList = 1459;
inline constexpr int kShortIndicateDelete = 3;
inline constexpr int kShortIndicateDeleteAll = 4;

// The alarm type of a formula condition's kind: "技术指标", "条件选股", "交易系统", "五彩Ｋ线",
// "组合条件", "当日行情"; empty for any other kind.
std::string GetFormulaKindText(std::int32_t kind);
// The period column of an entry: "%i日", "%i分钟", "%i秒" for the multiple period, else the
// period's own name.
std::string QuickAlarmPeriodText(const MonitorEntry& entry);

class CShortIndicateDlg : public controls::COrvBaseDialog {
  Q_OBJECT
 public:
  // The quick alarms of the engine (the indicator-alarm engine when none is given).
  explicit CShortIndicateDlg(QWidget* parent, CMonitorEngine* engine = nullptr);

  controls::CListCtrl* List() const;
  // -1 without a selected row, else 0.
  int OnDelete();
  void OnDeleteAll();

 protected:
  bool OnInitDialog() override;
  bool OnCommand(std::uint32_t id) override;

 private:
  CMonitorEngine* m_engine = nullptr;
};

void RegisterShortIndicateTemplate();

}  // namespace screening
