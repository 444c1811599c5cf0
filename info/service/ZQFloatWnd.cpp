#include "info/service/ZQFloatWnd.h"

#include <QtGui/QCursor>
#include <QtGui/QFontMetrics>
#include <QtGui/QImage>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStyledItemDelegate>

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "childframe/AnswerQueue.h"
#include "childframe/CZQChildFrame.h"
#include "childframe/FrameAnswerWindows.h"
#include "commands/SystemSettings.h"
#include "controls/Resources.h"
#include "foundation/InfoFiles.h"
#include "foundation/InfoSites.h"
#include "foundation/PackedDate.h"
#include "info/service/InfoPageViews.h"
#include "marketdata/ReceivedFiles.h"
#include "foundation/OutsideRecords.h"
#include "platform/ByteReader.h"
#include "platform/Gbk.h"
#include "platform/Messages.h"
#include "platform/Profile.h"
#include "frame/AppProfile.h"
#include "frame/CMainFrame.h"

namespace info {
namespace {

using namespace float_wnd;

const QColor kFloatRowColour(92, 137, 229);
constexpr platform::TimerId kFloatTimerId = 1;
constexpr int kFloatSlowTimerMs = 5000;
constexpr int kFloatFadeTimerMs = 200;
constexpr int kFloatEntryRole = Qt::UserRole + 1;
constexpr std::size_t kFloatHeadlineBytes = 64;

constexpr int kFloatHandCursor = 28541;

// The program's pointing hand over the buttons and the rows that open a longer version.
QCursor FloatHandCursor() {
  static const QImage image = controls::LoadBitmapResource(kFloatHandCursor);
  if (image.isNull()) return QCursor(Qt::PointingHandCursor);
  return QCursor(QPixmap::fromImage(image), 5, 0);
}

CZQFloatWnd*& CommentarySlot() {
  static CZQFloatWnd* window = nullptr;
  return window;
}

QFont FloatRowFont() {
  QFont font = QApplication::font();
  font.setPixelSize(12);
  font.setWeight(QFont::Normal);
  return font;
}

// Blue rows with white text broken into the row's width; the height follows the text.
class FloatRowDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    painter->fillRect(option.rect, kFloatRowColour);
    painter->setPen(Qt::white);
    painter->setFont(FloatRowFont());
    painter->drawText(option.rect.adjusted(2, 0, 0, 0), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop,
                      index.data(Qt::DisplayRole).toString());
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const int width = std::max(option.widget != nullptr ? option.widget->width() - 2 : option.rect.width() - 2, 20);
    const QRect needed = QFontMetrics(FloatRowFont()).boundingRect(QRect(0, 0, width - 2, 10000), Qt::TextWordWrap,
                                                                  index.data(Qt::DisplayRole).toString());
    return {width, needed.height() + 2};
  }
};

std::string FloatFieldText(std::span<const std::byte> field) {
  std::string bytes(reinterpret_cast<const char*>(field.data()), field.size());
  return platform::GbkToUtf8(bytes.substr(0, bytes.find('\0')));
}

std::vector<int> RefusedColumns(const std::string& list) {
  std::vector<int> columns;
  std::size_t start = 0;
  while (start <= list.size()) {
    std::size_t end = list.find(';', start);
    if (end == std::string::npos) end = list.size();
    std::string part = list.substr(start, end - start);
    part.erase(0, part.find_first_not_of(" \t"));
    part.erase(part.find_last_not_of(" \t") + 1);
    if (!part.empty()) columns.push_back(std::atoi(part.c_str()));
    start = end + 1;
  }
  return columns;
}

}  // namespace

std::optional<CommentaryPacket> ReadCommentaryPacket(std::span<const std::byte> packet) {
  platform::ByteReader reader(packet);
  std::uint16_t type = 0;
  CommentaryPacket out;
  if (!reader.ReadU16LE(type) || type != kCommentaryType || !reader.Seek(16) || !reader.ReadU16LE(out.column) ||
      !reader.ReadI16LE(out.count)) {
    return std::nullopt;
  }
  std::size_t at = kHeadBytes;
  for (int i = 0; i < out.count; ++i) {
    platform::ByteReader item(packet);
    FloatInfoEntry entry;
    std::span<const std::byte> headline;
    std::span<const std::byte> text;
    std::uint16_t length = 0;
    if (!item.Seek(at) || !item.ReadI32LE(entry.date) || !item.ReadI32LE(entry.time) ||
        !item.ReadBytes(kFloatHeadlineBytes, headline) || !item.ReadU16LE(entry.more) || !item.ReadU16LE(length) ||
        !item.ReadBytes(length, text)) {
      break;  // an item cut short ends the packet
    }
    entry.more &= 0xFF;
    FillCommentaryRow(entry, FloatFieldText(headline),
                      platform::GbkToUtf8(std::string_view(reinterpret_cast<const char*>(text.data()), text.size())));
    out.items.push_back(std::move(entry));
    at += kItemTextOffset + (length == 0 ? 1 : length);
  }
  return out;
}

