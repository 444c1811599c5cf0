// The corner prompt: its record, its ring file, its painting and clicks, the alarm pop-up lines
// and the wiring into the page frame and the main window.

#include "html/DlgAutoInfoPrompt.h"

#include <QtCore/QString>
#include <QtGui/QCursor>
#include <QtGui/QPainter>
#include <QtWidgets/QWidget>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>

#include "childframe/CZQChildFrame.h"
#include "childframe/FrameAnswerWindows.h"
#include "childframe/FrameHooks.h"
#include "childframe/HostCommandState.h"
#include "childframe/RequestSender.h"
#include "controls/Resources.h"
#include "controls/dialogs/DialogTemplate.h"
#include "controls/dialogs/HelpMark.h"
#include "foundation/FontByName.h"
#include "foundation/NibbleText.h"
#include "foundation/ProgramPaths.h"
#include "frame/AlarmNoticeHook.h"
#include "frame/CMainFrame.h"
#include "frame/RegisteredMessages.h"
#include "html/CZQIEView.h"
#include "marketdata/StockLookup.h"
#include "foundation/OutsideRecords.h"
#include "platform/AtomicFile.h"
#include "platform/FileBytes.h"
#include "platform/Gbk.h"
#include "platform/MessageBox.h"
#include "platform/ProfileDocument.h"
#include "platform/Profile.h"
#include "platform/ProgramFolder.h"
#include "settings/CurrentStock.h"

namespace html {
namespace {

// Record fields.
constexpr std::size_t kPromptCodeAt = 8;
constexpr std::size_t kPromptIndexAt = 16;
constexpr std::size_t kPromptPathAt = 20;
constexpr std::size_t kPromptPathBytes = 67;
constexpr std::size_t kPromptDateAt = 87;
constexpr std::size_t kPromptTimeAt = 91;
constexpr std::size_t kPromptTitleAt = 95;
constexpr std::size_t kPromptTitleBytes = 64;

// Alarm notice fields.
constexpr std::size_t kNoticeKindAt = 18;
constexpr std::size_t kNoticeTotalAt = 20;
constexpr std::size_t kNoticeItemsAt = 24;
constexpr std::size_t kAlarmItemBytes = 144;
constexpr std::size_t kAlarmConditionAt = 8;
constexpr std::size_t kAlarmConditionBytes = 96;
constexpr std::size_t kAlarmPriceAt = 104;
constexpr std::size_t kAlarmPriceBytes = 36;
constexpr std::size_t kAlarmExtraAt = 140;

// The most of "PrompList.dat" that is read: a ring of the largest size with room to spare.
constexpr std::size_t kMaxPromptListBytes = std::size_t{2} << 20;

// The page frame's open requests.
constexpr platform::WParam kShowStockRequest = 4096;
constexpr platform::WParam kOpenAddressRequest = 4107;
constexpr platform::WParam kLookedUpShortcutRequest = 4119;
constexpr std::int32_t kOpenInBrowser = 2;

// The top strip by which the prompt is dragged.
constexpr int kPromptDragStrip = 20;
constexpr int kHitText = 1;
constexpr int kHitClose = 8;
constexpr int kHitPin = 7;

std::int32_t PromptReadI32(std::span<const std::byte> bytes, std::size_t at) {
  if (at + 4 > bytes.size()) return 0;
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | std::to_integer<std::uint32_t>(bytes[at + i]);
  return static_cast<std::int32_t>(value);
}

std::int16_t PromptReadI16(std::span<const std::byte> bytes, std::size_t at) {
  if (at + 2 > bytes.size()) return 0;
  return static_cast<std::int16_t>(std::to_integer<std::uint16_t>(bytes[at]) |
                                   (std::to_integer<std::uint16_t>(bytes[at + 1]) << 8));
}

// A zero-terminated GBK field of at most `width` bytes as UTF-8.
std::string PromptFieldText(std::span<const std::byte> bytes, std::size_t at, std::size_t width) {
  if (at >= bytes.size()) return {};
  const std::span<const std::byte> field = bytes.subspan(at, std::min(width, bytes.size() - at));
  std::size_t length = 0;
  while (length < field.size() && field[length] != std::byte{0}) ++length;
  return platform::GbkToUtf8(std::string_view(reinterpret_cast<const char*>(field.data()), length));
}

std::string PromptTrimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return std::string(text);
}

std::string PromptHtmlEscaped(std::string_view text) {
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

bool PromptSameTitle(const std::string& a, const std::string& b) {
  return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) == 0;
}

InfoPromptServices& PromptServices() {
  static InfoPromptServices services;
  return services;
}

void RegisterPromptTemplate() {
  if (controls::FindDialogTemplate(kAutoInfoPromptTemplate) != nullptr) return;
  controls::DialogTemplate dialog;
  dialog.id = kAutoInfoPromptTemplate;
  dialog.size = {200, 77};
  dialog.fontName = "宋体";
  dialog.pointSize = 9;
  dialog.style = 0;
  using controls::ItemKind;
  namespace st = controls::item_style;
  dialog.items = {
      {kPromptPinButton, ItemKind::PushButton, "*", QRect(172, 3, 12, 12), st::kHidden},
      {kPromptCloseButton, ItemKind::PushButton, "#", QRect(186, 3, 12, 12), st::kHidden},
      {kPromptTextArea, ItemKind::Static, "", QRect(12, 27, 175, 42), st::kHidden},
      {kPromptUnusedLine, ItemKind::Static, "", QRect(14, 23, 177, 11), st::kHidden},
  };
  controls::RegisterDialogTemplate(std::move(dialog));
}

}  // namespace

