#include "html/CHtmlInfoDlg.h"

#include <QPainter>
#include <QUrl>

#include <algorithm>
#include <cctype>

#include "charts/pictures/BitmapReader.h"
#include "childframe/CZQChildFrame.h"
#include "controls/dialogs/DialogTemplate.h"
#include "foundation/CommParamsFile.h"
#include "foundation/ProgramPaths.h"
#include "frame/CMainFrame.h"
#include "html/CZQBrowseWnd.h"
#include "html/CZQHtmlView.h"
#include "platform/FileBytes.h"
#include "platform/Profile.h"

namespace html {
namespace {

constexpr std::size_t kPageFileLimit = std::size_t{4} << 20;
constexpr int kReferenceInset = 4;

std::string LowerAscii(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

void ReplaceEveryText(std::string& text, std::string_view from, std::string_view to) {
  if (from.empty()) return;
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

// A text as it may stand inside HTML: markup characters as entities.
std::string HtmlEscaped(std::string_view text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

std::vector<std::string> SplitAt(std::string_view text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t at = text.find(separator); at != std::string_view::npos; at = text.find(separator, start)) {
    parts.emplace_back(text.substr(start, at - start));
    start = at + 1;
  }
  parts.emplace_back(text.substr(start));
  return parts;
}

// The leading decimal digits (an optional sign first); 0 without any.
int TitleNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  long long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = std::min(value * 10 + (text[i] - '0'), 100000000LL);
  }
  return static_cast<int>(negative ? -value : value);
}

void RegisterInfoTemplate(int id, QSize size, const char* font, int points, bool child) {
  if (controls::FindDialogTemplate(id) != nullptr) return;
  controls::DialogTemplate dialog;
  dialog.id = id;
  dialog.size = size;
  dialog.fontName = font;
  dialog.pointSize = points;
  dialog.style = child ? controls::dialog_style::kChild : 0U;
  controls::RegisterDialogTemplate(std::move(dialog));
}

platform::CObject* CreateInfoDlgByName() {
  return new CHtmlInfoDlg(nullptr, nullptr, "", 1, 0, kInfoDlgTemplate, true);
}

}  // namespace

const platform::CRuntimeClass CHtmlInfoDlg::kRuntimeClass{"CHtmlInfoDlg", sizeof(CHtmlInfoDlg), 0,
                                                          &controls::COrvBaseDialog::kRuntimeClass, &CreateInfoDlgByName};

void RegisterHtmlInfoDlg() {
  RegisterInfoTemplate(kInfoDlgTemplate, {241, 158}, "宋体", 8, true);
  RegisterInfoTemplate(kToolBarTemplate, {424, 57}, "宋体", 9, true);
  RegisterInfoTemplate(kPopupTemplate, {247, 108}, "宋体", 8, false);
  if (platform::FindRuntimeClass(CHtmlInfoDlg::kRuntimeClass.className) == nullptr) {
    platform::RegisterRuntimeClass(&CHtmlInfoDlg::kRuntimeClass);
  }
}

std::string FaceDirectory(int face, int pageKind) {
  std::string folder = foundation::GetPathByKind(foundation::path_kind::kFace) + std::to_string(face) + "/";
  if (pageKind != 0) folder += std::to_string(pageKind) + "/";
  return folder;
}

bool IsWebAddress(std::string_view page) {
  const std::string lower = LowerAscii(page.substr(0, 7));
  return lower.starts_with("http://") || lower.starts_with("www.");
}

std::string ReplaceAccountPlaceholders(std::string text, const std::string& accountName) {
  ReplaceEveryText(text, "%username%", accountName);
  ReplaceEveryText(text, "%password%", "");
  return text;
}

std::string AccountName() { return foundation::GetSitePublicBlock().CommonText1(); }

std::string BuildPageAddress(const std::string& page, int face, int pageKind) {
  if (IsWebAddress(page)) return ReplaceAccountPlaceholders(page, AccountName());
  return FaceDirectory(face, pageKind) + page;
}

std::optional<TitleParams> ParseTitleText(std::string_view fileText, int pageKind, const PageGeometry& before) {
  const std::string lower = LowerAscii(fileText);
  const std::size_t open = lower.find("<title>");
  if (open == std::string::npos) return std::nullopt;
  const std::size_t start = open + 7;
  const std::size_t close = lower.find("</title>", start);
  if (close == std::string::npos) return std::nullopt;
  const std::vector<std::string> parts = SplitAt(std::string_view(lower).substr(start, close - start), ';');
  if (parts.size() < 2) return std::nullopt;
  TitleParams params;
  params.geometry = before;
  for (const std::string& part : parts) {
    const std::vector<std::string> pieces = SplitAt(part, '=');
    if (pieces.size() < 2) continue;
    const std::string& key = pieces[0];
    const std::string& value = pieces[1];
    if (key == "left") {
      params.geometry.Left = TitleNumber(value);
    } else if (key == "top") {
      params.geometry.Top = TitleNumber(value);
    } else if (key == "width") {
      params.geometry.width = TitleNumber(value);
    } else if (key == "height") {
      params.geometry.height = TitleNumber(value);
    } else if (key == "align") {
      params.geometry.align = TitleNumber(value);
    } else if (key == "username" && (pageKind == 1 || pageKind == 7)) {
      params.userNames.push_back(value);
    } else if (key == "disptext" && pageKind == 5) {
      params.dispTexts.push_back(value);
    }
  }
  return params;
}

PopupTextSettings ReadPopupTextSettings(const std::string& path) {
  PopupTextSettings settings;
  constexpr const char* kSection = "超文本弹出框";
  settings.width = platform::ReadProfileInt(path, kSection, "宽度", 305);
  settings.height = platform::ReadProfileInt(path, kSection, "高度", 121);
  settings.align = platform::ReadProfileInt(path, kSection, "位置", 4);
  if (platform::IsRegularFile(path)) {
    settings.startMarker = platform::ReadProfileString(path, kSection, "开始串", "valign=bottom>");
    settings.endMarker = platform::ReadProfileString(path, kSection, "终止串", "</td>");
  }
  return settings;
}

std::string DecodeHexText(std::string_view hex) {
  const auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 0;
  };
  std::string out;
  out.reserve(hex.size() / 2 + 1);
  std::size_t i = 0;
  for (; i + 1 < hex.size(); i += 2) out += static_cast<char>((digit(hex[i]) << 4) | digit(hex[i + 1]));
  if (i < hex.size()) out += static_cast<char>(digit(hex[i]));
  return out;
}

