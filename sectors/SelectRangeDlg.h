#pragma once
// CSelectRangeDlg: a check list of market categories and sectors ("选择范围"). In range mode the
// ticked entries go to the parent ("Compile Data" wParam 1) and fill the global range list; in
// frequent-sectors mode the ticked sectors become the "常用板块" section of "UsrDefblock.def".

#include <QtCore/QPointer>
#include <string>
#include <vector>

#include "controls/dialogs/OrvBaseDialog.h"
#include "sectors/SectorList.h"
#include "settings/ObjectPair.h"

namespace controls {

inline constexpr int kSelectRangeTemplate = 342;
inline constexpr int kRangeList = 1038;
inline constexpr int kRangeFind = 10036;
inline constexpr int kRangeSelection = 10037;

class CSelectRangeDlg : public COrvBaseDialog {
  Q_OBJECT
 public:
  enum Mode : std::uint8_t { kRange = 0, kFrequentSectors = 2 };
  explicit CSelectRangeDlg(platform::Window* parent);

  std::uint8_t m_nMode = kRange;
  SectorList& List() { return m_list; }

  // The ticked rows as range entries, in list order.
  std::vector<settings::ObjectPair> GetCheckedItems() const;
  // Selects the first row that begins with the text (row 0 for an empty text).
  void OnFindChange(const std::string& text);
  // Whether the name is listed in the "常用板块" sections.
  static bool IsFrequentSector(std::string_view name);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void FillRanges();
  void FillFrequentSectors();
  void ShowCheckedTexts();

  SectorList m_list;
  QPointer<platform::Window> m_parent;
};

}  // namespace controls