// --- The record ---

foundation::StockCode PromptRecord::Code() const {
  foundation::StockCode code;
  std::memcpy(&code, bytes.data() + kPromptCodeAt, std::min(sizeof code, std::size_t{8}));
  return code;
}
std::int32_t PromptRecord::ItemIndex() const { return PromptReadI32(bytes, kPromptIndexAt); }
std::string PromptRecord::FilePath() const { return PromptFieldText(bytes, kPromptPathAt, kPromptPathBytes); }
std::int32_t PromptRecord::Date() const { return PromptReadI32(bytes, kPromptDateAt); }
std::int32_t PromptRecord::Time() const { return PromptReadI32(bytes, kPromptTimeAt); }
std::string PromptRecord::Title() const { return PromptFieldText(bytes, kPromptTitleAt, kPromptTitleBytes); }

void PromptRecord::Assign(std::span<const std::byte> answer) {
  bytes.fill(std::byte{0});
  std::copy_n(answer.begin(), std::min(answer.size(), bytes.size()), bytes.begin());
}

// --- Header and body ---

PromptHeading SplitPromptTitle(std::string_view text) {
  PromptHeading heading;
  const std::string trimmed = PromptTrimmed(text);
  const std::size_t open = trimmed.find('[');
  const std::size_t close = trimmed.find(']');
  if (open != std::string::npos && close != std::string::npos && open < close) {
    heading.header = trimmed.substr(open + 1, close - open - 1);
  }
  heading.body = close != std::string::npos ? trimmed.substr(close + 1) : trimmed;
  return heading;
}

// --- The ring file ---

std::string PromptListFolder(const std::string& serverName) {
  // The name becomes one folder: nothing that could leave the Temp folder.
  if (serverName.empty() || serverName == "." || serverName == ".." ||
      serverName.find_first_of("/\\") != std::string::npos || serverName.find('\0') != std::string::npos) {
    return {};
  }
  return platform::ProgramFolder() + "Temp/" + serverName + "/2/";
}

