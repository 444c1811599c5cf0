#pragma once
// CCommonTechSetDlg: the page "设置常用指标" of the system settings sheet. The left list holds the
// chosen common indicators in the order the pages' "常用指标" menus show them; the right list
// every technical indicator sorted by text, a "*" after those that are chosen. Indicators move
// between the lists with the buttons or a double click, the chosen ones are reordered with 上移 and
// 下移 or by dragging. OK makes the chosen list the common indicators and tells the formula
// library; nothing changes before.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "controls/dialogs/PropertyBases.h"
#include "dialogs/settings/DragListBox.h"

namespace dialogs {

inline constexpr int kCommonIndicatorPageTemplate = 30849;

namespace common_page {
inline constexpr int kChosen = 10008;
inline constexpr int kAvailable = 10004;
inline constexpr int kAdd = 10009;
inline constexpr int kAddAll = 10139;
inline constexpr int kRemove = 1218;
inline constexpr int kRemoveAll = 1219;
inline constexpr int kUp = 10010;
inline constexpr int kDown = 10011;
}  // namespace common_page

// What the formula library is told of a formula that joins or leaves the common indicators, and
// the request that closes a change of them.
inline constexpr std::uintptr_t kCommonIndicatorNotice = 4108;
inline constexpr std::int32_t kCommonIndicatorsChanged = 0x2000;

// The record of a row: the formula's map entry (its value node) and the row's text.
struct CommonIndicatorEntry {
  void* node = nullptr;
  std::string text;
};

// A formula's row text: its name, or "name-description" when it has a description.
std::string IndicatorRowText(const std::string& name, const std::string& description);

class CCommonTechSetDlg : public controls::CZQPropertyPageBase, public DragListOwner {
  Q_OBJECT
 public:
  explicit CCommonTechSetDlg(QWidget* parent = nullptr);
  ~CCommonTechSetDlg() override;

  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  static const platform::CRuntimeClass kRuntimeClass;

  void TransferIndicator(CDragListBoxEx* list, const std::string& text) override;
  void OnAddAll();
  void OnRemoveAll();
  void SwapRows(bool up);
  void OnChosenSelChange();
  void OnAvailableSelChange();

  CDragListBoxEx& Chosen() { return m_chosen; }
  CDragListBoxEx& Available() { return m_available; }
  CommonIndicatorEntry* EntryOf(const CDragListBoxEx& list, int row) const;

  void OnOK() override;

 protected:
  void DoDataExchange(controls::CDataExchange& exchange) override;
  bool OnInitDialog() override;
  bool OnCommand(std::uint32_t id) override;

 private:
  void FillLists();
  std::intptr_t NewEntry(void* node, std::string text);
  void EnableButton(int id, bool enable);

  CDragListBoxEx m_chosen;
  CDragListBoxEx m_available;
  std::vector<std::unique_ptr<CommonIndicatorEntry>> m_entries;
};

void RegisterCommonIndicatorTemplate();

}  // namespace dialogs
