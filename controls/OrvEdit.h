#pragma once
// COrvEdit: the common base of the program's edit fields (plain fields of the dialogs, the coloured
// text field and the capture tool's instruction box). It leaves the colours to the window it sits in.

#include <QtWidgets/QLineEdit>

namespace controls {

class COrvEdit : public QLineEdit {
  Q_OBJECT
 public:
  explicit COrvEdit(QWidget* parent = nullptr) : QLineEdit(parent) {}
  ~COrvEdit() override;
};

}  // namespace controls
