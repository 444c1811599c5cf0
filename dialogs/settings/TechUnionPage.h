#pragma once
// CTechUnionDlg: the page "指标组合设置" of the system settings sheet. A combination is a named,
// ordered list of indicators kept under "我的收藏夹" of the application profile; the page shows the
// chosen combination's indicators and adds (through the formula library's chooser), removes,
// reorders, saves, saves under a new name and deletes combinations. "缺省" (VOL and MACD) is
// written when missing and cannot be changed, deleted or reused as a name here.

#include <memory>
#include <string>
#include <vector>

#include "controls/dialogs/PropertyBases.h"

class QComboBox;
class QListWidget;

namespace dialogs {

inline constexpr int kIndicatorCombinationPageTemplate = 10091;

namespace union_page {
inline constexpr int kCombo = 10219;
inline constexpr int kSave = 10060;
inline constexpr int kDelete = 10057;
inline constexpr int kSaveAs = 10213;
inline constexpr int kAdd = 10207;
inline constexpr int kRemove = 10212;
inline constexpr int kUp = 10208;
inline constexpr int kDown = 10209;
inline constexpr int kRemoveAll = 10210;
inline constexpr int kList = 10211;
inline constexpr int kListLabel = 10181;
}  // namespace union_page

inline constexpr const char* kDefaultCombination = "缺省";
inline constexpr const char* kDefaultCombinationText = "VOL;MACD";

class CTechUnionDlg : public controls::CZQPropertyPageBase {
  Q_OBJECT
 public:
  explicit CTechUnionDlg(QWidget* parent = nullptr);
  ~CTechUnionDlg() override;

  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  static const platform::CRuntimeClass kRuntimeClass;

  struct Entry {
    void* expression = nullptr;
    std::vector<std::string> attached;
  };

  void LoadCombination();
  // False when nothing was saved.
  bool SaveCombination();
  void OnDeleteCombination();
  void OnSaveAs();
  void OnAddIndicator();
  void OnRemoveIndicator();
  void OnRemoveAll();
  void MoveIndicator(int step);
  void UpdateButtons();

  QComboBox* Combo() const;
  QListWidget* List() const;
  Entry* EntryAt(int row) const;
  bool Changed() const { return m_changed; }

  void OnOK() override;

 protected:
  bool OnInitDialog() override;
  bool OnCommand(std::uint32_t id) override;

 private:
  bool IsFixed() const;
  std::vector<std::string> ComboNames() const;
  void AppendEntry(void* expression);
  // Adds a name to the combo box and selects it; false when it cannot be added.
  bool AddName(const std::string& name);
  void SelectQuietly(int index);

  std::vector<std::unique_ptr<Entry>> m_entries;
  bool m_changed = false;
  bool m_quiet = false;
};

// Whether a name is the fixed combination "缺省" (letter case aside).
bool IsDefaultCombination(const std::string& name);
// Writes "缺省" = "VOL;MACD" when the profile has no such combination.
void EnsureDefaultCombination();

void RegisterIndicatorCombinationTemplate();

}  // namespace dialogs