void FillCommentaryRow(FloatInfoEntry& entry, std::string_view headline, std::string_view text) {
  entry.firstLine = foundation::FormatDateTimeText(entry.date, entry.time) + "\r\n";
  if (entry.more == 1) {
    entry.body = std::string(headline) + "...\r\n(点击查看更多)\r\n";
  } else {
    std::string shown(text.substr(0, text.find('\0')));
    entry.body = shown + "\r\n";
  }
}

CFloatInfoListBox::CFloatInfoListBox(QWidget* parent) : QListWidget(parent) {
  setObjectName(QStringLiteral("CFloatInfoListBox"));
  setItemDelegate(new FloatRowDelegate(this));
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setSelectionMode(QAbstractItemView::NoSelection);
  setFocusPolicy(Qt::NoFocus);
  setResizeMode(QListView::Adjust);
  setWordWrap(true);
  setFrameShape(QFrame::NoFrame);
  setMouseTracking(true);
  QPalette colours = palette();
  colours.setColor(QPalette::Base, kFloatRowColour);
  colours.setColor(QPalette::Window, kFloatRowColour);
  setPalette(colours);
}

CFloatInfoListBox::~CFloatInfoListBox() = default;

void CFloatInfoListBox::AddEntry(FloatInfoEntry entry) {
  auto owned = std::make_unique<FloatInfoEntry>(std::move(entry));
  std::string row = owned->firstLine + owned->body;
  // Row texts end with a line break that adds no visible line.
  while (!row.empty() && (row.back() == '\n' || row.back() == '\r')) row.pop_back();
  std::string shown;
  for (char c : row) {
    if (c != '\r') shown += c;
  }
  auto* item = new QListWidgetItem(QString::fromStdString(shown), this);
  item->setData(kFloatEntryRole, static_cast<int>(m_entries.size()));
  m_entries.push_back(std::move(owned));
}

const FloatInfoEntry* CFloatInfoListBox::EntryAt(int row) const {
  const QListWidgetItem* entry = item(row);
  if (entry == nullptr) return nullptr;
  const int index = entry->data(kFloatEntryRole).toInt();
  return index >= 0 && index < EntryCount() ? m_entries[static_cast<std::size_t>(index)].get() : nullptr;
}

void CFloatInfoListBox::mousePressEvent(QMouseEvent* event) {
  const QModelIndex index = indexAt(event->position().toPoint());
  const FloatInfoEntry* entry = index.isValid() ? EntryAt(index.row()) : nullptr;
  if (event->button() == Qt::LeftButton && entry != nullptr && entry->more == 1 && onOpen) {
    onOpen(*entry);
    return;
  }
  mouseMoveEvent(event);
}

void CFloatInfoListBox::mouseMoveEvent(QMouseEvent* event) {
  const QModelIndex index = indexAt(event->position().toPoint());
  const FloatInfoEntry* entry = index.isValid() ? EntryAt(index.row()) : nullptr;
  viewport()->setCursor(entry != nullptr && entry->more == 1 ? FloatHandCursor() : QCursor(Qt::ArrowCursor));
}

void CFloatInfoListBox::mouseReleaseEvent(QMouseEvent* event) { mouseMoveEvent(event); }
void CFloatInfoListBox::mouseDoubleClickEvent(QMouseEvent* event) { mouseMoveEvent(event); }