bool StorePromptRecord(const std::string& folder, const PromptRecord& record) {
  if (folder.empty()) return false;
  const std::string path = folder + kPromptListFile;
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  int count = kPromptListSlots;
  int next = 0;
  std::vector<std::string> slots;
  std::string bytes;
  if (platform::IsRegularFile(path) &&
      platform::ReadWholeFile(path, bytes, kMaxPromptListBytes) == platform::FileReadResult::kOk) {
    const platform::ProfileDocument document(bytes);
    const auto number = [&](const char* key, int fallback) {
      const std::optional<std::string> value = document.Find(kPromptListSection, key);
      return value ? platform::ParseProfileInt(*value) : fallback;
    };
    count = number("LISTCOUNT", kPromptListSlots);
    if (count < 1 || count > kMaxPromptListSlots) count = kPromptListSlots;
    next = number("LIST", 0);
    if (next < 0 || next >= count) next = 0;
    slots.resize(static_cast<std::size_t>(count));
    for (int slot = 0; slot < count; ++slot) {
      const std::optional<std::string> value = document.Find(kPromptListSection, std::to_string(slot));
      // Only a whole record's text is kept.
      if (value && value->size() == 2 * kPromptRecordBytes) slots[static_cast<std::size_t>(slot)] = *value;
    }
  } else {
    slots.resize(static_cast<std::size_t>(count));
  }
  slots[static_cast<std::size_t>(next)] = foundation::EncodeNibbleText(record.bytes);
  const int after = next + 1 >= count ? 0 : next + 1;
  std::string text = std::string("[") + kPromptListSection + "]\r\nLISTCOUNT=" + std::to_string(count) +
                     "\r\nLIST=" + std::to_string(after) + "\r\n";
  for (int slot = 0; slot < count; ++slot) {
    const std::string& value = slots[static_cast<std::size_t>(slot)];
    if (!value.empty()) text += std::to_string(slot) + "=" + value + "\r\n";
  }
  return platform::WriteFileAtomically(path, std::string_view(text));
}

// --- Alarm lines ---

int BuildAlarmPromptLines(std::span<const std::byte> notice, std::vector<PopupMessageRecord>& list) {
  if (notice.size() < kNoticeItemsAt || PromptReadI16(notice, kNoticeKindAt) != 1) {
    return static_cast<int>(list.size());
  }
  const std::int64_t total = PromptReadI32(notice, kNoticeTotalAt);
  const std::span<const std::byte> items = notice.subspan(kNoticeItemsAt);
  std::int64_t at = 0;
  while (at < total) {
    if (at + 8 > static_cast<std::int64_t>(items.size())) break;
    const auto offset = static_cast<std::size_t>(at);
    const std::int32_t type = PromptReadI32(items, offset);
    const std::int32_t length = PromptReadI32(items, offset + 4);
    // A length that runs before the item or past the notice ends the walk.
    if (length < 0 || at + 8 + length > static_cast<std::int64_t>(items.size())) break;
    const std::span<const std::byte> data = items.subspan(offset + 8, static_cast<std::size_t>(length));
    if (type == 1 && data.size() >= kAlarmItemBytes) {
      foundation::StockCode code;
      std::memcpy(&code, data.data(), std::min(sizeof code, std::size_t{8}));
      if (const foundation::CStockRecord* stock = marketdata::FindStock(&code, false)) {
        PopupMessageRecord line;
        line.stock = *stock;
        line.extra = PromptReadI32(data, kAlarmExtraAt);
        line.text = "[" + PromptHtmlEscaped(PromptTrimmed(stock->GetName())) + "]<br>条件：" +
                    PromptHtmlEscaped(PromptFieldText(data, kAlarmConditionAt, kAlarmConditionBytes)) +
                    " <br>现价/盈亏：" + PromptHtmlEscaped(PromptFieldText(data, kAlarmPriceAt, kAlarmPriceBytes)) +
                    " ";
        list.push_back(std::move(line));
      }
    }
    at += std::int64_t{8} + length;
  }
  return static_cast<int>(list.size());
}

