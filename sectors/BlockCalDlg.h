#pragma once
// The two dialogs that fill sectors from lists: CBlockBatch ticks rows of the report the active
// page shows and adds them to a sector; CBlockCalDlg combines the members of two sectors by
// union, difference or intersection and saves the result into a sector. Both pick the sector in
// the add-to-sector dialog, which tells them the name with "Compile Data" wParam 2.

#include <string>

#include "controls/dialogs/OrvBaseDialog.h"
#include "sectors/SectorList.h"
#include "settings/BlockStore.h"

namespace controls {

inline constexpr int kBlockBatchTemplate = 10081;
inline constexpr int kBlockCalTemplate = 30843;

namespace block_batch {
inline constexpr int kAdd = 10191;
inline constexpr int kClearTicks = 4;
inline constexpr int kTickAll = 5;
inline constexpr int kList = 10192;
}  // namespace block_batch

namespace block_cal {
inline constexpr int kChooseOne = 10194;
inline constexpr int kChooseTwo = 10195;
inline constexpr int kOperation = 10196;
inline constexpr int kCompute = 10197;
inline constexpr int kDelete = 10199;
inline constexpr int kSave = 10198;
inline constexpr int kResultList = 10193;
inline constexpr int kResultLabel = 10202;
inline constexpr int kGroupOne = 10200;
inline constexpr int kGroupTwo = 10201;
}  // namespace block_cal

class CBlockBatch : public COrvBaseDialog {
  Q_OBJECT
 public:
  explicit CBlockBatch(QWidget* parent);
  SectorList& List() { return m_list; }
  // Enables "加入到板块" as soon as one row is ticked.
  void UpdateAddButton();
  // Adds the ticked rows to the sector; 1.
  int AddTickedTo(const std::string& sector);

 protected:
  bool OnInitDialog() override;
  bool OnCommand(std::uint32_t id) override;
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) override;

 private:
  SectorList m_list;
};

class CBlockCalDlg : public COrvBaseDialog {
  Q_OBJECT
 public:
  explicit CBlockCalDlg(QWidget* parent);
  SectorList& Result() { return m_result; }
  settings::BlockArithmetic Operation() const { return static_cast<settings::BlockArithmetic>(m_nOperation); }
  void SetOperation(int comboIndex);

  void OnChooseGroup(int which);
  // What "Compile Data" wParam 2 does with a sector name for the pending choice (1 group one,
  // 2 group two, 3 save the result); 1 when it used the name.
  int ReceiveSectorName(int pending, const std::string& name);
  void OnCompute();
  void OnDeleteRows();
  void OnSave();

 protected:
  bool OnInitDialog() override;
  bool OnCommand(std::uint32_t id) override;
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) override;

 private:
  void EnableItem(int id, bool enable);
  // Empties the result: choosing enabled, deleting and saving disabled.
  void ClearResult();

  SectorList m_result;
  std::uint8_t m_nOperation = 0;
  int m_nPending = 0;
  int m_bGroupOne = 0;
  int m_bGroupTwo = 0;
};

}  // namespace controls
