#include "info/newsbar/CDynNewsBar.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QMoveEvent>
#include <QtGui/QPainter>
#include <QtGui/QScreen>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLayout>
#include <QtWidgets/QMenu>

#include <algorithm>
#include <array>
#include <ctime>
#include <utility>

#include "childframe/AnswerQueue.h"
#include "childframe/HostCommandState.h"
#include "controls/OrvButton.h"
#include "controls/Resources.h"
#include "foundation/InfoFiles.h"
#include "foundation/ProgramPaths.h"
#include "frame/AppProfile.h"
#include "frame/RegisteredMessages.h"
#include "grids/controls/CColumnPropertyTable.h"
#include "grids/controls/CZQGridCtrl.h"
#include "info/newsbar/ScollSetSheet.h"
#include "marketdata/StockLookup.h"
#include "marketdata/TradingSessions.h"
#include "foundation/OutsideRecords.h"
#include "platform/Gbk.h"
#include "platform/MessageBox.h"
#include "platform/PopupMenu.h"
#include "settings/CurrentStock.h"

namespace newsbar {
namespace {

constexpr platform::TimerId kScrollTimer = 1;
constexpr int kStripExtent = 5000;
constexpr int kStripEndMargin = 20;
constexpr int kButtonWidth = 17;
constexpr int kIndexStripHeight = 20;
constexpr int kImageWidth = 16;
constexpr int kImageListBitmap = 28601;
constexpr std::uint32_t kImageMask = 0x808000;
constexpr int kBarIcon = 10111;
constexpr int kButtonBitmap = 10105;
constexpr int kFloatingMinWidth = 300;
constexpr int kFloatingWidth = 400;
constexpr qint64 kDragOpenLimitMs = 100;
constexpr std::int32_t kAnswerComplete = 4;
// "Compile Drag Data" to the host: show an instrument, open an address.
constexpr platform::WParam kShowInstrument = 0x1000;
constexpr platform::WParam kOpenAddress = 4107;
constexpr std::size_t kMaxTitleBytes = 64;
// Column ids the column menu never offers.
constexpr FieldId kNameColumn = 10047;
constexpr FieldId kHiddenColumns[] = {10047, 10068, 10074, 10058, 10073};
constexpr FieldId kFirstColumnCommand = 10000;
constexpr FieldId kLastColumnCommand = 10100;

NoticeOpener& NoticeOpenerSlot() {
  static NoticeOpener opener;
  return opener;
}
NewsBarColorChooser& ColorChooserSlot() {
  static NewsBarColorChooser chooser;
  return chooser;
}
NewsBarFontChooser& FontChooserSlot() {
  static NewsBarFontChooser chooser;
  return chooser;
}

QColor NewsBarColour(ColorRef colour) {
  return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                static_cast<int>((colour >> 16) & 0xFF));
}

std::string ProfilePathOfBars() {
  const NewsBarShared& shared = GetNewsBarShared();
  return shared.profilePath.empty() ? frame::AppProfilePath() : shared.profilePath;
}

bool IsValidImage(int image) {
  const NewsBarShared& shared = GetNewsBarShared();
  return image >= 0 && static_cast<std::size_t>(image) < shared.images.size();
}

QWidget* HostWidget() {
  platform::Window* host = platform::Window::FromHandle(GetNewsBarShared().host);
  return host != nullptr ? host->window() : nullptr;
}

void ActivateHostWindow() {
  QWidget* host = HostWidget();
  if (host == nullptr) return;
  if (host->isMinimized() || !host->isVisible()) host->showNormal();
  host->raise();
  host->activateWindow();
}

// The title of a notice for the menu: at most its 64 bytes.
std::string MenuTitle(const NoticeRecord& record) {
  const std::string gbk = platform::Utf8ToGbk(NoticeTitle(record));
  return platform::GbkToUtf8(gbk.substr(0, platform::GbkPrefixLength(gbk, kMaxTitleBytes)));
}

}  // namespace

NoticeOpener InstallNoticeOpener(NoticeOpener opener) { return std::exchange(NoticeOpenerSlot(), std::move(opener)); }
NewsBarColorChooser InstallNewsBarColorChooser(NewsBarColorChooser chooser) {
  return std::exchange(ColorChooserSlot(), std::move(chooser));
}
NewsBarFontChooser InstallNewsBarFontChooser(NewsBarFontChooser chooser) {
  return std::exchange(FontChooserSlot(), std::move(chooser));
}
std::optional<ColorRef> ChooseNewsBarColor(QWidget* parent, ColorRef initial) {
  const NewsBarColorChooser chooser = ColorChooserSlot();
  return chooser ? chooser(parent, initial) : std::nullopt;
}
std::optional<settings::LogFont> ChooseNewsBarFont(QWidget* parent, const settings::LogFont& initial) {
  const NewsBarFontChooser chooser = FontChooserSlot();
  return chooser ? chooser(parent, initial) : std::nullopt;
}

NewsBarShared& GetNewsBarShared() {
  static NewsBarShared shared;
  return shared;
}

void ResetNewsBarShared() { GetNewsBarShared() = NewsBarShared(); }

void MakeNewsBarFont() {
  NewsBarShared& shared = GetNewsBarShared();
  const std::unique_ptr<settings::CItemFont> font = settings::CItemFont::Create(shared.profile.font);
  shared.hasFont = font != nullptr;
  if (font != nullptr) shared.font = font->Font();
}

// ---- Items ----

bool NewsBarItem::IsStock(const foundation::StockCode& code) const {
  return stock != nullptr && notice == nullptr && stock->Code() == code;
}

std::string& NewsBarItem::GetColumnText(FieldId id) {
  auto [it, inserted] = columns.try_emplace(id, " -");
  return it->second;
}

