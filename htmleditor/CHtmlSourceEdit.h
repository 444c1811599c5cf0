#pragma once
// The editor's source pane: a plain-text edit that shows the document's HTML in source view, with
// both scroll bars always there and no line wrapping.

#include <QPlainTextEdit>

namespace htmleditor {

class CHtmlEditor;

class CHtmlSourceEdit : public QPlainTextEdit {
 public:
  explicit CHtmlSourceEdit(QWidget* parent);
  void SetEditor(CHtmlEditor* editor) { m_editor = editor; }
  CHtmlEditor* Editor() const { return m_editor; }

 private:
  CHtmlEditor* m_editor = nullptr;
};

}  // namespace htmleditor
