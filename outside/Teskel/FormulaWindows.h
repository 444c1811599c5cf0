#pragma once
// The formula library's windows: the management window (the formulas by kind, with search, new,
// change and delete) and the editing window of one formula (name, kind, description, text, a
// compile test). They work on the catalogue of the formula source files.

#include <QtWidgets/QDialog>

#include <cstdint>
#include <functional>
#include <string>

#include "outside/Teskel/FormulaCatalog.h"
#include "platform/ItemDrag.h"

class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;
class QComboBox;
class QCheckBox;
class QPlainTextEdit;
class QLabel;

namespace teskel {

// The window the library's windows ask the program through (the main window, which hands "Compile
// Data" to the active page frame); set when the library opens.
void SetLibraryHostWindow(std::uint32_t window);
std::uint32_t LibraryHostWindow();

// The editing window of one formula; the formula it ends with is Result().
class CFormulaEditDlg : public QDialog {
 public:
  CFormulaEditDlg(QWidget* parent, const FormulaSource* source);
  FormulaSource Result() const;
  // Compiles the text and shows the outcome: "测试通过！" or the error; "" when it compiled.
  std::string TestFormula();
  // 指标测试: the formula as saved computed on the instrument the user looks at (else the first
  // A share) through the program's single-instrument line calculation (host command 66), the last
  // value of its first three lines shown; the text shown.
  std::string TestLines();
  // The controls, for tests.
  QLineEdit* NameEdit() const { return m_name; }
  QComboBox* KindBox() const { return m_kind; }
  QPlainTextEdit* TextEdit() const { return m_text; }
  QLabel* StatusLabel() const { return m_status; }

 private:
  QLineEdit* m_name = nullptr;
  QComboBox* m_kind = nullptr;
  QCheckBox* m_mainChart = nullptr;
  QLineEdit* m_description = nullptr;
  QLineEdit* m_notes = nullptr;
  QPlainTextEdit* m_text = nullptr;
  QLabel* m_status = nullptr;
};

// The management window. An edit is asked of `editor`, which tests replace; by default the
// editing window runs modally.
class CFormulaManagerDlg : public QDialog {
 public:
  using Editor = std::function<bool(QWidget* parent, const FormulaSource* source, FormulaSource& out)>;

  CFormulaManagerDlg(QWidget* parent, CFormulaCatalog& catalog);
  void SetEditor(Editor editor) { m_editor = std::move(editor); }
  // Shows the formulas whose name or description holds the text.
  void Search(const std::string& text);
  void FocusSearch();
  // The buttons' work; the outcome is shown in the window's status line.
  void NewFormula();
  void ChangeSelected();
  void DeleteSelected();
  // Selects the formula (true when it is listed).
  bool Select(const std::string& name, std::uint8_t kind);
  QTreeWidget* Tree() const { return m_tree; }
  QLabel* StatusLabel() const { return m_status; }

 protected:
  // A formula row pressed and moved out of the list starts a drag of the formula.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Fill();
  // The formula row under the last left press, dragged once the mouse has moved far enough.
  bool m_pressed = false;
  QPoint m_pressPoint;
  platform::DraggedItem m_pressedItem;
  const FormulaSource* Selected() const;

  CFormulaCatalog& m_catalog;
  Editor m_editor;
  QLineEdit* m_search = nullptr;
  QTreeWidget* m_tree = nullptr;
  QLabel* m_status = nullptr;
};

// The kinds in the order the windows list them, with their titles.
std::uint8_t KindAt(int index);
const char* KindTitle(std::uint8_t kind);

}  // namespace teskel
