#pragma once
// The studies that mark one point of a chart: the up and down arrows and the text, whose box runs
// from its first anchor to its second; and the small editor in which the user types a text mark.

#include <QtCore/QPointer>
#include <QtWidgets/QLineEdit>

#include "charts/studies/CDrawLBase.h"

namespace charts::studies {

// The longest text of a text mark, in GBK bytes.
inline constexpr std::size_t kStudyTextBytes = 255;
inline constexpr const char* kStudyTextPlaceholder = "请输入文本";

class CDrawLArrow : public CDrawLBase {
 public:
  CDrawLArrow(const QRect& rect, CZQMinuteFigure* figure, std::uint32_t toolId);

  Qt::CursorShape GetHandleCursor(int handle) const override;
  void DrawStudyHandles(CChartDC& dc, int mode, const QRect& clip) override;
  int HitTest(QPoint point, views::CZQView* view, bool select, std::uint32_t mouseFlags) override;
  int MoveHandle(int handle, QPoint point, views::CZQView* view) override;
  void ShowProperties(int handle, views::CZQView* view) override;
  CStudySegment CalcShape(int piece) override;
  void DrawShape(CChartDC& dc) override;
  std::string TypeKey() const override;
  bool IsUp() const { return ToolId() == kToolArrowUp; }

 protected:
  void FitBox() override;
};

class CDrawLText;

// The editor of a text mark over the view: Enter and leaving it commit what was typed, Esc leaves
// the text as it was.
class CDrawLEdit : public QLineEdit {
 public:
  CDrawLEdit(CDrawLText* study, QWidget* parent);
  // The study goes before its editor.
  void Detach() { m_study = nullptr; }
  // Hands the text to the study and hides the editor.
  void Commit();
  // Hides the editor and hands nothing to the study.
  void Cancel();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  CDrawLText* m_study;
  bool m_committing = false;
};

class CDrawLText : public CDrawLBase {
 public:
  CDrawLText(const QRect& rect, CZQMinuteFigure* figure);
  ~CDrawLText() override;

  bool Serialize(platform::Archive& archive) override;
  Qt::CursorShape GetHandleCursor(int handle) const override;
  int HitTest(QPoint point, views::CZQView* view, bool select, std::uint32_t mouseFlags) override;
  int MoveHandle(int handle, QPoint point, views::CZQView* view) override;
  int OnCursorKey(int key, int repeat, std::uint32_t flags, views::CZQView* view) override;
  void ShowProperties(int handle, views::CZQView* view) override;
  CStudySegment CalcShape(int piece) override;
  void DrawShape(CChartDC& dc) override;
  std::string TypeKey() const override { return "Text"; }
  std::unique_ptr<CLineStudy> Clone() const override;

  // Opens the editor for a printable key; other keys open nothing.
  void OpenEditor(int key, views::CZQView* view);
  // Takes the typed text (cut to 255 GBK bytes without splitting a character); a changed text
  // resizes the box and saves the figure's studies.
  void CommitText(const std::string& utf8);
  // The stored text as UTF-8.
  std::string Text() const;
  // What is drawn: the text trimmed, after one space.
  std::string DisplayText() const;
  CDrawLEdit* Editor() const { return m_editor.data(); }

 protected:
  void FitBox() override;

 private:
  QPointer<CDrawLEdit> m_editor;
  std::int32_t m_reserved = 0;
  // GBK bytes, at most 255.
  std::string m_text;
};

// Whether a key (in the system's key numbering) types a character.
bool IsPrintableKey(int key);

}  // namespace charts::studies
