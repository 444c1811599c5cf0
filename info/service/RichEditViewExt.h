#pragma once
// CRichEditViewExt: a plain text editor of the memo book (its title and its content). A click
// activates it as the editor itself does; in the one-line form Enter adds no line.

#include <QtWidgets/QTextEdit>

namespace info {

class CRichEditViewExt : public QTextEdit {
  Q_OBJECT
 public:
  CRichEditViewExt(QWidget* parent, bool oneLine);
  bool IsOneLine() const { return m_oneLine; }
  // The text as typed (line breaks "\n").
  std::string Text() const { return toPlainText().toStdString(); }
  void SetText(const std::string& text);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void insertFromMimeData(const QMimeData* source) override;

 private:
  bool m_oneLine;
};

}  // namespace info
