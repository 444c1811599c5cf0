#pragma once
// CChatRichEd: a read-only message log: lines are appended in a colour, optionally after the time
// of day, the oldest text is cut off in large steps when the log grows long, and the focus stays
// where it was. A host that wants links turns on link detection and link reports; a click on a
// detected link then opens it when it is a web address (http or https; "www." addresses count as
// http), while anything else a notice names (files, programs, other schemes) is never opened.

#include <QtCore/QEvent>
#include <QtWidgets/QTextEdit>
#include <string>
#include <string_view>

#include "controls/skin/DrawGuards.h"

namespace controls {

// The rich text control needs no library of its own here; kept for the callers that ask.
bool LoadRichEdit20();

class CChatRichEd : public QTextEdit {
  Q_OBJECT
 public:
  // The log keeps about this many characters: an append that starts beyond kTrimAbove cuts the
  // first kTrimCount characters.
  static constexpr int kTrimAbove = 125000;
  static constexpr int kTrimCount = 50000;

  explicit CChatRichEd(QWidget* parent = nullptr);
  ~CChatRichEd() override;

  // Creates the control by code as a child of `parent` at a rectangle with an id.
  bool Create(const QRect& rect, QWidget* parent, int id);

  void SetShowTime(bool show) { m_showTime = show; }
  bool ShowTime() const { return m_showTime; }
  // Empties the log.
  void ClearAll();
  // Appends the text (the caller adds its own line breaks) in the colour.
  void AddLine(std::string_view text, ColorRef colour);
  void AppendText(std::string_view text, ColorRef colour);

  // Marks addresses in appended text as links; clicks on them are reported (and followed) only
  // with link reports on.
  void SetAutoUrlDetect(bool detect) { m_detectLinks = detect; }
  void SetLinkReports(bool report) { m_reportLinks = report; }
  // The number of characters in the log.
  int TextLength() const;

 Q_SIGNALS:
  // A detected link was clicked; `opened` tells whether it was opened.
  void linkClicked(const QString& link, bool opened);

 protected:
  // A press on a link (reported): the link is followed and the selection stays. true: handled.
  virtual bool OnLink(QEvent::Type type, const QString& link);
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void InsertWithLinks(QTextCursor& cursor, const QString& line, const QTextCharFormat& format);

  bool m_showTime = true;
  bool m_detectLinks = false;
  bool m_reportLinks = false;
};

}  // namespace controls
