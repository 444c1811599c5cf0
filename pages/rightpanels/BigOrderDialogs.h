#pragma once
// The big-order dialogs: CDlgMassSetting ("大单级别设置"), which the big-order panel's button opens
// modally with the panel's band, and CDlgMassData ("大单"), the program's one modeless window that
// shows a big-order table at full size with its band editable below it. Both refuse a band outside
// 4 ≤ lower < upper ≤ 30000 (units of 100 lots) with a message. User-interface thread only.

#include <QtWidgets/QDateEdit>

#include <string>
#include <vector>

#include "controls/dialogs/OrvBaseDialog.h"
#include "pages/rightpanels/BigOrderData.h"
#include "settings/ObjectPair.h"

namespace pages::rightpanels {

class CGridMassData;

inline constexpr int kMassSettingTemplate = 10104;
inline constexpr int kMassDataTemplate = 10152;
inline constexpr int kMassLowerEdit = 10266;
inline constexpr int kMassUpperEdit = 10267;
inline constexpr int kMassApplyButton = 10314;
inline constexpr int kMassDataGrid = 10312;
inline constexpr int kMassRangeText = 1364;
inline constexpr int kMassStartDate = 10204;
inline constexpr int kMassEndDate = 10203;
inline constexpr int kMassRangeButton = 1654;
inline constexpr const char* kMassDefaultRange = "上海Ａ股,深圳Ａ股";

// A level edit's number; false for an empty text or one that is no whole number.
bool ParseMassLevel(const std::string& text, std::int64_t& value);
// Shows the message of a refused band ("错误", error icon).
void WarnMassBand(QWidget* parent, BandCheck check);

class CDlgMassSetting : public controls::COrvBaseDialog {
  Q_OBJECT
 public:
  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

  // lower, upper: the band shown; out (may be null) receives the band on OK.
  explicit CDlgMassSetting(QWidget* parent = nullptr, int lower = 4, int upper = 8, MassLevels* out = nullptr);

  // OK: true when the band was valid (and written to the caller's pair); false leaves the dialog
  // open after the message.
  bool ApplyOk();
  // "Compile Data": 1 takes the range items of the list in lParam, 3 answers the dialog's list.
  platform::LResult OnCompileData(platform::WParam wParam, platform::LParam lParam);
  const std::vector<settings::ObjectPair>& Range() const { return m_range; }
  std::string RangeText() const;
  QDateEdit& StartDate() { return m_start; }
  QDateEdit& EndDate() { return m_end; }

 protected:
  void DoDataExchange(controls::CDataExchange& exchange) override;
  bool OnInitDialog() override;
  void OnOK() override;
  bool OnCommand(std::uint32_t id) override;
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) override;

 private:
  void ShowRangeText();

  QDateEdit m_start;
  QDateEdit m_end;
  std::int32_t m_lower = 0;
  std::int32_t m_upper = 0;
  std::vector<settings::ObjectPair> m_range;
  MassLevels* m_out = nullptr;
};

class CDlgMassData : public controls::COrvBaseDialog {
  Q_OBJECT
 public:
  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

  // slot: the caller's pointer to the window, emptied when the window deletes itself.
  CDlgMassData(QWidget* parent, CDlgMassData** slot);
  ~CDlgMassData() override;

  CGridMassData* Grid() const { return m_grid; }
  // "应用(&A)": nothing for the grid's own band; a valid band is kept, written and asked for; a
  // refused one puts the grid's band back into the edits. Whether a request was made.
  bool Apply();

 protected:
  bool OnInitDialog() override;
  bool OnCommand(std::uint32_t id) override;
  bool PreTranslateMessage(const controls::KeyMessage& message) override;
  void OnSize(int width, int height) override;

 private:
  void LayOutGrid();
  void ShowLevels();

  CGridMassData* m_grid = nullptr;
  std::int16_t m_lower = 0;
  std::int16_t m_upper = 0;
};

// The program's big-order window: made on first use with the parent, then shown again.
CDlgMassData* ShowMassDataWindow(QWidget* parent);
CDlgMassData* MassDataWindow();
// Installs the window as the pages' "大单..." and the panel's level dialog.
void InstallBigOrderDialogs();

}  // namespace pages::rightpanels