std::optional<QRect> PlaceRect(const PageGeometry& g, const QRect& r, bool* centre) {
  if (centre != nullptr) *centre = g.align == 0;
  // Right and bottom edges as the reference rectangle's edges (one past the last pixel).
  const int right = r.x() + r.width();
  const int bottom = r.y() + r.height();
  switch (g.align) {
    case 0:
    case 1:
    case 5: return QRect(r.left(), r.top(), g.width, g.height);
    case 2: return QRect(right - g.width, r.top(), g.width, g.height);
    case 3: return QRect(r.left(), bottom - g.height, g.width, g.height);
    case 4: return QRect(right - g.width, bottom - g.height, g.width, g.height);
    default: return std::nullopt;
  }
}

std::string FilterMenuFilePath() {
  return foundation::GetPathByKind(foundation::path_kind::kSetting) + "FilterMenu.cfg";
}

std::string GetTopTitleButtonCfgPath() {
  return foundation::GetPathByKind(foundation::path_kind::kSetting) + "TopTitleButton.cfg";
}

CHtmlInfoDlg::CHtmlInfoDlg(QWidget* parent, CHtmlInfoDlg** ownerSlot, const std::string& page, int face, int pageKind,
                           int templateId, bool show)
    : COrvBaseDialog(templateId, parent), m_ownerSlot(ownerSlot), m_face(face), m_pageKind(pageKind) {
  RegisterHtmlInfoDlg();
  if (ownerSlot != nullptr) SetOwnerSlot(OwnerSlot(ownerSlot));
  if (!page.empty()) m_pageAddress = BuildPageAddress(page, face, pageKind);
  setAttribute(Qt::WA_OpaquePaintEvent);
  Create(templateId, parent);
  if (templateId == kPopupTemplate) {
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setWindowFlag(Qt::FramelessWindowHint, true);
  }
  if (show) ShowDialog(controls::sw::kShow);
}

