// The notice window: the kinds of notice text, sizing, the embedded page, the strip, the timers
// and the windows of the prompt thread and the account notice.

#include "html/DlgPrompt.h"

#include <QtCore/QFileInfo>
#include <QtCore/QStringList>
#include <QtGui/QCursor>
#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <QtWidgets/QPushButton>

#include <algorithm>
#include <string>
#include <vector>

#include "childframe/FrameAnswerWindows.h"
#include "controls/dialogs/DialogTemplate.h"
#include "controls/dialogs/HelpMark.h"
#include "foundation/ProgramPaths.h"
#include "frame/CMainFrame.h"
#include "frame/OpenPromptThread.h"
#include "html/CMoreHtmlView.h"
#include "html/CZQHtmlManView.h"
#include "html/CZQIEView.h"
#include "html/HtmlHost.h"
#include "marketdata/StartupFiles.h"
#include "platform/AtomicFile.h"
#include "platform/FilePicker.h"
#include "platform/Messages.h"
#include "settings/CSysConfig.h"

namespace html {
namespace {

constexpr int kPromptCloseButtonId = 1;
// The window's rectangle counts this much above it for the hover pop-up's pointer.
constexpr int kHoverGrace = 22;
constexpr int kMinNoticeWidth = 200;
constexpr int kMinNoticeHeight = 100;

CDlgPrompt* g_promptText = nullptr;
CDlgPrompt* g_accountNotice = nullptr;

std::string NoticeLower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

std::string_view NoticeLeftTrimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\r' || text.front() == '\n')) {
    text.remove_prefix(1);
  }
  return text;
}

std::string NoticeTrimmed(std::string_view text) {
  text = NoticeLeftTrimmed(text);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n')) {
    text.remove_suffix(1);
  }
  return std::string(text);
}

int NoticeNumber(const std::string& text) {
  try {
    return std::stoi(NoticeTrimmed(text));
  } catch (...) {
    return 0;
  }
}

std::string NoticeSettingPath(const char* name) {
  return foundation::GetPathByKind(foundation::path_kind::kSetting) + name;
}

QFont NoticeTextFont(const QWidget& fallback) {
  settings::CSysConfig* config = settings::GetSysConfig();
  return config != nullptr ? config->UnnamedFont().GetFont() : fallback.font();
}

void RegisterNoticeTemplate() {
  if (controls::FindDialogTemplate(kPromptTemplate) != nullptr) return;
  controls::DialogTemplate dialog;
  dialog.id = kPromptTemplate;
  dialog.caption = "提示：";
  dialog.size = {200, 100};
  dialog.style = controls::dialog_style::kSysMenu;
  using controls::ItemKind;
  namespace st = controls::item_style;
  dialog.items = {
      {kPromptTextBox, ItemKind::RichEdit, "", QRect(4, 4, 192, 74), st::kReadOnly},
      {kPromptCloseButtonId, ItemKind::DefPushButton, "关闭", QRect(75, 82, 50, 14), 0},
      {kPromptSaveButton, ItemKind::PushButton, "另存为...", QRect(130, 82, 50, 14), st::kHidden},
  };
  controls::RegisterDialogTemplate(std::move(dialog));
}

}  // namespace

NoticeKind ClassifyNoticeText(std::string_view text, int mode) {
  if (mode == 1) return NoticeKind::kAddress;
  const std::string lower = NoticeLower(NoticeLeftTrimmed(text));
  if (lower.starts_with("http:") || lower.starts_with("www")) return NoticeKind::kAddress;
  if (lower.find("html") != std::string::npos && lower.find('<') != std::string::npos &&
      lower.find('>') != std::string::npos) {
    return NoticeKind::kHtml;
  }
  return NoticeKind::kPlain;
}

NoticeAddress SplitNoticeAddress(std::string_view text) {
  NoticeAddress result;
  const std::string whole(NoticeLeftTrimmed(text));
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t at = whole.find(';'); at != std::string::npos; at = whole.find(';', start)) {
    parts.push_back(whole.substr(start, at - start));
    start = at + 1;
  }
  parts.push_back(whole.substr(start));
  if (parts.size() < 3) {
    result.address = whole;
    return result;
  }
  result.address = parts[0];
  result.width = NoticeNumber(parts[1]);
  result.height = NoticeNumber(parts[2]);
  if (parts.size() > 3) result.title = parts[3];
  return result;
}

QSize PlainNoticeSize(int lines, int lineHeight, int widest, QSize mainWindow) {
  int width = std::max(widest + 20, kMinNoticeWidth);
  if (mainWindow.width() > 0) width = std::min(width, mainWindow.width() - 40);
  int height = std::max((lines + 1) * (lineHeight + 7) + 40, kMinNoticeHeight);
  if (mainWindow.height() > 0) height = std::min(height, mainWindow.height() - 40);
  return {width, height};
}