QRect NewsBarItem::Draw(QPainter& painter, std::uint16_t modeBits, bool measure) {
  const NewsBarShared& shared = GetNewsBarShared();
  painter.save();
  if (shared.hasFont) painter.setFont(shared.font);
  const QFontMetrics metrics(painter.font());
  const bool vertical = (modeBits & display_flag::kMultiLine) != 0;
  const QString qtext = QString::fromStdString(text);
  if (measure) {
    QRect measured;
    if (IsStockItem()) {
      const int n = static_cast<int>(shared.columns.size());
      measured = QRect(rect.left(), rect.top(), (n + 1) * 10 * metrics.horizontalAdvance(QLatin1Char('A')),
                       metrics.height());
    } else {
      // Word-wrapped inside the rectangle: beyond the 5,000 pixels the width is none, and the
      // text stands one word a line, as wide as its widest word.
      const int width = std::max(rect.width(), 0);
      const QRect bound = metrics.boundingRect(QRect(rect.left(), rect.top(), std::max(width, 1), 100000),
                                               static_cast<int>(Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap), qtext);
      measured = QRect(rect.left(), rect.top(), bound.width(), bound.height());
    }
    measured.setWidth(measured.width() + 1 + (IsValidImage(image) ? kImageWidth : 0));
    // One item a line: a stock's columns share the line's width, so none of them runs past its edge.
    if (vertical && IsStockItem() && rect.width() > 0) measured.setWidth(std::min(measured.width(), rect.width()));
    rect = measured;
    painter.restore();
    return rect;
  }
  QRect textArea = rect;
  if (IsValidImage(image)) {
    const QPixmap& picture = shared.images[static_cast<std::size_t>(image)];
    painter.drawPixmap(rect.left(), rect.top() + (rect.height() - picture.height()) / 2, picture);
    textArea.setLeft(rect.left() + 1 + kImageWidth);
  }
  if (!IsStockItem()) {
    painter.setPen(NewsBarColour(shared.profile.textColor));
    const int flags = vertical ? static_cast<int>(Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap)
                               : static_cast<int>(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine);
    painter.drawText(textArea, flags | static_cast<int>(format), qtext);
    painter.restore();
    return rect;
  }
  const std::vector<FieldId>& ids = shared.columns;
  const int n = static_cast<int>(ids.size());
  const auto drawCell = [&](const std::string& cellText, FieldId id, const QRect& cell, std::uint32_t align) {
    const grids::GridRect box(cell.left(), cell.top(), cell.right() + 1, cell.bottom() + 1);
    if (grids::DrawFieldText(painter, cellText, id, box, align) == 0) {
      painter.setPen(NewsBarColour(shared.profile.textColor));
      const Qt::Alignment side = align == grids::dt::kRight ? Qt::AlignRight : Qt::AlignLeft;
      painter.drawText(cell, static_cast<int>(side | Qt::AlignVCenter | Qt::TextSingleLine), QString::fromStdString(cellText));
    }
  };
  if (n == 0) {
    drawCell(text, kNameColumn, textArea, grids::dt::kLeft);
    painter.restore();
    return rect;
  }
  const int plain = textArea.width() / n;
  const int nameWidth = metrics.horizontalAdvance(qtext);
  int first = plain;
  int others = plain;
  if (nameWidth > plain && n >= 2) {
    first = nameWidth;
    // The other columns share what the name leaves of the line.
    others = std::max(0, textArea.width() - first) / (n - 1);
  }
  QRect cell(textArea.left(), textArea.top(), first, textArea.height());
  drawCell(text, ids[0], cell, grids::dt::kLeft);
  int left = cell.left() + first;
  for (int i = 1; i < n; ++i) {
    const QRect next(left, textArea.top(), others, textArea.height());
    const auto found = columns.find(ids[static_cast<std::size_t>(i)]);
    if (found != columns.end()) drawCell(found->second, ids[static_cast<std::size_t>(i)], next, grids::dt::kRight);
    left += others;
  }
  painter.restore();
  return rect;
}

// ---- The bar ----

CDynNewsBar::CDynNewsBar(QWidget* parent) : platform::Window(parent) {
  NewsBarShared& shared = GetNewsBarShared();
  const std::vector<QPixmap> icon = controls::LoadImageList(kBarIcon, kImageWidth, 0xFFFFFFFF);
  if (!icon.empty()) m_icon = icon.front();
  LoadProfile();
  shared.profile.scrollStep = 3;
  if (!shared.hasFont) MakeNewsBarFont();
  if (!shared.imagesMade) {
    shared.imagesMade = true;
    shared.images = controls::LoadImageList(kImageListBitmap, kImageWidth, kImageMask);
    if (shared.profile.columnText[0] == '\0') {
      const std::string text = DefaultColumnText();
      shared.profile.columnText.fill('\0');
      std::copy_n(text.begin(), std::min(text.size(), kColumnTextBytes), shared.profile.columnText.begin());
    }
    shared.columns = ParseColumnText(shared.profile.columnText);
  }
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
  m_button = new controls::COrvButton(this);
  m_button->setGeometry(1, 0, 16, 16);
  m_button->LoadBitmaps(kButtonBitmap, 0);
  m_button->SetTooltipText(QStringLiteral("操作"));
  m_button->setFocusPolicy(Qt::NoFocus);
  connect(m_button.data(), &QPushButton::clicked, this, [this] { ShowMenu(); });
  if (shared.profile.timerPeriod != 0) SetTimer(kScrollTimer, shared.profile.timerPeriod);
}

CDynNewsBar::~CDynNewsBar() {
  NewsBarShared& shared = GetNewsBarShared();
  std::erase(shared.bars, this);
}

bool CDynNewsBar::LoadProfile() { return ReadProfileRecord(ProfilePathOfBars(), GetNewsBarShared().profile); }

bool CDynNewsBar::SaveProfile() {
  NewsBarShared& shared = GetNewsBarShared();
  return WriteProfileRecord(ProfilePathOfBars(), shared.profile, shared.columns);
}

int CDynNewsBar::GetLineHeight() {
  const NewsBarShared& shared = GetNewsBarShared();
  const QFontMetrics metrics(shared.hasFont ? shared.font : QApplication::font());
  return metrics.height() + 8;
}

QSize CDynNewsBar::sizeHint() const { return QSize(400, GetLineHeight()); }

void CDynNewsBar::SetScrollTimer(bool on) {
  KillTimer(kScrollTimer);
  const std::int32_t period = GetNewsBarShared().profile.timerPeriod;
  // The fastest speed still leaves the user-interface thread room: at least 10 ms a tick.
  if (on && period > 0) SetTimer(kScrollTimer, std::max(period, 10));
}

bool CDynNewsBar::IsScrollTimerRunning() const { return HasTimer(kScrollTimer); }