CHtmlInfoDlg::~CHtmlInfoDlg() {
  // A dialog that goes with its parent window leaves no pointer to itself behind.
  if (m_ownerSlot != nullptr && *m_ownerSlot == this) *m_ownerSlot = nullptr;
}

bool CHtmlInfoDlg::OnInitDialog() {
  COrvBaseDialog::OnInitDialog();
  CreateHtmlView();
  m_menuTracker.Bind(this, "主工具条菜单设置", 0);
  return true;
}

CZQHtmlView* CHtmlInfoDlg::CreateHtmlView() {
  if (m_view != nullptr) return m_view;
  auto* view = new CZQHtmlView(this);
  view->setObjectName(QString::number(kInfoViewId));
  view->SetOwner(this);
  view->SetDragMode(m_dragMode);
  view->setGeometry(0, 0, 0, 0);
  std::string start;
  if (IsWebAddress(m_pageAddress)) {
    start = ReplaceAccountPlaceholders(m_pageAddress, AccountName());
  } else if (!m_pageAddress.empty() && platform::IsRegularFile(m_pageAddress)) {
    start = QUrl::fromLocalFile(QString::fromStdString(m_pageAddress)).toString().toStdString();
  }
  view->SetStartUrl(start);
  m_view = view;
  view->OnInitialUpdate();
  // A page from a server reads no file of this computer.
  if (view->Host() != nullptr) view->Host()->SetLocalFileAccess(!IsWebAddress(m_pageAddress));
  view->show();
  // A page file that is not there would leave the loading text up for good: it counts as not
  // found, and a double click looks for it again.
  if (start.empty() && !m_pageAddress.empty()) OnPageNotFound();
  return m_view;
}

void CHtmlInfoDlg::SetDragMode(int mode) {
  m_dragMode = mode;
  if (m_view != nullptr) m_view->SetDragMode(mode);
}

void CHtmlInfoDlg::SetPage(const std::string& page) {
  m_pageAddress = page.empty() ? std::string() : BuildPageAddress(page, m_face, m_pageKind);
  if (m_view == nullptr || m_pageAddress.empty()) return;
  const std::string address = IsWebAddress(m_pageAddress)
                                  ? m_pageAddress
                                  : QUrl::fromLocalFile(QString::fromStdString(m_pageAddress)).toString().toStdString();
  if (m_view->Host() != nullptr) m_view->Host()->SetLocalFileAccess(!IsWebAddress(m_pageAddress));
  m_view->SetStartUrl(address);
  m_view->Navigate(address);
}

void CHtmlInfoDlg::Reload() {
  if (!m_loaded || m_view == nullptr || m_pageAddress.empty()) return;
  if (m_view->Host() != nullptr) m_view->Host()->Reload();
}

platform::LResult CHtmlInfoDlg::OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) {
  if (message == ClickUrlMessage()) return OnClickUrl(wParam, lParam);
  return COrvBaseDialog::OnMessage(message, wParam, lParam);
}