int ShowAlarmNotice(std::span<const std::byte> notice) {
  std::vector<PopupMessageRecord> lines;
  if (BuildAlarmPromptLines(notice, lines) == 0) return 0;
  CHtmlInfoDlg* popup = ShowAlarmPopup(0, lines.front(), static_cast<int>(PageKind::kAlarm));
  if (popup != nullptr) {
    // The lines are HTML already, their texts escaped.
    std::string html;
    for (const PopupMessageRecord& line : lines) {
      if (!html.empty()) html += "<br>";
      html += line.text;
    }
    popup->SetDisplayHtml(html);
    if (popup->isVisible()) popup->Reload();
  }
  return static_cast<int>(lines.size());
}

// --- The information windows ---

InfoPromptServices InstallInfoPromptServices(InfoPromptServices services) {
  InfoPromptServices before = std::move(PromptServices());
  PromptServices() = std::move(services);
  return before;
}

void ShowInfoTitleDownload(const std::string& section, const std::string& key) {
  const InfoPromptServices& services = PromptServices();
  if (services.showTitleDownload && services.showTitleDownload(section, key)) return;
  platform::MessageBox(CMainFrame::Instance(), "「下载资讯标题」暂不可用");
}

// --- The prompt window ---

PromptRegistry& ServerPromptRegistry() {
  static PromptRegistry registry;
  return registry;
}
PromptRegistry& ExpressPromptRegistry() {
  static PromptRegistry registry;
  return registry;
}
PromptRegistry& SignalPromptRegistry() {
  static PromptRegistry registry;
  return registry;
}
PromptRegistry& InfoClientPromptRegistry() {
  static PromptRegistry registry;
  return registry;
}

CDlgAutoInfoPrompt::CDlgAutoInfoPrompt(QWidget* parent, CDlgAutoInfoPrompt** ownerSlot, PromptRegistry* registry)
    : COrvBaseDialog(kAutoInfoPromptTemplate, parent), m_ownerSlot(ownerSlot), m_registry(registry) {
  RegisterPromptTemplate();
  if (m_registry != nullptr) m_registry->insert(this);
  setWindowFlag(Qt::WindowStaysOnTopHint, true);
  setWindowFlag(Qt::FramelessWindowHint, true);
  setMouseTracking(true);
  Create(kAutoInfoPromptTemplate, parent);
  setWindowFlag(Qt::WindowStaysOnTopHint, true);
  setWindowFlag(Qt::FramelessWindowHint, true);
  // The desktop window is made now, without a frame, so that the corner is taken on the window
  // as it will show.
  static_cast<void>(winId());
  setWindowTitle(QString::fromUtf8(kExpressHeader));
  PlaceAtCorner();
}

CDlgAutoInfoPrompt::~CDlgAutoInfoPrompt() {
  if (m_registry != nullptr) m_registry->erase(this);
  if (m_ownerSlot != nullptr && *m_ownerSlot == this) *m_ownerSlot = nullptr;
}

CDlgAutoInfoPrompt* CDlgAutoInfoPrompt::GetOrCreate(PromptRegistry& registry) {
  for (CDlgAutoInfoPrompt* prompt : registry) {
    if (prompt != nullptr && !prompt->m_destroyed) return prompt;
  }
  return new CDlgAutoInfoPrompt(nullptr, nullptr, &registry);
}

namespace {

// A rectangle of a window laid out at one size, on the window shown at another: scaled with it.
QRect ScalePromptRect(const QRect& rect, QSize from, QSize to) {
  if (rect.isNull() || from.isEmpty() || to.isEmpty() || from == to) return rect;
  const auto scaled = [](int value, int a, int b) { return static_cast<int>(static_cast<long long>(value) * b / a); };
  const QPoint topLeft(scaled(rect.left(), from.width(), to.width()), scaled(rect.top(), from.height(), to.height()));
  const QPoint end(scaled(rect.left() + rect.width(), from.width(), to.width()),
                   scaled(rect.top() + rect.height(), from.height(), to.height()));
  return QRect(topLeft, QSize(std::max(end.x() - topLeft.x(), 1), std::max(end.y() - topLeft.y(), 1)));
}

}  // namespace