void CDynNewsBar::PlaceScrollArea() {
  const NewsBarProfile& profile = GetNewsBarShared().profile;
  const QRect client = rect();
  QRect button;
  if (profile.Has(display_flag::kFloating) && profile.IsMultiLine()) {
    m_scrollArea = QRect(QPoint(client.left(), client.top() + kIndexStripHeight), client.bottomRight());
    button = QRect(client.right() + 1 - kButtonWidth, client.top(), kButtonWidth, kIndexStripHeight);
  } else {
    m_scrollArea = QRect(client.topLeft(), QPoint(client.right() - kButtonWidth, client.bottom()));
    button = QRect(client.right() + 1 - kButtonWidth, client.top(), kButtonWidth, client.height());
  }
  if (m_button) {
    m_button->setGeometry(button);
    m_button->show();
  }
}

void CDynNewsBar::StoreFloatRect() {
  NewsBarProfile& profile = GetNewsBarShared().profile;
  if (!profile.Has(display_flag::kFloating) || !isWindow()) return;
  const QRect frame = geometry();
  profile.floatRect = {frame.left(), frame.top(), frame.left() + frame.width(), frame.top() + frame.height()};
}

void CDynNewsBar::moveEvent(QMoveEvent* event) {
  platform::Window::moveEvent(event);
  StoreFloatRect();
}

void CDynNewsBar::OnSize(int, int) {
  StoreFloatRect();
  PlaceScrollArea();
  Layout(GetAnchorItem());
}

void CDynNewsBar::Layout(const NewsBarItem* anchor) {
  NewsBarShared& shared = GetNewsBarShared();
  const NewsBarProfile& profile = shared.profile;
  const bool ran = IsScrollTimerRunning();
  KillTimer(kScrollTimer);
  m_offset = 0;
  m_length = 0;
  if (m_scrollArea.isNull()) PlaceScrollArea();
  const bool vertical = profile.IsMultiLine();
  const int areaWidth = std::max(m_scrollArea.width(), 0);
  const int areaHeight = std::max(m_scrollArea.height(), 0);
  // Strip coordinates: the scroll area's top-left is the origin; the far edge is 5,000 pixels out.
  QRect work = vertical ? QRect(0, 0, areaWidth, kStripExtent) : QRect(0, 0, kStripExtent, areaHeight);
  QImage scratch(1, 1, QImage::Format_ARGB32_Premultiplied);
  QPainter measurePainter(&scratch);
  int lastHeight = 0;
  for (const std::unique_ptr<NewsBarItem>& item : m_items) {
    item->rect = work;
    const QRect measured = item->Draw(measurePainter, profile.displayFlags & display_flag::kModeMask, true);
    if (vertical) {
      work.setTop(measured.bottom() + 1 + profile.itemGap);
      m_length += measured.height() + profile.itemGap;
    } else {
      work.setLeft(measured.right() + 1 + profile.itemGap);
      m_length += measured.width() + profile.itemGap;
    }
    lastHeight = measured.height();
    if (item.get() == anchor) m_offset = m_length;
  }
  measurePainter.end();
  if (!m_items.empty()) m_length += kStripEndMargin;
  m_strip = QImage();
  m_centring = 0;
  if (m_length > 0 && areaWidth > 0 && areaHeight > 0) {
    m_strip = vertical ? QImage(areaWidth, m_length, QImage::Format_ARGB32_Premultiplied)
                       : QImage(m_length, areaHeight, QImage::Format_ARGB32_Premultiplied);
  }
  if (!vertical) m_centring = (areaHeight - lastHeight) / 2;
  if (!m_strip.isNull()) {
    m_strip.fill(NewsBarColour(profile.scrollBackColor));
    QPainter painter(&m_strip);
    for (const std::unique_ptr<NewsBarItem>& item : m_items) {
      item->Draw(painter, profile.displayFlags & display_flag::kModeMask, false);
    }
  }
  // The whole strip was drawn with the items' current texts.
  for (const std::unique_ptr<NewsBarItem>& item : m_items) item->dirty = false;
  m_hasChangedItems = false;
  if (ran) SetScrollTimer(true);
  update();
}

NewsBarItem* CDynNewsBar::GetItem(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= m_items.size()) return nullptr;
  return m_items[static_cast<std::size_t>(index)].get();
}

const NewsBarItem* CDynNewsBar::GetAnchorItem() const {
  const int index = ItemAt(QPoint(m_scrollArea.center().x(), m_scrollArea.top() + 3));
  return index >= 0 ? m_items[static_cast<std::size_t>(index)].get() : nullptr;
}

int CDynNewsBar::ItemAt(QPoint point) const {
  const NewsBarProfile& profile = GetNewsBarShared().profile;
  QPoint mapped;
  if (profile.IsMultiLine()) {
    int y = point.y() - m_scrollArea.top() + m_offset;
    if (m_length > 0 && y >= m_length) y -= m_length;
    mapped = QPoint(point.x() - m_scrollArea.left(), y);
  } else {
    int x = point.x() - m_scrollArea.left() + m_offset;
    if (m_length > 0 && x >= m_length) x -= m_length;
    mapped = QPoint(x, point.y() - m_scrollArea.top() - m_centring);
  }
  for (std::size_t i = 0; i < m_items.size(); ++i) {
    QRect box = m_items[i]->rect;
    if (profile.IsMultiLine()) box.setBottom(box.bottom() - profile.itemGap);
    if (box.contains(mapped)) return static_cast<int>(i);
  }
  return -1;
}

bool CDynNewsBar::HitCaption(QPoint point) const {
  const NewsBarProfile& profile = GetNewsBarShared().profile;
  if (!profile.Has(display_flag::kFloating)) return false;
  const QRect client = rect();
  if (profile.IsMultiLine()) {
    return QRect(QPoint(client.left(), 0), QPoint(client.right() - kButtonWidth, kIndexStripHeight - 1)).contains(point);
  }
  return QRect(client.left(), client.top(), 30, 30).contains(point);
}

