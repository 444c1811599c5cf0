#pragma once
// CBlockIncludeDlg: the one modeless window that lists every sector holding an instrument, with
// each sector's member count; a double click opens the sector's page. CBlockSubTypeSelect: a
// modal chooser of a sector category ("全部板块股" or a section of the definition files).

#include <QtCore/QPointer>
#include <string>

#include "controls/dialogs/OrvBaseDialog.h"
#include "sectors/SectorList.h"

namespace controls {

inline constexpr int kBlockIncludeTemplate = 10069;
inline constexpr int kBlockIncludeList = 7062;
inline constexpr int kBlockIncludeRefresh = 3;
inline constexpr int kBlockSubTypeTemplate = 10103;
inline constexpr int kBlockSubTypeList = 10158;

class CBlockIncludeDlg : public COrvBaseDialog {
  Q_OBJECT
 public:
  CBlockIncludeDlg(foundation::CStockRecord* stock, QWidget* parent);

  // The frame's command: shows the one window for the record, creating it on first use.
  static CBlockIncludeDlg* ShowForStock(QWidget* parentFrame, foundation::CStockRecord* stock);
  // The one window, or null before the first command.
  static CBlockIncludeDlg* Instance();

  void SetStock(foundation::CStockRecord* stock);
  // 0 without a record, else 1.
  int FillList();
  SectorList& List() { return m_list; }
  void OnRefresh();
  void OpenSector(int row);

 protected:
  bool OnInitDialog() override;
  void OnCancel() override;
  bool OnCommand(std::uint32_t id) override;

 private:
  SectorList m_list;
  foundation::CStockRecord* m_pStock = nullptr;
};

class CBlockSubTypeSelect : public COrvBaseDialog {
  Q_OBJECT
 public:
  // title: the caption, "板块类型选择" when null.
  CBlockSubTypeSelect(QWidget* parent, const char* title);
  std::string m_strChosen;
  SectorList& List() { return m_list; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  std::string m_strCaption;
  SectorList m_list;
};

}  // namespace controls