bool CDlgAutoInfoPrompt::OnInitDialog() {
  COrvBaseDialog::OnInitDialog();
  m_received = false;
  m_background = controls::LoadBitmapResource(kPromptBackgroundBitmap);
  m_closePicture = controls::LoadBitmapResource(kPromptCloseBitmap);
  m_spareA = controls::LoadBitmapResource(kPromptSpareBitmapA);
  m_spareB = controls::LoadBitmapResource(kPromptSpareBitmapB);
  // The template's rectangles are laid out in the font's dialog units; the window takes the
  // background picture's size, so they are scaled with it and stay on the picture whatever the
  // font measures (the close box drawn and pressed beyond the window's edge could not be reached).
  const QSize laidOut = size();
  const QSize shown = m_background.isNull() ? laidOut : m_background.size();
  const auto rectOf = [this, laidOut, shown](int id) {
    QWidget* control = GetDlgItem(id);
    return control != nullptr ? ScalePromptRect(control->geometry(), laidOut, shown) : QRect();
  };
  m_closeRect = rectOf(kPromptCloseButton);
  m_pinRect = rectOf(kPromptPinButton);
  m_textRect = rectOf(kPromptTextArea);
  if (size() != shown) setFixedSize(shown);
  if (auto font = foundation::CreateFontByName("宋体", 16, 1)) m_titleFont = *font;
  if (auto font = foundation::CreateFontByName("宋体", 14, 1)) m_textFont = *font;
  return true;
}

QPoint PromptCornerPosition(const QRect& reference, QSize size) {
  // The right and bottom edges as the desktop counts them: one past the last pixel.
  const int right = reference.left() + reference.width();
  const int bottom = reference.top() + reference.height();
  return {right - size.width() - 4, bottom - size.height() - 26};
}

void CDlgAutoInfoPrompt::PlaceAtCorner() {
  QWidget* reference = m_anchor != nullptr ? m_anchor : static_cast<QWidget*>(CMainFrame::Instance());
  if (reference == nullptr) return;
  const QPoint corner = PromptCornerPosition(reference->frameGeometry(), size());
  move(corner);
  if (!isVisible()) ShowDialog(controls::sw::kShow);
  // Shown for the first time, the window's frame is settled only now.
  if (pos() != corner || geometry().topLeft() != corner) move(corner);
  raise();
}

platform::LResult CDlgAutoInfoPrompt::OnCommData(platform::WParam, platform::LParam lParam) {
  const auto* event = reinterpret_cast<const CommEvent*>(lParam);
  if (event == nullptr || event->state != comm_event::kAnswerComplete || event->answer == nullptr) return 0;
  const std::int32_t length = std::min(event->receivedLength, event->totalLength);
  if (length < 2) return 0;
  const std::span<const std::byte> answer(event->answer, static_cast<std::size_t>(length));
  if (PromptReadI16(answer, 0) != static_cast<std::int16_t>(kPromptAnswerType)) return 0;
  m_received = true;
  m_record.Assign(answer);
  const std::string title = m_record.Title();
  if (!m_express && !PromptSameTitle(title, m_lastTitle)) {
    StorePrompt();
    m_lastTitle = title;
  }
  if (PromptServices().selectIndex) PromptServices().selectIndex(m_record.ItemIndex());
  update();
  return 0;
}

void CDlgAutoInfoPrompt::StorePrompt() {
  StorePromptRecord(PromptListFolder(childframe::GetCurrentServerName(nullptr)), m_record);
}

int CDlgAutoInfoPrompt::ShowExpress(const std::string& headline, const std::string& link, QWidget* anchor) {
  m_anchor = anchor;
  m_lastTitle = headline;
  m_link = link;
  m_express = true;
  PlaceAtCorner();
  update();
  return 1;
}

void CDlgAutoInfoPrompt::SetText(const std::string& text) {
  m_overrideText = text;
  update();
}

void CDlgAutoInfoPrompt::SetSignal(const foundation::CStockRecord& stock, std::int32_t extra) {
  m_alarm = true;
  m_stock = stock;
  m_extra = extra;
}