void CDynNewsBar::OnPaint(QPainter& painter, const QRect&) {
  const NewsBarShared& shared = GetNewsBarShared();
  const NewsBarProfile& profile = shared.profile;
  if (profile.Has(display_flag::kFloating) && profile.IsMultiLine() && shared.painter) {
    QImage top(std::max(width() - 16, 1), kIndexStripHeight, QImage::Format_ARGB32_Premultiplied);
    top.fill(palette().color(QPalette::Button));
    QPainter strip(&top);
    shared.painter(strip, QRect(0, 0, width() - 17, kIndexStripHeight), 1);
    strip.end();
    painter.drawImage(0, 0, top);
  }
  if (m_scrollArea.width() <= 0 || m_scrollArea.height() <= 0) return;
  {
    // Only the changed items in the two parts of the strip on screen are drawn now; the others as they
    // scroll in.
    const int rest = m_length - m_offset;
    const std::array<QRect, 2> parts = profile.IsMultiLine()
                               ? std::array<QRect, 2>{QRect(0, m_offset, m_scrollArea.width(), m_scrollArea.height()),
                                                      QRect(0, 0, m_scrollArea.width(), m_scrollArea.height() - rest)}
                               : std::array<QRect, 2>{QRect(m_offset, 0, m_scrollArea.width(), m_scrollArea.height()),
                                                      QRect(0, 0, m_scrollArea.width() - rest, m_scrollArea.height())};
    DrawChangedItems(parts);
  }
  QImage buffer(m_scrollArea.size(), QImage::Format_ARGB32_Premultiplied);
  buffer.fill(NewsBarColour(profile.scrollBackColor));
  if (!m_strip.isNull()) {
    QPainter out(&buffer);
    const int rest = m_length - m_offset;
    if (profile.IsMultiLine()) {
      const int v = std::min(rest, m_scrollArea.height());
      if (v > 0) out.drawImage(QPoint(0, 0), m_strip, QRect(0, m_offset, m_scrollArea.width(), v));
      if (v < m_scrollArea.height()) {
        out.drawImage(QPoint(0, std::max(rest, 0)), m_strip, QRect(0, 0, m_scrollArea.width(), m_scrollArea.height() - std::max(rest, 0)));
      }
    } else {
      const int w = std::min(rest, m_scrollArea.width());
      if (w > 0) out.drawImage(QPoint(0, m_centring), m_strip, QRect(m_offset, 0, w, m_scrollArea.height()));
      if (w < m_scrollArea.width()) {
        out.drawImage(QPoint(std::max(rest, 0), m_centring), m_strip,
                      QRect(0, 0, m_scrollArea.width() - std::max(rest, 0), m_scrollArea.height()));
      }
    }
    if (profile.Has(display_flag::kFloating) && !profile.IsMultiLine() && !m_icon.isNull()) out.drawPixmap(0, 0, m_icon);
  }
  painter.drawImage(m_scrollArea.topLeft(), buffer);
}

void CDynNewsBar::AdvanceOffset() {
  const NewsBarProfile& profile = GetNewsBarShared().profile;
  if (profile.direction == kForward) {
    m_offset += profile.scrollStep;
    if (m_offset > m_length) m_offset = 1;
  } else if (profile.direction == kBackward) {
    m_offset -= profile.scrollStep;
    if (m_offset <= 0) m_offset = m_length;
  }
}

void CDynNewsBar::Tick() {
  NewsBarShared& shared = GetNewsBarShared();
  if (shared.scrolling) AdvanceOffset();
  const QPoint global = QCursor::pos();
  const QPoint local = mapFromGlobal(global);
  if (!m_scrollArea.contains(local) || QApplication::widgetAt(global) != this) {
    shared.scrolling = true;
  } else if (!HitCaption(local)) {
    if (ItemAt(local) >= 0) {
      shared.scrolling = false;
      setCursor(shared.handCursor);
    } else {
      shared.scrolling = true;
      setCursor(Qt::ArrowCursor);
    }
  }
  if (shared.scrolling) update(m_scrollArea);
}

void CDynNewsBar::OnTimer(platform::TimerId id) {
  if (id != kScrollTimer) {
    platform::Window::OnTimer(id);
    return;
  }
  if (isVisible()) Tick();
}

void CDynNewsBar::OnMouseMove(QPoint point, Qt::MouseButtons buttons, Qt::KeyboardModifiers) {
  const NewsBarShared& shared = GetNewsBarShared();
  const NewsBarProfile& profile = shared.profile;
  if (m_track.active) {
    m_track.dx = point.x() - m_track.press.x();
    m_track.dy = point.y() - m_track.press.y();
    if (profile.dragScroll != 0 && buttons == Qt::LeftButton && m_length != 0) {
      const int along = profile.IsMultiLine() ? point.y() : point.x();
      m_offset = ((m_track.dragBase - along) % m_length + m_length) % m_length;
      repaint();
      m_track.dragged = true;
    } else {
      m_track.dragged = false;
    }
    return;
  }
  if (HitCaption(point)) {
    setCursor(Qt::SizeAllCursor);
    return;
  }
  const bool fits = profile.IsMultiLine() ? m_length <= m_scrollArea.bottom() + 1 : m_length <= m_scrollArea.right() + 1;
  if (fits) {
    if (m_scrollArea.contains(point)) setCursor(ItemAt(point) >= 0 ? shared.handCursor : QCursor(Qt::ArrowCursor));
  } else if (!IsScrollTimerRunning()) {
    setCursor(Qt::ArrowCursor);
  }
}

void CDynNewsBar::OnMouseDown(Qt::MouseButton button, QPoint point, Qt::KeyboardModifiers) {
  if (button == Qt::RightButton) {
    if (!m_track.active) ShowMenu();
    return;
  }
  if (button != Qt::LeftButton || m_track.active) return;
  if (HitCaption(point)) {
    // The system moves the window as it would by a caption.
    if (QWindow* handle = window()->windowHandle()) handle->startSystemMove();
    return;
  }
  // The press starts the click: an event-driven track until the release, the right button or Escape.
  const NewsBarProfile& profile = GetNewsBarShared().profile;
  m_track = Track();
  m_track.active = true;
  m_track.started.start();
  m_track.press = point;
  m_track.timerRan = IsScrollTimerRunning();
  if (profile.dragScroll != 0) {
    KillTimer(kScrollTimer);
    const bool vertical = profile.IsMultiLine();
    const int along = vertical ? point.y() : point.x();
    const int extent = vertical ? m_scrollArea.height() : m_scrollArea.width();
    m_track.dragBase = m_length > extent ? along + m_offset : 0;
    repaint();
  }
  setFocus(Qt::MouseFocusReason);
}

void CDynNewsBar::OnMouseDoubleClick(Qt::MouseButton button, QPoint point, Qt::KeyboardModifiers modifiers) {
  // The bar's class takes no double clicks: the second press is a press like the first.
  OnMouseDown(button, point, modifiers);
}

