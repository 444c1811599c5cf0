#pragma once
// CIntelligentCodeDlg ("商品设置"): puts together a list of at most five trading instruments and
// writes it into a window of the caller as "type.code;" pieces. The code combo box is filled from
// the trading-code list on a worker, so the dialog opens at once; rows restored from the target's
// text before the list arrives have no name.

#include <QtCore/QPointer>
#include <string>

#include "controls/dialogs/OrvBaseDialog.h"

class QComboBox;

namespace controls {
class CListCtrl;
}

namespace dialogs {

inline constexpr int kIntelligentCodeTemplate = 10325;
inline constexpr int kIntelligentCodeMaxRows = 5;

namespace intelligent_code {
inline constexpr int kCode = 10042;
inline constexpr int kAdd = 10070;
inline constexpr int kDelete = 10064;
inline constexpr int kList = 16134;
inline constexpr int kConfirm = 3;
}  // namespace intelligent_code

class CIntelligentCodeDlg : public controls::COrvBaseDialog {
  Q_OBJECT
 public:
  // `target`: the window whose text ("text" property) receives the selection text; may be null.
  CIntelligentCodeDlg(QWidget* parent, QWidget* target);

  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  static const platform::CRuntimeClass kRuntimeClass;

  // The list's rows as "type.code;" pieces.
  std::string SelectionText() const;
  QComboBox* CodeCombo() const;
  controls::CListCtrl* List() const;

  void OnAdd();
  void OnDelete();
  void OnConfirm();

 protected:
  bool OnInitDialog() override;
  bool OnCommand(std::uint32_t id) override;
  void OnOK() override;
  bool PreTranslateMessage(const controls::KeyMessage& message) override;

 private:
  void RestoreRows();
  int FindRow(const std::string& code) const;

  QPointer<QWidget> m_target;
  std::string m_clientKey;
};

}  // namespace dialogs