PromptHeading CDlgAutoInfoPrompt::Heading() const {
  if (m_express) return {kExpressHeader, m_lastTitle};
  return SplitPromptTitle(m_overrideText.empty() ? m_record.Title() : m_overrideText);
}

void CDlgAutoInfoPrompt::OnPaint(QPainter& painter, const QRect&) {
  if (!m_background.isNull()) painter.drawImage(QPoint(0, 0), m_background);
  if (!m_closePicture.isNull() && !m_closeRect.isNull()) painter.drawImage(m_closeRect.topLeft(), m_closePicture);
  if (!m_express) m_lastTitle = m_overrideText.empty() ? m_record.Title() : m_overrideText;
  const PromptHeading heading = Heading();
  painter.setFont(m_textFont);
  painter.setPen(Qt::black);
  painter.setBackgroundMode(Qt::TransparentMode);
  if (!heading.header.empty()) {
    const QRect headerRect(QPoint(10, 8), QPoint(m_pinRect.left() - 5 - 1, 28 - 1));
    painter.drawText(headerRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                     QString::fromStdString(heading.header));
  }
  painter.drawText(m_textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, QString::fromStdString(heading.body));
}

int CDlgAutoInfoPrompt::HitTest(QPoint point) const {
  if (m_textRect.contains(point)) return kHitText;
  if (m_closeRect.contains(point)) return kHitClose;
  if (m_pinRect.contains(point)) return kHitPin;
  return 0;
}

void CDlgAutoInfoPrompt::ClickAt(QPoint point) {
  switch (HitTest(point)) {
    case kHitClose: DestroyWindow(); return;
    case kHitPin: update(); return;
    case kHitText:
      if (m_alarm) {
        OpenSignal();
        return;
      }
      if (m_express) {
        OpenExpress();
      } else {
        OpenServerPrompt();
      }
      DestroyWindow();
      return;
    default: return;
  }
}

void CDlgAutoInfoPrompt::OpenSignal() {
  childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
  if (frame == nullptr) return;
  // The instrument's chart first (the request of 4096 carries a code record), then the signal's
  // shortcut.
  settings::CodeRecord record;
  record.code = m_stock.Code();
  platform::SendMessage(frame->Handle(), frame::CompileDragDataMessage(), kShowStockRequest,
                        reinterpret_cast<platform::LParam>(&record));
  settings::ViewRequestBlock block;
  block.text.resize(sizeof m_extra);
  std::memcpy(block.text.data(), &m_extra, sizeof m_extra);
  platform::SendMessage(frame->Handle(), frame::CompileDragDataMessage(), kLookedUpShortcutRequest,
                        reinterpret_cast<platform::LParam>(&block));
}

void CDlgAutoInfoPrompt::OpenExpress() {
  childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
  if (frame == nullptr) return;
  settings::ViewRequestBlock block;
  block.kind = kOpenInBrowser;
  block.SetText(m_link);
  platform::SendMessage(frame->Handle(), frame::CompileDragDataMessage(), kOpenAddressRequest,
                        reinterpret_cast<platform::LParam>(&block));
}

void CDlgAutoInfoPrompt::OpenServerPrompt() {
  const InfoPromptServices& services = PromptServices();
  if (services.openInfoTreeBrowser) services.openInfoTreeBrowser(m_received);
  // The item's file name without folder and extension names its tree entry.
  std::string name = m_record.FilePath();
  const std::size_t slash = name.find_last_of("/\\");
  if (slash != std::string::npos) name.erase(0, slash + 1);
  const std::size_t dot = name.rfind('.');
  if (dot != std::string::npos) name.erase(dot);
  if (name.empty()) return;
  const std::string tree = foundation::GetPathByKind(foundation::path_kind::kSetting) + "InfoTree.ini";
  platform::WriteProfileString(tree, kSystemInfoSection, name, name + "\\" + name + ";" + name + "\\%s");
  ShowInfoTitleDownload(kSystemInfoSection, name);
}