void CDynNewsBar::OnMouseUp(Qt::MouseButton button, QPoint point, Qt::KeyboardModifiers) {
  if (!m_track.active) return;
  if (button == Qt::RightButton) {
    EndTrack();
    return;
  }
  if (button != Qt::LeftButton) return;
  NewsBarShared& shared = GetNewsBarShared();
  if (shared.profile.singleClick != 0) {
    shared.clickCounter = 3;
  } else {
    shared.clickCounter = shared.clickCounter == 1 ? 2 : 1;
  }
  const bool late = m_track.dragged && shared.profile.dragScroll != 0 && m_track.started.elapsed() >= kDragOpenLimitMs;
  const int index = ItemAt(point);
  EndTrack();
  if (shared.clickCounter == 2 || shared.clickCounter == 3) {
    shared.clickCounter = 0;
    if (!late) {
      if (NewsBarItem* item = GetItem(index)) OpenItem(*item);
    }
  }
}

void CDynNewsBar::OnKeyDown(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat) {
  if (m_track.active) {
    if (key == Qt::Key_Escape) EndTrack();
    return;
  }
  platform::Window::OnKeyDown(key, modifiers, autoRepeat);
}

void CDynNewsBar::EndTrack() {
  if (!m_track.active) return;
  NewsBarProfile& profile = GetNewsBarShared().profile;
  m_track.active = false;
  if (m_track.timerRan) SetScrollTimer(true);
  if (m_track.dx != 0 || m_track.dy != 0) {
    if (profile.IsMultiLine()) {
      profile.direction = m_track.dy <= 0 ? kForward : kBackward;
    } else {
      profile.direction = m_track.dx < 0 ? kForward : kBackward;
    }
  }
}

bool CDynNewsBar::OnCommand(std::uint32_t id) {
  if (id == bar_command::kOperationButton) {
    ShowMenu();
    return true;
  }
  return platform::Window::OnCommand(id);
}

std::unique_ptr<QMenu> CDynNewsBar::BuildMenu() {
  namespace bc = bar_command;
  const NewsBarShared& shared = GetNewsBarShared();
  const NewsBarProfile& profile = shared.profile;
  auto menu = std::make_unique<QMenu>();
  const auto add = [](QMenu* to, const char* text, std::uint32_t command, bool checked) {
    QAction* action = to->addAction(QString::fromUtf8(text));
    platform::SetCommandId(action, command);
    action->setCheckable(true);
    action->setChecked(checked);
    return action;
  };
  QMenu* track = menu->addMenu(QStringLiteral("数据追踪"));
  add(track, "滚动新闻", bc::kNews, profile.Has(display_flag::kShowNews));
  add(track, "板块/自选股", bc::kSectorStocks, profile.Has(display_flag::kShowSectorStocks));
  add(track, "预警股票", bc::kAlarms, profile.Has(display_flag::kShowAlarmStocks));
  add(track, "当前实时公告", bc::kNotices, profile.Has(display_flag::kShowNotices));
  if (profile.Has(display_flag::kFloating)) {
    QMenu* host = menu->addMenu(QStringLiteral("主窗口"));
    add(host, "激活主窗口", bc::kActivateHost, false)->setCheckable(false);
    add(host, "隐藏主窗口", bc::kHideHost, false)->setCheckable(false);
    add(host, "退出主程序", bc::kCloseHost, false)->setCheckable(false);
  }
  menu->addSeparator();
  add(menu.get(), "多行模式", bc::kMultiLine, profile.IsMultiLine());
  add(menu.get(), "浮动显示", bc::kFloating, profile.Has(display_flag::kFloating));
  menu->addSeparator();
  add(menu.get(), "高级设置", bc::kSettings, false)->setCheckable(false);
  if (const grids::CColumnPropertyGroup* group = grids::GetColumnGroupByName("股票行情字段")) {
    QMenu* columns = menu->addMenu(QStringLiteral("股票行情列设置"));
    for (FieldId id : shared.columns) {
      if (id == kNameColumn || grids::GetColumnGroupOfId(id) == nullptr || !grids::IsColumnDefined(id)) continue;
      add(columns, grids::GetColumnCaption(id).c_str(), id, true);
    }
    for (FieldId id : group->GetListedIds()) {
      if (std::find(std::begin(kHiddenColumns), std::end(kHiddenColumns), id) != std::end(kHiddenColumns)) continue;
      if (std::find(shared.columns.begin(), shared.columns.end(), id) != shared.columns.end()) continue;
      add(columns, grids::GetColumnCaption(id).c_str(), id, false);
    }
  }
  if (!m_notices.empty()) {
    QMenu* notices = menu->addMenu(QStringLiteral("查看当前实时公告"));
    for (std::size_t i = 0; i < m_notices.size(); ++i) {
      QAction* action = notices->addAction(QString::fromStdString(MenuTitle(*m_notices[i])));
      platform::SetCommandId(action, bc::kFirstNotice + static_cast<std::uint32_t>(i));
    }
  }
  return menu;
}

void CDynNewsBar::ShowMenu() {
  const std::unique_ptr<QMenu> menu = BuildMenu();
  RunCommand(platform::RunPopupMenu(*menu, QCursor::pos()));
}

void CDynNewsBar::RunCommand(std::uint32_t command) {
  namespace bc = bar_command;
  namespace df = display_flag;
  NewsBarProfile& profile = GetNewsBarShared().profile;
  if (command == 0) return;
  if (command >= bc::kFirstNotice && command < bc::kFirstNotice + m_notices.size()) {
    OpenNotice(*m_notices[command - bc::kFirstNotice]);
    return;
  }
  if (command >= kFirstColumnCommand && command <= kLastColumnCommand) {
    ToggleNewsBarColumn(static_cast<FieldId>(command), 1);
    Layout(GetAnchorItem());
    SaveProfile();
    return;
  }
  const auto toggleSource = [&](std::uint16_t flag) {
    profile.displayFlags ^= flag;
    BuildItems();
    Layout(nullptr);
    NotifyHost();
  };
  switch (command) {
    case bc::kNews: toggleSource(df::kShowNews); break;
    case bc::kAlarms: toggleSource(df::kShowAlarmStocks); break;
    case bc::kNotices: toggleSource(df::kShowNotices); break;
    case bc::kSectorStocks:
      if (profile.Has(df::kShowSectorStocks)) {
        profile.displayFlags &= static_cast<std::uint16_t>(~df::kShowSectorStocks);
        BuildItems();
        Layout(nullptr);
      } else {
        profile.displayFlags |= df::kShowSectorStocks;
        AskHost(host_request::kPickSector, static_cast<platform::LParam>(Handle()));
      }
      NotifyHost();
      break;
    case bc::kActivateHost: ActivateHostWindow(); break;
    case bc::kHideHost:
      if (QWidget* host = HostWidget()) {
        host->showMinimized();
        host->hide();
      }
      break;
    case bc::kCloseHost:
      if (QWidget* host = HostWidget()) QMetaObject::invokeMethod(host, &QWidget::close, Qt::QueuedConnection);
      break;
    case bc::kMultiLine: {
      const bool toVertical = !profile.IsMultiLine();
      profile.displayFlags = static_cast<std::uint16_t>((profile.displayFlags & ~df::kModeMask) |
                                                        (toVertical ? df::kMultiLine : df::kSingleLine));
      if (profile.Has(df::kFloating)) ApplyFloatingSize();
      PlaceScrollArea();
      Layout(nullptr);
      break;
    }
    case bc::kFloating: SetFloating(!profile.Has(df::kFloating)); break;
    case bc::kSettings: OpenSettings(); return;  // the sheet saves the record itself
    default: return;
  }
  SaveProfile();
}