CDlgPrompt::CDlgPrompt(QWidget* parent, const std::string& text, CDlgPrompt** ownerSlot, int templateId, int mode)
    : COrvBaseDialog(templateId, parent), m_promptText(text), m_ownerSlot(ownerSlot), m_mode(mode) {
  RegisterNoticeTemplate();
  Create(templateId, parent);
}

CDlgPrompt::~CDlgPrompt() {
  if (m_ownerSlot != nullptr && *m_ownerSlot == this) *m_ownerSlot = nullptr;
}

void CDlgPrompt::DoDataExchange(controls::CDataExchange& exchange) {
  COrvBaseDialog::DoDataExchange(exchange);
  controls::DDX_ControlEx(exchange, kPromptSaveButton, m_saveButton);
  controls::DDX_ControlEx(exchange, kPromptTextBox, m_textBox);
  m_textBox.SetAutoUrlDetect(true);
  m_textBox.SetLinkReports(true);
  m_textBox.setWordWrapMode(QTextOption::WordWrap);
}

bool CDlgPrompt::OnInitDialog() {
  COrvBaseDialog::OnInitDialog();
  if (m_mode == 1) {
    setWindowFlag(Qt::FramelessWindowHint, true);
    SetTimer(kLeaveTimer, kLeaveCheckMs);
  } else {
    QImage strip;
    if (marketdata::LoadBitmapFile(strip, NoticeSettingPath(kPromptStripPicture), nullptr) != 0 && !strip.isNull()) {
      m_strip = strip;
      // A sizing border and no caption: the strip stands for it.
      setWindowFlag(Qt::FramelessWindowHint, true);
      m_closeBox = QRect(QPoint(0, 0), QPoint(20, 20));
      QImage close;
      if (marketdata::LoadBitmapFile(close, NoticeSettingPath(kPromptClosePicture), nullptr) != 0) m_closePicture = close;
    }
  }
  SetPromptText(m_promptText, false);
  return false;
}

int CDlgPrompt::SetPromptText(const std::string& text, bool startShowTimer) {
  const std::string trimmed = NoticeTrimmed(text);
  if (trimmed.empty()) {
    ShowPrompt(controls::sw::kHide);
    return 0;
  }
  m_promptText = trimmed;
  const NoticeKind kind = ClassifyNoticeText(m_promptText, m_mode);
  if (kind == NoticeKind::kPlain) {
    ShowPlainText();
  } else {
    ShowPage(kind, startShowTimer);
  }
  if (startShowTimer) {
    KillTimer(kShowTimer);
    SetTimer(kShowTimer, kShowDelayMs);
  }
  return 0;
}

void CDlgPrompt::ShowPage(NoticeKind kind, bool startShowTimer) {
  NoticeAddress address;
  std::string html;
  if (kind == NoticeKind::kAddress) {
    address = SplitNoticeAddress(m_promptText);
    m_promptText = address.address;
  } else {
    // The text is kept in "Notice.cfg"; shown from there it would read files of this computer
    // and run the terminal's link commands, so the page gets the text under an address of its own.
    const std::string path = NoticeSettingPath(kNoticeFile);
    if (!platform::WriteFileAtomically(path, std::string_view(m_promptText))) return;
    html = m_promptText;
    m_promptText = path;
  }
  m_pageShown = true;
  if (m_page == nullptr) {
    m_page = new CZQHtmlManView(this);
    m_page->setObjectName(QString::number(kPromptPageId));
    m_page->setGeometry(0, 0, 0, 0);
    m_page->show();
    m_page->OnInitialUpdate();
    m_page->SetShowAddressBar(0);
  } else {
    m_page->setEnabled(true);
    m_page->show();
  }
  if (kind == NoticeKind::kAddress) {
    m_page->OpenUrl(m_promptText);
  } else {
    if (m_page->GetActiveIEView() == nullptr) m_page->OnNewBrowserTab(1, 0);
    CZQIEView* view = m_page->GetActiveIEView();
    if (view != nullptr && view->Host() != nullptr) {
      view->Host()->SetLocalFileAccess(false);
      view->Host()->SetHtml(html, kNoticeBaseUrl);
    }
  }
  std::string caption = address.title;
  if (caption.empty()) caption = m_page->GetCurrentTitle();
  if (caption.empty()) caption = "提示";
  setWindowTitle(QString::fromStdString(caption));
  m_textBox.setEnabled(false);
  m_textBox.hide();
  if (QWidget* close = GetDlgItem(kPromptCloseButtonId)) {
    close->setEnabled(false);
    close->hide();
  }
  m_saveButton.setEnabled(false);
  m_saveButton.hide();
  if (startShowTimer) ShowPrompt(controls::sw::kHide);
  Layout();
  if (address.width > 0 && address.height > 0) {
    move(0, 0);
    resize(address.width, address.height);
  }
}