void CDlgAutoInfoPrompt::OnMouseDown(Qt::MouseButton button, QPoint point, Qt::KeyboardModifiers modifiers) {
  if (button == Qt::LeftButton && HitTest(point) != 0) {
    ClickAt(point);
    return;
  }
  COrvBaseDialog::OnMouseDown(button, point, modifiers);
}

void CDlgAutoInfoPrompt::OnMouseMove(QPoint point, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
  if (!m_textRect.isEmpty() && m_textRect.contains(point)) {
    setCursor(Qt::PointingHandCursor);
  } else {
    unsetCursor();
  }
  COrvBaseDialog::OnMouseMove(point, buttons, modifiers);
}

std::uint32_t CDlgAutoInfoPrompt::OnNcHitTest(QPoint screenPoint) {
  const QPoint point = mapFromGlobal(screenPoint);
  if (point.y() >= 0 && point.y() < kPromptDragStrip && HitTest(point) == 0) return controls::hit::kCaption;
  return controls::hit::kClient;
}

platform::LResult CDlgAutoInfoPrompt::OnMessage(platform::MessageId message, platform::WParam wParam,
                                               platform::LParam lParam) {
  if (message == frame::CommDataMessage()) return OnCommData(wParam, lParam);
  return COrvBaseDialog::OnMessage(message, wParam, lParam);
}

void CDlgAutoInfoPrompt::OnCancel() { DestroyWindow(); }

void CDlgAutoInfoPrompt::PostNcDestroy() {
  m_destroyed = true;
  if (m_registry != nullptr) m_registry->erase(this);
  m_registry = nullptr;
  if (m_ownerSlot != nullptr && *m_ownerSlot == this) *m_ownerSlot = nullptr;
  deleteLater();
}

// --- Wiring ---

void InstallAutoInfoPrompt() {
  childframe::FrameAnswerWindows windows = childframe::GetFrameAnswerWindows();
  windows.showInfoPrompt = [](childframe::CZQChildFrame*, const CommEvent* event) {
    if (event == nullptr || event->state != comm_event::kAnswerComplete || event->answer == nullptr ||
        std::min(event->receivedLength, event->totalLength) < 2) {
      return;
    }
    CDlgAutoInfoPrompt::GetOrCreate(ServerPromptRegistry())->OnCommData(0, reinterpret_cast<platform::LParam>(event));
  };
  childframe::InstallFrameAnswerWindows(std::move(windows));
  childframe::InstallInfoPromptWindowHook([](const std::string& description, const std::string& address, int) {
    CDlgAutoInfoPrompt::GetOrCreate(ExpressPromptRegistry())->ShowExpress(description, address, nullptr);
  });
  childframe::InstallSignalPromptHook(
      [](const std::string& text, const foundation::CStockRecord& stock, std::int32_t extra) {
        CDlgAutoInfoPrompt* prompt = CDlgAutoInfoPrompt::GetOrCreate(SignalPromptRegistry());
        prompt->SetSignal(stock, extra);
        prompt->SetText(text);
      });
  frame::InstallAlarmNoticeHook([](std::span<const std::byte> notice) { ShowAlarmNotice(notice); });
}

void RemoveAutoInfoPrompt() {
  childframe::FrameAnswerWindows windows = childframe::GetFrameAnswerWindows();
  windows.showInfoPrompt = {};
  childframe::InstallFrameAnswerWindows(std::move(windows));
  childframe::InstallInfoPromptWindowHook({});
  childframe::InstallSignalPromptHook({});
  frame::InstallAlarmNoticeHook({});
  for (PromptRegistry* registry :
       {&ServerPromptRegistry(), &ExpressPromptRegistry(), &SignalPromptRegistry(), &InfoClientPromptRegistry()}) {
    const std::vector<CDlgAutoInfoPrompt*> open(registry->begin(), registry->end());
    for (CDlgAutoInfoPrompt* prompt : open) delete prompt;
    registry->clear();
  }
}

}  // namespace html