void CDynNewsBar::ApplyFloatingSize() {
  const NewsBarProfile& profile = GetNewsBarShared().profile;
  const int line = GetLineHeight();
  if (profile.IsMultiLine()) {
    setMinimumSize(kFloatingMinWidth, line);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    resize(std::max(width(), kFloatingMinWidth), 4 * line);
  } else {
    setMinimumSize(kFloatingMinWidth, line);
    setMaximumSize(QWIDGETSIZE_MAX, line);
    resize(std::max(width(), kFloatingMinWidth), line);
  }
}

void CDynNewsBar::SetFloating(bool floating) {
  NewsBarShared& shared = GetNewsBarShared();
  NewsBarProfile& profile = shared.profile;
  if (floating) {
    NewsBarRect place = profile.floatRect;
    const bool wasEmpty = place.IsEmpty();
    if (wasEmpty) {
      const QRect now(mapToGlobal(QPoint(0, 0)), size());
      place = {now.left(), now.top(), now.left() + kFloatingWidth, now.bottom()};
    }
    QWidget* owner = shared.firstParent ? shared.firstParent->window() : nullptr;
    profile.displayFlags |= display_flag::kFloating;
    setParent(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setGeometry(place.left, place.top, std::max(place.right - place.left, kFloatingWidth), GetLineHeight());
    ApplyFloatingSize();
    if (wasEmpty && owner != nullptr) move(owner->geometry().center() - QPoint(width() / 2, height() / 2));
    show();
    raise();
    activateWindow();
  } else {
    profile.displayFlags &= static_cast<std::uint16_t>(~display_flag::kFloating);
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setParent(shared.firstParent, Qt::Widget);
    if (shared.firstParent && shared.firstParent->layout() != nullptr) shared.firstParent->layout()->addWidget(this);
    show();
    ActivateHostWindow();
  }
  PlaceScrollArea();
  Layout(nullptr);
}

void CDynNewsBar::OpenSettings() {
  NewsBarProfile& profile = GetNewsBarShared().profile;
  CScollSetSheet sheet("设置", this);
  const int result = sheet.DoModal();
  SaveProfile();
  if (result != 1) return;
  if (profile.Has(display_flag::kFloating)) ApplyFloatingSize();
  PlaceScrollArea();
  Layout(nullptr);
}

void CDynNewsBar::OnDestroy() {
  KillTimer(kScrollTimer);
  m_items.clear();
  FlushNotices(true);
  m_strip = QImage();
  m_sectorStocks.clear();
  m_alarms = AlarmLines();
  platform::Window::OnDestroy();
}

// ---- Items and feeds ----

void CDynNewsBar::BuildItems() {
  const NewsBarProfile& profile = GetNewsBarShared().profile;
  m_items.clear();
  if (profile.Has(display_flag::kShowNews)) LoadNewsItems();
  if (profile.Has(display_flag::kShowSectorStocks)) {
    LoadSectorItems();
  } else {
    m_sectorStocks.clear();
  }
  if (profile.Has(display_flag::kShowAlarmStocks)) LoadAlarmItems();
  if (profile.Has(display_flag::kShowNotices)) {
    if (m_notices.empty()) LoadNotices(kMaxNotices);
    for (const std::unique_ptr<NoticeRecord>& notice : m_notices) {
      auto item = std::make_unique<NewsBarItem>();
      item->image = kNoticeImage;
      item->kind = kNoticeItemKind;
      item->notice = notice.get();
      item->text = MenuTitle(*notice);
      m_items.push_back(std::move(item));
    }
  }
}

void CDynNewsBar::LoadNewsItems() {
  for (NewsLine& line : ReadNewsLines(foundation::GetPathByKind(foundation::path_kind::kSetting) + "dynnews.ini")) {
    auto item = std::make_unique<NewsBarItem>();
    item->image = kNewsImage;
    item->text = std::move(line.text);
    item->command = std::move(line.command);
    m_items.push_back(std::move(item));
  }
}

void CDynNewsBar::LoadSectorItems() {
  NewsBarShared& shared = GetNewsBarShared();
  if (!platform::IsWindowAlive(shared.host)) return;
  m_sectorListName = shared.profile.SectorName();
  m_sectorStocks.clear();
  std::vector<foundation::CStockRecord*> members;
  childframe::SectorMembersQuery query{m_sectorListName, &members};
  AskHost(host_request::kFillSector, reinterpret_cast<platform::LParam>(&query));
  for (const foundation::CStockRecord* member : members) {
    if (member != nullptr) m_sectorStocks.push_back(*member);
  }
  for (const foundation::CStockRecord& member : m_sectorStocks) {
    auto item = std::make_unique<NewsBarItem>();
    item->image = kStockImage;
    item->text = member.GetName();
    item->stock = &member;
    for (FieldId id : shared.columns) item->GetColumnText(id);
    m_items.push_back(std::move(item));
  }
}

void CDynNewsBar::LoadAlarmItems() {
  const NewsBarShared& shared = GetNewsBarShared();
  const std::size_t n = std::min(m_alarms.stocks.size(), m_alarms.texts.size());
  for (std::size_t i = 0; i < n; ++i) {
    const foundation::CStockRecord& stock = m_alarms.stocks[i];
    auto item = std::make_unique<NewsBarItem>();
    item->image = kStockImage;
    item->text = stock.GetName() + m_alarms.texts[i];
    item->stock = &stock;
    for (FieldId id : shared.columns) item->GetColumnText(id);
    m_items.push_back(std::move(item));
  }
}

std::size_t CDynNewsBar::LoadNotices(std::size_t most) {
  for (const NoticeRecord& record : ReadNoticeFile(NoticeFilePath(), most)) {
    m_notices.push_back(std::make_unique<NoticeRecord>(record));
  }
  return m_notices.size();
}

void CDynNewsBar::FlushNotices(bool write) {
  if (write) {
    std::vector<NoticeRecord> records;
    records.reserve(m_notices.size());
    for (const std::unique_ptr<NoticeRecord>& notice : m_notices) records.push_back(*notice);
    WriteNoticeFile(NoticeFilePath(), records);
  }
  // Items point at the records: they go first.
  std::erase_if(m_items, [](const std::unique_ptr<NewsBarItem>& item) { return item->notice != nullptr; });
  m_notices.clear();
}

void CDynNewsBar::OpenNotice(const NoticeRecord& record) {
  const NoticeRecord chosen = record;
  std::vector<NoticeRecord> records = foundation::LoadFixedRecords520(NoticeFilePath());
  const NoticeRecord* preselect = nullptr;
  if (records.empty()) {
    records.push_back(chosen);
    preselect = &records.front();
  } else {
    const auto found = std::find(records.begin(), records.end(), chosen);
    if (found != records.end()) preselect = &*found;
  }
  const NoticeOpener opener = NoticeOpenerSlot();
  if (!opener) {
    platform::MessageBox(this, "「当前实时公告」暂不可用");
    return;
  }
  opener(HostWidget(), records, preselect);
}

NewsBarItem* CDynNewsBar::FindStockItem(const foundation::StockCode& code) {
  for (auto it = m_items.rbegin(); it != m_items.rend(); ++it) {
    if ((*it)->IsStock(code)) return it->get();
  }
  return nullptr;
}

void CDynNewsBar::UpdateStockItem(const QuoteRecord& record) {
  const foundation::StockCode code = QuoteRecordCode(record);
  NewsBarItem* item = FindStockItem(code);
  if (item == nullptr) return;
  QuoteContext context;
  if (platform::IsWindowAlive(GetNewsBarShared().host)) {
    context.priceUnit = static_cast<std::int32_t>(AskHost(host_request::kPriceUnit, reinterpret_cast<platform::LParam>(&code)));
    context.priceDecimals =
        static_cast<std::int16_t>(AskHost(host_request::kPriceDecimals, reinterpret_cast<platform::LParam>(&code)));
    context.previousClose = item->stock->PreviousClose();
  }
  context.baseVolume = item->stock->BaseVolume();
  context.dayMinutes = marketdata::GetMarketTypeEnd(code.marketType);
  context.minutesElapsed = marketdata::GetTradingMinutesElapsed(code.marketType);
  // A push that repeats the shown values leaves the strip alone; changed items are drawn at the next paint,
  // so a burst of answers costs one drawing of each item.
  for (auto& [id, text] : MakeQuoteTexts(record, context)) {
    std::string& shown = item->GetColumnText(id);
    if (shown == text) continue;
    shown = std::move(text);
    item->dirty = true;
    m_hasChangedItems = true;
  }
}

void CDynNewsBar::DrawChangedItems(std::span<const QRect> visible) {
  if (!m_hasChangedItems) return;
  if (m_strip.isNull()) {
    for (const auto& item : m_items) item->dirty = false;
    m_hasChangedItems = false;
    return;
  }
  const NewsBarProfile& profile = GetNewsBarShared().profile;
  QPainter painter(&m_strip);
  bool left = false;
  for (const auto& item : m_items) {
    if (!item->dirty) continue;
    const bool shown = visible.empty() || std::any_of(visible.begin(), visible.end(),
                                                      [&](const QRect& part) { return part.intersects(item->rect); });
    if (!shown) {
      left = true;
      continue;
    }
    item->dirty = false;
    painter.fillRect(item->rect, NewsBarColour(profile.scrollBackColor));
    item->Draw(painter, profile.displayFlags & display_flag::kModeMask, false);
  }
  m_hasChangedItems = left;
}

void CDynNewsBar::AddAlarmLine(const NewsBarAlarmHit* hit) {
  if (hit == nullptr || hit->condition.empty()) return;
  const foundation::CStockRecord* stock = marketdata::FindStock(&hit->code, false);
  if (stock == nullptr) return;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  AddAlarmLineTo(m_alarms, *stock, FormatAlarmText(hit->condition, local.tm_hour, local.tm_min, local.tm_sec));
  GetNewsBarShared().profile.displayFlags |= display_flag::kShowAlarmStocks;
  BuildItems();
  Layout(nullptr);
  NotifyHost();
}

void CDynNewsBar::NotifyHost() { AskHost(host_request::kRequestQuotes, 0); }

platform::LResult CDynNewsBar::AskHost(platform::WParam wParam, platform::LParam lParam) const {
  const platform::WindowHandle host = GetNewsBarShared().host;
  if (!platform::IsWindowAlive(host)) return 0;
  return platform::SendMessage(host, frame::CompileDataMessage(), wParam, lParam);
}

void CDynNewsBar::OpenItem(NewsBarItem& item) {
  NewsBarShared& shared = GetNewsBarShared();
  shared.clickCounter = 0;
  if (item.notice != nullptr || item.stock != nullptr) {
    if (!platform::IsWindowAlive(shared.host)) return;
    if (item.kind == kNoticeItemKind && item.notice != nullptr) {
      OpenNotice(*item.notice);
      return;
    }
    settings::CodeRecord record;
    record.code = item.stock->Code();
    if (shared.profile.Has(display_flag::kFloating)) ActivateHostWindow();
    platform::SendMessage(shared.host, frame::CompileDragDataMessage(), kShowInstrument,
                          reinterpret_cast<platform::LParam>(&record));
    return;
  }
  if (item.command.empty()) return;
  if (item.command.front() == '#') {
    RunHashCommand(item.command);
    return;
  }
  if (!platform::IsWindowAlive(shared.host)) return;
  settings::ViewRequestBlock block;
  block.kind = -1;
  block.SetText(item.command);
  platform::SendMessage(shared.host, frame::CompileDragDataMessage(), kOpenAddress, reinterpret_cast<platform::LParam>(&block));
}

void CDynNewsBar::OnCommData(std::span<const std::byte> answer) {
  const NewsBarShared& shared = GetNewsBarShared();
  const NewsBarProfile& profile = shared.profile;
  if (answer.size() < 2) return;
  const auto type = static_cast<std::uint16_t>(static_cast<unsigned>(answer[0]) | (static_cast<unsigned>(answer[1]) << 8));
  switch (type) {
    case kQuoteListType:
    case kRealTimeType:
      ForEachQuoteRecord(answer, [this](const QuoteRecord& record) { UpdateStockItem(record); });
      if (!IsScrollTimerRunning()) update();
      break;
    case kIndexPushType:
      if (profile.Has(display_flag::kFloating) && profile.IsMultiLine() && shared.painter) {
        update(QRect(0, 0, width() - 16, kIndexStripHeight));
      }
      break;
    case kServerFileType: {
      constexpr std::size_t kNameOffset = 224;
      if (!profile.Has(display_flag::kShowNews) || answer.size() <= kNameOffset) break;
      const std::string name = platform::GbkFieldToUtf8(answer.subspan(kNameOffset, std::min<std::size_t>(answer.size() - kNameOffset, 260)));
      if (QString::fromStdString(name).compare(QStringLiteral("dynnews.ini"), Qt::CaseInsensitive) == 0) {
        BuildItems();
        Layout(nullptr);
      }
      break;
    }
    case kNoticeAnswerType: {
      if (!profile.Has(display_flag::kShowNotices) || !IsNoticeAnswer(answer)) break;
      std::vector<NoticeRecord> notices = ReadNoticeAnswer(answer);
      if (notices.empty()) break;
      WriteNoticeFile(NoticeFilePath(), notices);
      FlushNotices(false);
      for (const NoticeRecord& notice : notices) m_notices.push_back(std::make_unique<NoticeRecord>(notice));
      BuildItems();
      Layout(nullptr);
      break;
    }
    default: break;
  }
}

platform::LResult CDynNewsBar::OnCompileData(platform::WParam wParam, platform::LParam lParam) {
  switch (wParam) {
    case bar_request::kShowMenu: ShowMenu(); return 0;
    case bar_request::kSectorChosen: {
      const auto* name = reinterpret_cast<const std::string*>(lParam);
      if (name == nullptr) return 0;
      GetNewsBarShared().profile.SetSectorName(*name);
      BuildItems();
      Layout(nullptr);
      return 0;
    }
    case bar_request::kQuoteRequest: {
      auto* ask = reinterpret_cast<NewsBarQuoteRequest*>(lParam);
      if (ask == nullptr || m_sectorStocks.empty()) return 0;
      ask->request = BuildQuoteListRequest(m_sectorStocks, ask->tag, static_cast<std::uint32_t>(Handle()));
      return static_cast<platform::LResult>(ask->request.size());
    }
    case bar_request::kCollectCodes: {
      auto* codes = reinterpret_cast<std::vector<const foundation::StockCode*>*>(lParam);
      if (codes == nullptr) return 0;
      for (const foundation::CStockRecord& stock : m_sectorStocks) codes->push_back(&stock.Code());
      return static_cast<platform::LResult>(m_sectorStocks.size());
    }
    case bar_request::kAlarmHit: AddAlarmLine(reinterpret_cast<const NewsBarAlarmHit*>(lParam)); return 0;
    default: return 0;
  }
}

platform::LResult CDynNewsBar::OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) {
  if (message == frame::CommDataMessage()) {
    const auto* event = reinterpret_cast<const CommEvent*>(lParam);
    if (event != nullptr && event->state == kAnswerComplete && event->answer != nullptr) {
      OnCommData(childframe::AnswerBytes(*event));
    }
    return 0;
  }
  if (message == frame::CompileDataMessage()) return OnCompileData(wParam, lParam);
  return platform::Window::OnMessage(message, wParam, lParam);
}