CZQFloatWnd::CZQFloatWnd(QWidget* parent, CZQFloatWnd** ownerSlot)
    : platform::Window(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_ownerSlot(ownerSlot) {
  setObjectName(QStringLiteral("CZQFloatWnd"));
  setAttribute(Qt::WA_ShowWithoutActivating);
  setWindowTitle(QString::fromUtf8(kDefaultCaption));
  m_list = new CFloatInfoListBox(this);
  m_list->onOpen = [this](const FloatInfoEntry& entry) { OpenItem(entry); };
  resize(kWidth, kHeight);
  PlaceOnMainWindow();
  StartFloatTimer();
}

void CZQFloatWnd::StartFloatTimer() {
  if (m_timer != -1) KillTimer(kFloatTimerId);
  m_timer = SetTimer(kFloatTimerId, m_fadeMode != 0 ? kFloatFadeTimerMs : kFloatSlowTimerMs) ? 1 : -1;
}

void CZQFloatWnd::SetFadeMode(int mode) {
  m_fadeMode = mode;
  m_fade = 0;
  m_fadeHeld = 0;
  setWindowOpacity(mode != 0 ? 0.0 : 1.0);
  StartFloatTimer();
}

void CZQFloatWnd::FadeTick(bool cursorInside) {
  if (m_fade < kFadeFull && m_fadeHeld == 0) {
    // Fading in: by 10, the last step from 250 by 5.
    m_fade = std::min(m_fade + (m_fade >= 250 ? 5 : 10), kFadeFull);
  } else if (m_fadeHeld < kFadeHoldTicks) {
    ++m_fadeHeld;
  } else if (cursorInside) {
    m_fade = kFadeFull;
  } else {
    m_fade = std::max(m_fade - 10, 0);
  }
  setWindowOpacity(m_fade / static_cast<double>(kFadeFull));
  if (m_fade == 0 && m_fadeHeld >= kFadeHoldTicks && m_timer != -1) {
    KillTimer(kFloatTimerId);
    m_timer = -1;
  }
}

CZQFloatWnd::~CZQFloatWnd() {
  if (m_ownerSlot != nullptr && *m_ownerSlot == this) *m_ownerSlot = nullptr;
}

void CZQFloatWnd::PlaceOnMainWindow() {
  const QWidget* main = CMainFrame::Instance();
  if (main == nullptr) return;
  const QRect outer = main->frameGeometry();
  move(outer.right() + 1 - kOffsetLeft, outer.bottom() + 1 - kOffsetUp);
}

bool CZQFloatWnd::IsColumnEnabled(std::uint16_t column, bool override) {
  const std::string profile = frame::AppProfilePath();
  if (!override && platform::ReadProfileInt(profile, "UserData", "RealtimeInfoOpen", 1) == 0) return false;
  const std::vector<int> refused = RefusedColumns(platform::ReadProfileString(profile, "UserData", "实时解盘", ""));
  return std::find(refused.begin(), refused.end(), static_cast<int>(column)) == refused.end();
}

int CZQFloatWnd::AddItems(std::span<const std::byte> packet) {
  platform::ByteReader reader(packet);
  std::uint16_t type = 0;
  if (!reader.ReadU16LE(type) || type != kCommentaryType) return 1;
  const std::optional<CommentaryPacket> read = ReadCommentaryPacket(packet);
  if (!read || read->count <= 0 || !IsColumnEnabled(read->column, false)) return 0;
  for (const FloatInfoEntry& entry : read->items) m_list->AddEntry(entry);
  m_list->scrollToBottom();
  m_column = marketdata::GetServerSettingPath(read->column, nullptr, nullptr);
  m_caption = m_column.empty() ? std::string(kDefaultCaption) : m_column;
  setWindowTitle(QString::fromStdString(m_caption));
  update();
  return 1;
}

bool CZQFloatWnd::OpenItem(const FloatInfoEntry& entry) {
  // The commentary store keeps the items of a column without a name in "none".
  const std::string name = m_column.empty() ? std::string("none") : m_column;
  if (!foundation::IsPlainPathName(name)) return false;
  const std::string folder = foundation::GetInfoFavoritesPath(kDefaultCaption);
  if (folder.empty()) return false;
  const auto records = foundation::LoadFixedRecords520(folder + name + ".fav");
  if (records.empty()) return false;
  std::vector<std::byte> all;
  std::optional<std::size_t> match;
  for (std::size_t i = 0; i < records.size(); ++i) {
    platform::ByteReader reader{std::span<const std::byte>(records[i])};
    std::int32_t date = 0;
    std::int32_t time = 0;
    reader.Seek(3);
    reader.ReadI32LE(date);
    reader.ReadI32LE(time);
    if (!match && reader.Ok() && date == entry.date && time == entry.time) match = i;
    all.insert(all.end(), records[i].begin(), records[i].end());
  }
  InfoBrowseContent content;
  content.title = m_caption;
  content.records = all;
  content.recordCount = static_cast<std::int32_t>(records.size());
  content.values[0] = match ? static_cast<std::int32_t>(*match) : -1;
  OpenInfoTreePage(content);
  return true;
}

QRect CZQFloatWnd::ButtonRect(int index) const {
  const int right = width() - kButtonGap - index * (kButtonWidth + kButtonGap);
  return {right - kButtonWidth, 0, kButtonWidth, kButtonHeight};
}

void CZQFloatWnd::OnPaint(QPainter& painter, const QRect& dirty) {
  painter.fillRect(dirty, kFloatRowColour);
  painter.setPen(QPen(palette().color(QPalette::ButtonText), 2));
  painter.drawRect(rect().adjusted(1, 1, -1, -1));
  painter.setPen(Qt::white);
  painter.setFont(FloatRowFont());
  painter.drawText(QRect(6, 0, width() - 3 * (kButtonWidth + kButtonGap) - 6, kTitleHeight),
                   Qt::AlignVCenter | Qt::AlignLeft, QString::fromStdString(m_caption));
  // The buttons' pictures stand left to right in one strip: commentary, settings, close.
  static const QImage strip = controls::LoadBitmapResource(kButtonBitmap);
  for (int i = 0; i < 3; ++i) {
    const QRect button = ButtonRect(i);
    if (!strip.isNull()) {
      painter.drawImage(button, strip, QRect((2 - i) * kButtonWidth, 0, kButtonWidth, kButtonHeight));
      continue;
    }
    const char* const labels[] = {"×", "设", "解"};
    painter.drawRect(button.adjusted(0, 2, 0, -2));
    painter.drawText(button, Qt::AlignCenter, QString::fromUtf8(labels[i]));
  }
}

void CZQFloatWnd::OnSize(int width, int height) {
  platform::Window::OnSize(width, height);
  m_list->setGeometry(6, kTitleHeight, std::max(width - 6, 0), std::max(height - kTitleHeight, 0));
  m_list->show();
  m_list->doItemsLayout();
}

void CZQFloatWnd::OnMouseDown(Qt::MouseButton button, QPoint point, Qt::KeyboardModifiers modifiers) {
  if (button != Qt::LeftButton) return;
  if (ButtonRect(0).contains(point)) {
    platform::PostMessage(Handle(), platform::kMsgClose, 0, 0);
    return;
  }
  childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
  if (ButtonRect(1).contains(point) && frame != nullptr) {
    commands::ShowSystemSettings(*frame, kSettingsPage);
    return;
  }
  if (ButtonRect(2).contains(point) && frame != nullptr) {
    platform::SendMessage(frame->Handle(), platform::kMsgCommand, kCommentaryCommand, 0);
    return;
  }
  // The strip drags the window.
  if (point.y() < kTitleHeight + 2) m_dragFrom = point;
  (void)modifiers;
}

void CZQFloatWnd::OnMouseMove(QPoint point, Qt::MouseButtons buttons, Qt::KeyboardModifiers) {
  bool overButton = false;
  for (int i = 0; i < 3; ++i) overButton = overButton || ButtonRect(i).contains(point);
  setCursor(overButton ? FloatHandCursor() : QCursor(Qt::ArrowCursor));
  if (m_dragFrom && (buttons & Qt::LeftButton)) move(pos() + point - *m_dragFrom);
}

void CZQFloatWnd::OnMouseUp(Qt::MouseButton, QPoint, Qt::KeyboardModifiers) { m_dragFrom.reset(); }

void CZQFloatWnd::OnTimer(platform::TimerId id) {
  if (id != kFloatTimerId) return;
  if (m_fadeMode != 0) {
    FadeTick(frameGeometry().contains(QCursor::pos()));
    return;
  }
  // The slow timer ends once the cursor has left the window.
  if (m_fadeMode == 0 && !frameGeometry().contains(QCursor::pos())) {
    KillTimer(kFloatTimerId);
    m_timer = -1;
  }
}

void CZQFloatWnd::OnDestroy() {
  if (m_timer != -1) KillTimer(kFloatTimerId);
  m_timer = -1;
  if (m_ownerSlot != nullptr && *m_ownerSlot == this) *m_ownerSlot = nullptr;
  platform::Window::OnDestroy();
}

void CZQFloatWnd::OnPostDestroy() { deleteLater(); }

CZQFloatWnd* GetCommentaryWindow() { return CommentarySlot(); }

bool ShowCommentary(const CommEvent* event) {
  if (event == nullptr || event->answer == nullptr) return false;
  const std::span<const std::byte> packet = childframe::AnswerBytes(*event);
  bool created = false;
  if (CommentarySlot() == nullptr) {
    CommentarySlot() = new CZQFloatWnd(CMainFrame::Instance(), &CommentarySlot());
    created = true;
  }
  CZQFloatWnd* window = CommentarySlot();
  QWidget* focused = QApplication::focusWidget();
  if (window->AddItems(packet) != 1) {
    if (created) window->DestroyWindow();
    return false;
  }
  if (window->isMinimized()) window->showNormal();
  window->show();
  window->raise();
  if (focused != nullptr && focused != window) focused->setFocus();
  return true;
}

void InstallCommentaryWindow() {
  childframe::FrameAnswerWindows windows = childframe::GetFrameAnswerWindows();
  windows.showCommentary = &ShowCommentary;
  childframe::InstallFrameAnswerWindows(std::move(windows));
}

}  // namespace info