platform::LResult CHtmlInfoDlg::OnClickUrl(platform::WParam wParam, platform::LParam lParam) {
  const platform::MessageId notice = ClickUrlMessage();
  if (wParam == static_cast<platform::WParam>(notice)) {
    if (lParam == static_cast<platform::LParam>(notice)) {
      if (m_view != nullptr) OnPageLoaded();
    } else if (lParam == static_cast<platform::LParam>(notice) + 1) {
      OnPageNotFound();
    }
    // A pop-up shown before its page was there takes the place the page asks for.
    if (isWindow() && isVisible()) PlaceAndShow();
    if (m_loadedHook) m_loadedHook();
    return 1;
  }
  if (wParam != 0) return 0;
  const char* text = reinterpret_cast<const char*>(lParam);
  return OnLinkClicked(text != nullptr ? std::string(text) : std::string());
}

void CHtmlInfoDlg::OnPageLoaded() {
  m_loaded = true;
  m_view->setGeometry(rect());
  update();
  if (ParseTitleParams() == 1) return;
  const PopupTextSettings settings = ReadPopupTextSettings(FilterMenuFilePath());
  m_geometry.width = settings.width;
  m_geometry.height = settings.height;
  m_geometry.align = settings.align;
  // Without both markers there is no place for the text: the page stays as it is.
  if (settings.startMarker.empty() || settings.endMarker.empty()) return;
  const std::string text = m_displayIsHtml ? m_displayText : HtmlEscaped(m_displayText);
  if (m_view->ReplaceElementContent(text, settings.startMarker, settings.endMarker)) {
    m_replacements.emplace_back(settings.startMarker, text);
  }
}

void CHtmlInfoDlg::OnPageNotFound() {
  m_statusText = kRetryText;
  // A pop-up without its page still needs a size to show the text in.
  if (isWindow() && (m_geometry.width <= 0 || m_geometry.height <= 0)) {
    const PopupTextSettings settings = ReadPopupTextSettings(FilterMenuFilePath());
    m_geometry.width = settings.width;
    m_geometry.height = settings.height;
    m_geometry.align = settings.align;
  }
  update();
}

int CHtmlInfoDlg::ParseTitleParams() {
  if (m_pageAddress.empty() || IsWebAddress(m_pageAddress) || !platform::IsRegularFile(m_pageAddress)) return 0;
  std::string bytes;
  if (platform::ReadWholeFile(m_pageAddress, bytes, kPageFileLimit) != platform::FileReadResult::kOk || bytes.empty()) {
    return 0;
  }
  const std::optional<TitleParams> params = ParseTitleText(bytes, m_pageKind, m_geometry);
  if (!params) return 0;
  m_geometry = params->geometry;
  if (m_view != nullptr) {
    const std::string account = HtmlEscaped(AccountName());
    for (const std::string& name : params->userNames) {
      if (m_view->ReplaceBodyText(name, account)) m_replacements.emplace_back(name, account);
    }
    const std::string display = m_displayIsHtml ? m_displayText : HtmlEscaped(m_displayText);
    for (const std::string& name : params->dispTexts) {
      if (m_view->ReplaceBodyText(name, display)) m_replacements.emplace_back(name, display);
    }
  }
  return 1;
}

void CHtmlInfoDlg::StartShowTimer(int ms) { SetTimer(kShowTimer, ms); }
void CHtmlInfoDlg::StartCloseTimer(int ms) { SetTimer(kCloseTimer, ms); }

void CHtmlInfoDlg::OnTimer(platform::TimerId id) {
  if (id == kShowTimer) {
    KillTimer(kShowTimer);
    PlaceAndShow();
    return;
  }
  if (id == kCloseTimer) {
    KillTimer(kCloseTimer);
    CloseNow();
    return;
  }
  COrvBaseDialog::OnTimer(id);
}