// ---- Free operations ----

CDynNewsBar* CreateDynNewsBar(QWidget* parent, platform::WindowHandle host, StripPainter painter) {
  NewsBarShared& shared = GetNewsBarShared();
  if (host != 0) shared.host = host;
  if (!shared.firstParent) shared.firstParent = parent;
  if (!shared.painter) shared.painter = std::move(painter);
  auto* bar = new CDynNewsBar(parent);
  const NewsBarProfile& profile = shared.profile;
  if (profile.Has(display_flag::kFloating)) {
    bar->SetFloating(true);
  } else {
    if (parent != nullptr && parent->layout() != nullptr) parent->layout()->addWidget(bar);
    bar->show();
  }
  bar->BuildItems();
  if (profile.Has(display_flag::kFloating)) bar->Layout(nullptr);
  shared.bars.push_back(bar);
  return bar;
}

void CloseDynNewsBars(CDynNewsBar* bar) {
  NewsBarShared& shared = GetNewsBarShared();
  CDynNewsBar::SaveProfile();
  const std::vector<CDynNewsBar*> closing = bar != nullptr ? std::vector<CDynNewsBar*>{bar} : shared.bars;
  for (CDynNewsBar* one : closing) {
    if (std::find(shared.bars.begin(), shared.bars.end(), one) == shared.bars.end()) continue;
    std::erase(shared.bars, one);
    one->DestroyWindow();
    one->deleteLater();
  }
}

void RestartDynNewsBarTimers(int, int period) {
  for (CDynNewsBar* bar : GetNewsBarShared().bars) bar->SetScrollTimer(period != 0);
}

int ToggleNewsBarColumn(FieldId id, int change) { return ToggleColumn(GetNewsBarShared().columns, id, change != 0); }

std::vector<std::vector<std::byte>> BuildNewsBarQuoteRequests(std::uint8_t tag) {
  std::vector<std::vector<std::byte>> requests;
  for (CDynNewsBar* bar : GetNewsBarShared().bars) {
    if (bar->SectorStocks().empty()) continue;
    requests.push_back(BuildQuoteListRequest(bar->SectorStocks(), tag, static_cast<std::uint32_t>(bar->Handle())));
  }
  return requests;
}

bool HasNewsBarStocks() {
  const auto& bars = GetNewsBarShared().bars;
  return std::any_of(bars.begin(), bars.end(), [](const CDynNewsBar* bar) { return !bar->SectorStocks().empty(); });
}

}  // namespace newsbar