void CDlgPrompt::ShowPlainText() {
  m_pageShown = false;
  if (m_page != nullptr) {
    m_page->setEnabled(false);
    m_page->hide();
  }
  m_textBox.setEnabled(true);
  m_textBox.show();
  const QString text = QString::fromStdString(m_promptText);
  const QStringList lines = text.split(QStringLiteral("\r\n"));
  const QFontMetrics metrics(NoticeTextFont(m_textBox));
  const int lineHeight = metrics.height();
  int widest = 0;
  for (const QString& line : lines) widest = std::max(widest, metrics.horizontalAdvance(line));
  CMainFrame* main = CMainFrame::Instance();
  const QSize limit = main != nullptr ? main->size() : QSize();
  const QSize size = PlainNoticeSize(static_cast<int>(lines.size()), lineHeight, widest, limit);
  resize(size);
  // Centred on the screen of the main window (or its own).
  const QRect area = main != nullptr ? main->frameGeometry() : QRect(QPoint(0, 0), size);
  move(area.center() - QPoint(size.width() / 2, size.height() / 2));
  setWindowTitle(QStringLiteral("信息提示"));
  m_textBox.ClearAll();
  m_textBox.SetShowTime(false);
  m_textBox.setReadOnly(true);
  m_textBox.setFont(NoticeTextFont(m_textBox));
  QPalette palette = m_textBox.palette();
  palette.setColor(QPalette::Base, Qt::white);
  m_textBox.setPalette(palette);
  m_textBox.AppendText(m_promptText, 0x000000);
  m_textBox.moveCursor(QTextCursor::Start);
  if (QWidget* close = GetDlgItem(kPromptCloseButtonId)) close->setFocus();
  Layout();
}

bool CDlgPrompt::ShowPrompt(int command) {
  if (command == controls::sw::kShow && m_textBox.toPlainText().isEmpty() && m_promptText.empty()) return false;
  ShowDialog(command);
  return true;
}

void CDlgPrompt::OnTimer(platform::TimerId id) {
  if (id == kShowTimer) {
    KillTimer(kShowTimer);
    if (!isVisible()) ShowPrompt(controls::sw::kShow);
    raise();
    activateWindow();
    return;
  }
  if (id == kLeaveTimer) {
    CloseIfPointerLeft(QCursor::pos());
    return;
  }
  COrvBaseDialog::OnTimer(id);
}

bool CDlgPrompt::CloseIfPointerLeft(QPoint screenPoint) {
  const QRect area = frameGeometry().adjusted(0, -kHoverGrace, 0, 0);
  if (area.contains(screenPoint)) return false;
  KillTimer(kLeaveTimer);
  OnCancel();
  return true;
}

void CDlgPrompt::OnSize(int width, int height) {
  COrvBaseDialog::OnSize(width, height);
  Layout();
}

void CDlgPrompt::Layout() {
  QRect client = rect();
  m_closeBox = QRect(client.right() - kPromptStripHeight + 1, client.top(), kPromptStripHeight, kPromptStripHeight);
  if (!m_strip.isNull()) client.setTop(client.top() + kPromptStripHeight);
  if (m_pageShown && m_page != nullptr) {
    m_page->setGeometry(QRect(QPoint(client.left() - 4, client.top()), QPoint(client.right() + 24, client.bottom() + 24)));
  } else if (!m_pageShown) {
    if (QWidget* close = GetDlgItem(kPromptCloseButtonId)) {
      close->setFocus();
      close->hide();
    }
    m_saveButton.hide();
    m_textBox.setGeometry(client);
  }
  update();
}

