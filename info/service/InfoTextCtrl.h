#pragma once
// CInfoTextCtrl: the read-only text pane in which the information pages show plain-text
// information (company files, news texts). It takes the information server's text answers of its
// page (only those of the current request tag), scrolls by itself line by line or page by page,
// prints with the margins the user keeps ("信息浏览-设置"/"szPageMargin"), offers its own context
// menu, takes a selected passage into the memo book, and passes the terminal's keys on so that the
// keyboard navigation keeps working while the text has the focus. The information view that hosts
// it routes its page messages and answers to it.

#include <QtCore/QTimer>
#include <QtWidgets/QTextEdit>
#include <cstdint>
#include <span>
#include <string>

#include "info/service/PageMargins.h"
#include "info/service/ViewerCheck.h"

class QPainter;
class QPrinter;
class QMenu;

namespace pages {
class CViewCutPage;
}  // namespace pages

namespace info {

// Commands of the pane's menu (menu 7003, "__RICHEDIT__") and of its page.
namespace info_text {
inline constexpr int kMenu = 7003;
inline constexpr std::uint32_t kBack = 30009;
inline constexpr std::uint32_t kFind = 57636;
inline constexpr std::uint32_t kSelectAll = 32789;
inline constexpr std::uint32_t kCopy = 32790;
inline constexpr std::uint32_t kTextColours = 32791;
inline constexpr std::uint32_t kBackColour = 32792;
inline constexpr std::uint32_t kStopScroll = 32793;
inline constexpr std::uint32_t kLineUp = 32794;
inline constexpr std::uint32_t kLineDown = 32795;
inline constexpr std::uint32_t kPageUp = 32798;
inline constexpr std::uint32_t kPageDown = 32799;
inline constexpr std::uint32_t kMemo = 10019;
inline constexpr std::uint32_t kPrint = 57607;
inline constexpr std::uint32_t kPrintDirect = 57608;
inline constexpr std::uint32_t kPrintPreview = 57609;
inline constexpr std::uint32_t kFullScreen = 29996;
inline constexpr std::uint32_t kF12Command = 28912;
// The index pages, opened on the default page.
inline constexpr std::uint32_t kIndexPagesFirst = 28464;
inline constexpr std::uint32_t kIndexPagesLast = 28489;
// The page's unit and window operations, carried out by the page frame for the owner page.
inline constexpr std::uint32_t kPageOperationsFirst = 40500;
inline constexpr std::uint32_t kPageOperationsLast = 40820;
inline constexpr std::uint32_t kUnitCommandsFirst = 29982;
inline constexpr std::uint32_t kUnitCommandsLast = 29986;
// F5 shows the instrument in the page the user keeps for "分时走势".
inline constexpr int kMinuteTrendCommand = 30013;
// The page's messages: 11027 with wParam 11027 empties the text, 11028 hands an instrument,
// any other a caption.
inline constexpr std::uint32_t kPageMessage = 11027;
inline constexpr std::uintptr_t kPageInstrument = 11028;
// The settings option of the page-scroll interval (seconds).
inline constexpr std::uint32_t kScrollIntervalOption = 26165;
// The answers the pane takes.
inline constexpr std::uint16_t kTitleAnswer = 0x0502;
inline constexpr std::uint32_t kTextKey = 1282;
inline constexpr std::uint16_t kContentAnswer = 0x0503;
inline constexpr std::uint16_t kPlainAnswer = 0x0504;
inline constexpr int kAnswerComplete = 4;
inline constexpr std::size_t kTextLengthAt = 416;
inline constexpr std::size_t kTextAt = 420;
}  // namespace info_text

class CInfoTextCtrl : public QTextEdit {
  Q_OBJECT
 public:
  explicit CInfoTextCtrl(QWidget* parent);
  ~CInfoTextCtrl() override;

  // Replaces the whole text; the caret goes to the start.
  void SetText(const std::string& text);
  void ApplyColors();
  // The information-text font and colour (black when printing; else "F10前景颜色" of the
  // "资料浏览" page's profile or the configuration's "资讯前景颜色").
  void SetTextAttributes(bool print);
  // White when printing; else "F10背景颜色" or the configuration's "资讯背景颜色".
  void SetBackColor(bool print);
  pages::CViewCutPage* GetOwnerPage() const;
  const std::string& Caption() const { return m_caption; }

  // Lines per tick: negative up, positive down, 0 stops. The interval is 1 s for one line, else
  // the option's seconds (an option under 1 ms becomes "1" and 1 s).
  void StartAutoScroll(int step);
  int ScrollStep() const { return m_scrollStep; }
  int TimerInterval() const { return m_timer.interval(); }
  bool IsScrolling() const { return m_timer.isActive(); }
  // At the top (top) or with the rest of the text fitting the pane.
  bool IsAtEnd(bool top) const;
  // One tick of the timer: the step's lines, stopping at an end.
  void ScrollTick();
  int FirstVisibleLine() const;
  int LinesPerPage() const;
  int LineHeight() const;

  // A menu or page command; false when it is not the pane's.
  bool RunCommand(std::uint32_t command);
  // Whether the menu would enable the command.
  bool IsCommandEnabled(std::uint32_t command) const;
  // The menu "__RICHEDIT__" with the pane's items and "翻屏".
  QMenu* BuildMenu(QWidget* parent);
  // Shows the pane's menu at the screen point, with the window items of the page unit that holds
  // the pane, and runs the item chosen; false when none was.
  bool TrackMenu(QMenu& menu, QPoint screenPoint);
  // "ORV Comm Data" from the page: only a complete answer of the current tag counts. Always 0.
  int TakeAnswer(std::span<const std::byte> answer, int state);
  // Message 11027 of the page.
  int OnPageMessage(std::uintptr_t wParam, const void* lParam);

  const PageMargins& Margins() const { return m_margins; }
  void SetMargins(const PageMargins& margins) { m_margins = margins; }
  // Prints the text inside the margins; preview draws the dotted margin lines.
  void PrintText(QPrinter& printer, bool preview);
  // The four margin lines (twips turned into device units at dpi) on a page of that size.
  static void DrawMarginLines(QPainter& painter, const PageMargins& margins, QSize paper, int dpi, const QColor& colour);

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  bool canInsertFromMimeData(const QMimeData* source) const override;
  void insertFromMimeData(const QMimeData* source) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void Back();
  void OpenMemo();
  // F1-F6: the key on the default page (F5 on the user's "分时走势" page), with the pane's instrument.
  void PageKey(QKeyEvent* event);
  void OpenIndexPage(std::uint32_t command);
  void RunPageOperation(std::uint32_t command);
  void SendToActiveFrame(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);

  std::string m_caption;
  int m_scrollStep = 0;
  QTimer m_timer;
  PageMargins m_margins;
  QString m_lastFind;
};

}  // namespace info