void CHtmlInfoDlg::PlaceAndShow() {
  CMainFrame* main = CMainFrame::Instance();
  QWidget* area = main != nullptr ? main->centralWidget() : nullptr;
  QRect reference;
  if (childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame(); frame != nullptr && main != nullptr) {
    const QRect global(frame->mapToGlobal(QPoint(0, 0)), frame->size());
    reference = QRect(main->mapFromGlobal(global.topLeft()), global.size());
  } else if (main != nullptr) {
    // Without a page frame: the main window's client area.
    reference = area != nullptr ? QRect(area->mapTo(main, QPoint(0, 0)), area->size()) : main->rect();
  } else if (parentWidget() != nullptr) {
    reference = parentWidget()->rect();
  }
  reference.adjust(kReferenceInset, kReferenceInset, -kReferenceInset, -kReferenceInset);
  bool centre = false;
  if (const std::optional<QRect> place = PlaceRect(m_geometry, reference, &centre)) {
    QRect target = *place;
    // A window of its own is placed in screen coordinates; a child in its parent's.
    if (isWindow() && main != nullptr) target.moveTopLeft(main->mapToGlobal(target.topLeft()));
    setGeometry(target);
    if (centre && parentWidget() != nullptr) {
      const QRect parentRect = isWindow() ? QRect(parentWidget()->mapToGlobal(QPoint(0, 0)), parentWidget()->size())
                                          : parentWidget()->rect();
      move(parentRect.center() - QPoint(width() / 2, height() / 2));
    }
    if (m_geometry.align == 5) {
      QPoint at(m_geometry.Left, m_geometry.Top);
      if (isWindow() && main != nullptr) at = main->mapToGlobal(at);
      move(at);
    }
  }
  if (!isVisible()) ShowDialog(controls::sw::kShow);
}

void CHtmlInfoDlg::CloseNow() { BeforeCancel(); }

void CHtmlInfoDlg::BeforeCancel() {
  if (m_view != nullptr) {
    CZQHtmlView* view = m_view;
    m_view = nullptr;
    view->deleteLater();
    view->hide();
  }
  DestroyWindow();
}

void CHtmlInfoDlg::BeforePostNcDestroy() {
  // The owner's slot is emptied by the base, which then deletes the dialog.
}

void CHtmlInfoDlg::OnSize(int width, int height) {
  COrvBaseDialog::OnSize(width, height);
  if (m_loaded && m_view != nullptr) m_view->setGeometry(0, 0, width, height);
}

void CHtmlInfoDlg::OnPaint(QPainter& painter, const QRect&) {
  if (m_loaded) return;
  const std::string background = FaceDirectory(1, 0) + "images/" + kFaceBackground;
  const QImage image = charts::ReadBitmapFile(background);
  if (!image.isNull()) {
    painter.drawImage(rect(), image);
  } else {
    painter.fillRect(rect(), palette().window());
  }
  QFont font = painter.font();
  font.setPointSize(9);
  painter.setFont(font);
  painter.setPen(QColor(255, 0, 0));
  painter.setBackgroundMode(Qt::TransparentMode);
  const std::string& text = m_statusText.empty() ? std::string(kLoadingText) : m_statusText;
  painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, QString::fromStdString(text));
}

void CHtmlInfoDlg::OnMouseDoubleClick(Qt::MouseButton button, QPoint point, Qt::KeyboardModifiers modifiers) {
  if (button == Qt::LeftButton && !m_statusText.empty() && m_view != nullptr && m_view->Host() != nullptr) {
    if (!IsWebAddress(m_pageAddress) && platform::IsRegularFile(m_pageAddress) && m_view->Host()->Url().empty()) {
      const std::string address = QUrl::fromLocalFile(QString::fromStdString(m_pageAddress)).toString().toStdString();
      m_view->SetStartUrl(address);
      m_view->Navigate(address);
    } else {
      m_view->Host()->Reload();
    }
    return;
  }
  COrvBaseDialog::OnMouseDoubleClick(button, point, modifiers);
}

bool CHtmlInfoDlg::PreTranslateMessage(const controls::KeyMessage& message) {
  // Enter and Esc never close the dialog.
  if (message.key == Qt::Key_Return || message.key == Qt::Key_Enter || message.key == Qt::Key_Escape) return true;
  return COrvBaseDialog::PreTranslateMessage(message);
}

}  // namespace html
