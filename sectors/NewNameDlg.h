#pragma once
// CNewNameDlg: asks for the name of a new sector ("新建名称"). The name is at most 32 bytes;
// the kind tells a watch list (0) from a sector (1). The add-to-sector dialog opens it.

#include <string>

#include "controls/dialogs/OrvBaseDialog.h"

namespace controls {

inline constexpr int kNewNameTemplate = 223;
inline constexpr int kNewNameEdit = 1177;
inline constexpr int kNewNameNote = 10187;
inline constexpr int kNewNameWatchList = 10213;
inline constexpr int kNewNameSector = 10214;
// The longest name in bytes (16 Chinese characters).
inline constexpr std::size_t kMaxSectorNameBytes = 32;

class CNewNameDlg : public COrvBaseDialog {
  Q_OBJECT
 public:
  explicit CNewNameDlg(QWidget* parent);

  std::string m_strName;
  int m_nKind = 0;  // 0 watch list, 1 sector

 protected:
  void DoDataExchange(CDataExchange& exchange) override;
  bool OnInitDialog() override;
};

}  // namespace controls