void CDlgPrompt::OnPaint(QPainter& painter, const QRect& dirty) {
  COrvBaseDialog::OnPaint(painter, dirty);
  if (m_strip.isNull()) return;
  const QRect strip(0, 0, width(), kPromptStripHeight);
  painter.drawImage(strip, m_strip);
  painter.setFont(NoticeTextFont(*this));
  painter.setPen(Qt::black);
  painter.drawText(strip.adjusted(3, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, windowTitle());
  if (!m_closePicture.isNull()) {
    painter.drawImage(QPoint(strip.right() - m_closePicture.width() - 3, (kPromptStripHeight - m_closePicture.height()) / 2),
                      m_closePicture);
  }
}

void CDlgPrompt::OnMouseDown(Qt::MouseButton button, QPoint point, Qt::KeyboardModifiers modifiers) {
  if (button == Qt::LeftButton && m_closeBox.contains(point)) {
    platform::PostMessage(Handle(), platform::kMsgClose, 0, 0);
    return;
  }
  COrvBaseDialog::OnMouseDown(button, point, modifiers);
}

std::uint32_t CDlgPrompt::OnNcHitTest(QPoint screenPoint) {
  // Any point of the client area moves the window.
  return m_closeBox.contains(mapFromGlobal(screenPoint)) ? controls::hit::kClient : controls::hit::kCaption;
}

void CDlgPrompt::OnTitleChange(const std::string* title) {
  if (title == nullptr) return;
  const QString text = QString::fromStdString(*title);
  const std::string notice = NoticeSettingPath(kNoticeFile);
  const std::string blank = "res://" + QFileInfo(QString::fromStdString(ModuleName())).completeBaseName().toStdString() + ".exe/131";
  for (const std::string& ignored : {notice, std::string(kNoticeFile), blank, std::string(kNoticeBaseUrl),
                                     std::string("notice.invalid/")}) {
    if (text.compare(QString::fromStdString(ignored), Qt::CaseInsensitive) == 0) return;
  }
  setWindowTitle(text);
  update();
}

platform::LResult CDlgPrompt::OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) {
  if (message == TitleChangeMessage()) {
    OnTitleChange(reinterpret_cast<const std::string*>(lParam));
    return 0;
  }
  return COrvBaseDialog::OnMessage(message, wParam, lParam);
}

bool CDlgPrompt::OnCommand(std::uint32_t id) {
  if (id == kPromptSaveButton) {
    SaveText();
    return true;
  }
  return COrvBaseDialog::OnCommand(id);
}

void CDlgPrompt::SaveText() {
  platform::FilePickRequest request;
  request.open = false;
  request.title = "保存数据";
  request.defaultExtension = "txt";
  request.filter = "文本文件 (*.txt);;所有文件 (*.*)";
  request.overwritePrompt = true;
  const platform::FilePickReply reply = platform::PickFiles(this, request);
  if (!reply.accepted || reply.paths.empty()) return;
  platform::WriteFileAtomically(reply.paths.front(), std::string_view(m_textBox.toPlainText().toStdString()));
}

void CDlgPrompt::OnOK() { OnCancel(); }

void CDlgPrompt::OnCancel() {
  if (m_mode == 1) KillTimer(kLeaveTimer);
  if (m_ownerSlot != nullptr) {
    DestroyWindow();
    return;
  }
  COrvBaseDialog::OnCancel();
}

void CDlgPrompt::PostNcDestroy() {
  if (m_ownerSlot != nullptr && *m_ownerSlot == this) *m_ownerSlot = nullptr;
  deleteLater();
}

// --- The program's notice windows ---

CDlgPrompt* PromptTextWindow() { return g_promptText; }
CDlgPrompt* AccountNoticeWindow() { return g_accountNotice; }

void ShowPromptText(const std::string& text) {
  if (g_promptText == nullptr) g_promptText = new CDlgPrompt(CMainFrame::Instance(), "", &g_promptText);
  g_promptText->SetPromptText(text, true);
}

void InstallNoticeWindows() {
  frame::InstallPromptShower([](int, const std::string& text, int mode) {
    ShowPromptText(text);
    // The server's welcome page has a while longer to load.
    if (mode == 1 && g_promptText != nullptr) g_promptText->SetTimer(CDlgPrompt::kShowTimer, 5000);
  });
  childframe::FrameAnswerWindows windows = childframe::GetFrameAnswerWindows();
  windows.showAccountNotice = [](const std::string& text) {
    if (g_accountNotice == nullptr) {
      g_accountNotice = new CDlgPrompt(CMainFrame::Instance(), "", &g_accountNotice);
      g_accountNotice->SetPromptText(text, true);
      return;
    }
    // A window that is there already shows again with the text it holds.
    g_accountNotice->ShowPrompt(controls::sw::kShow);
  };
  childframe::InstallFrameAnswerWindows(std::move(windows));
}

void RemoveNoticeWindows() {
  frame::InstallPromptShower({});
  childframe::FrameAnswerWindows windows = childframe::GetFrameAnswerWindows();
  windows.showAccountNotice = {};
  childframe::InstallFrameAnswerWindows(std::move(windows));
  delete g_promptText;
  delete g_accountNotice;
}

}  // namespace html
