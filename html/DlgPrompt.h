#pragma once
// The notice window "提示：" (dialog 10015): a plain text shown read-only and sized to fit, a web
// address, or an HTML text, the last two in an embedded browser page. With "prompt.bmp" in the
// settings folder it has a drawn title strip with a close box instead of a caption and is dragged
// by any point. In mode 1 (a hover pop-up) it closes as soon as the pointer leaves it. The window
// lives on the heap and deletes itself when destroyed, clearing its creator's slot. Server texts
// reach it through the prompt thread's queue, so every notice window lives on the one
// user-interface thread.

#include <QtCore/QSize>
#include <QtGui/QImage>

#include <string>
#include <string_view>

#include "controls/ChatRichEd.h"
#include "controls/OrvShadeButton.h"
#include "controls/dialogs/OrvBaseDialog.h"

namespace html {

class CZQHtmlManView;

inline constexpr int kPromptTemplate = 10015;
inline constexpr int kPromptSaveButton = 10060;
inline constexpr int kPromptTextBox = 1309;
inline constexpr int kPromptPageId = 10001;
inline constexpr int kPromptStripHeight = 21;
inline constexpr const char* kPromptStripPicture = "prompt.bmp";
inline constexpr const char* kPromptClosePicture = "promptClose.bmp";
inline constexpr const char* kNoticeFile = "Notice.cfg";
// The address an HTML notice is shown under: a page of no server and of no file of this computer,
// so it neither reads local files nor runs the terminal's link commands.
inline constexpr const char* kNoticeBaseUrl = "http://notice.invalid/";

// What a notice text is: in mode 1 always an address; else an address when it begins (after
// leading blanks, in any case) with "http:" or "www", an HTML text when it holds "html", "<"
// and ">", plain text otherwise.
enum class NoticeKind { kPlain, kAddress, kHtml };
NoticeKind ClassifyNoticeText(std::string_view text, int mode);

// An address with an optional ";width;height[;title]": with at least three parts the first is
// the address and the next two the window's size; fewer parts leave the whole text as the address.
struct NoticeAddress {
  std::string address;
  int width = -1;
  int height = -1;
  std::string title;
};
NoticeAddress SplitNoticeAddress(std::string_view text);

// The size of a plain notice of `lines` lines, the widest `widest` pixels and the line height
// `lineHeight`: w + 20 (at least 200) by (n + 1)(h + 7) + 40 (at least 100), each at most the
// main window's less 40 when that is larger than 0.
QSize PlainNoticeSize(int lines, int lineHeight, int widest, QSize mainWindow);

class CDlgPrompt : public controls::COrvBaseDialog {
  Q_OBJECT
 public:
  // Creates the modeless window from the template under the parent (hidden).
  CDlgPrompt(QWidget* parent, const std::string& text, CDlgPrompt** ownerSlot, int templateId = kPromptTemplate,
             int mode = 0);
  ~CDlgPrompt() override;

  // Shows a new text (see the kinds above); an empty one hides the window. 0.
  int SetPromptText(const std::string& text, bool startShowTimer);
  // SW_SHOW refuses (false) while the text box and the prompt text are both empty.
  bool ShowPrompt(int command);

  const std::string& PromptText() const { return m_promptText; }
  bool PageShown() const { return m_pageShown; }
  CZQHtmlManView* Page() const { return m_page; }
  controls::CChatRichEd& TextBox() { return m_textBox; }
  int Mode() const { return m_mode; }
  bool HasStrip() const { return !m_strip.isNull(); }
  const QRect& CloseBox() const { return m_closeBox; }
  // The leave timer's test: closes the window when the point (screen) lies outside its rectangle
  // extended 22 pixels upwards; true when it closed.
  bool CloseIfPointerLeft(QPoint screenPoint);
  // The page's title as a caption ("OnTitleChange").
  void OnTitleChange(const std::string* title);
  // Command 10060: the text box's text into a file the user picks.
  void SaveText();

  static constexpr platform::TimerId kShowTimer = 1;
  static constexpr platform::TimerId kLeaveTimer = 2;
  static constexpr int kShowDelayMs = 1000;
  static constexpr int kLeaveCheckMs = 300;

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(controls::CDataExchange& exchange) override;
  void OnOK() override;
  void OnCancel() override;
  void PostNcDestroy() override;
  bool OnCommand(std::uint32_t id) override;
  void OnTimer(platform::TimerId id) override;
  void OnSize(int width, int height) override;
  void OnPaint(QPainter& painter, const QRect& dirty) override;
  void OnMouseDown(Qt::MouseButton button, QPoint point, Qt::KeyboardModifiers modifiers) override;
  std::uint32_t OnNcHitTest(QPoint screenPoint) override;
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) override;

 private:
  void ShowPage(NoticeKind kind, bool startShowTimer);
  void ShowPlainText();
  void Layout();

  controls::COrvShadeButton m_saveButton;
  controls::CChatRichEd m_textBox;
  std::string m_promptText;
  CDlgPrompt** m_ownerSlot = nullptr;
  QImage m_strip;
  QImage m_closePicture;
  QRect m_closeBox;
  int m_mode = 0;
  CZQHtmlManView* m_page = nullptr;
  bool m_pageShown = false;
};

// The notice windows of the program: the prompt texts of the prompt thread and the account
// notice, one window each, made on first use.
CDlgPrompt* PromptTextWindow();
CDlgPrompt* AccountNoticeWindow();
// Shows a text in the prompt window (made when missing) after the show delay.
void ShowPromptText(const std::string& text);
// Installs the notice windows as the prompt thread's shower and the page frame's account notice.
void InstallNoticeWindows();
// Takes them back and closes the windows (at shutdown).
void RemoveNoticeWindows();

}  // namespace html
