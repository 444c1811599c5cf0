#include "charts/objects/CDrawList.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <algorithm>
#include <cmath>

#include "charts/draw/CChartDC.h"
#include "childframe/KeyboardWizard.h"
#include "platform/VirtualKeys.h"
#include "settings/CSysConfig.h"
#include "views/CZQView.h"

namespace charts {

const platform::CRuntimeClass CDrawList::kRuntimeClass =
    platform::MakeRuntimeClass<CDrawList>("CDrawList", &CZQDrawObj::kRuntimeClass);

namespace {

// The width of a scroll bar that a view smaller than the list would show.
constexpr int kListScrollBar = 16;
// The cells start this far below the list's top.
constexpr int kListTopGap = 10;
constexpr settings::ColorRef kListCursorFrame = 0x0000FF;

QFont ListFont(const settings::CFontItem* font) { return font != nullptr ? font->GetFont() : QFont(); }

}  // namespace

ListColours MenuListColours(const settings::CColorItem* normal) {
  ListColours colours;
  colours.normal = normal;
  settings::CSysConfig* config = settings::GetSysConfig();
  if (config == nullptr) return colours;
  // The menu text colour is followed by the menu title colour and two of the unnamed colours.
  colours.alternate = &config->Color(3);
  colours.selectedText = &config->UnnamedColor(0);
  colours.selectedBack = &config->UnnamedColor(1);
  return colours;
}

CDrawList::CDrawList() = default;

CDrawList::CDrawList(const QRect& rect, int columns, int rows, const settings::CFontItem* font,
                     const settings::CColorItem* normal, std::uint32_t style)
    : CZQDrawObj(rect), m_columnsSet(columns), m_rowsSet(rows), m_font(font), m_colours(MenuListColours(normal)) {
  AddStyle(style);
  m_lineHeight = std::abs(QFontMetrics(ListFont(font)).height()) + 2;
  Layout(rect.width(), rect.height());
  if ((style & list_style::kCursorIcon) != 0) m_cursorIcon = QGuiApplication::windowIcon();
}

CDrawList::~CDrawList() = default;

void CDrawList::Layout(int width, int height) {
  const int n = ItemCount();
  int columns = m_columnsSet;
  int rows = m_rowsSet;
  if (columns < 1 && rows < 1) columns = 1;
  if (columns < 1) columns = (n - 1) / rows + 1;
  if (rows < 1) rows = (n - 1) / columns + 1;
  m_columns = std::max(columns, 1);
  m_rows = std::max(rows, 1);
  m_cellWidth = HasStyle(list_style::kExactWidth) ? m_widest : std::max(width / m_columns, m_widest);
  m_cellHeight = HasStyle(list_style::kTallRows) ? m_lineHeight + 4 : std::max(height / m_rows, m_lineHeight);
  m_rect = QRect(m_rect.topLeft(), QSize(m_columns * m_cellWidth, m_rows * m_cellHeight));
  m_textTop = HasStyle(list_style::kVCentred) ? (m_cellHeight - m_lineHeight) / 2 : 0;
  m_textLeft = HasStyle(list_style::kCentred) ? (m_cellWidth - m_widest) / 2 : 0;
}

int CDrawList::SetItems(const std::vector<std::string>& items, views::CZQView* view) {
  m_items.insert(m_items.end(), items.begin(), items.end());
  const QFontMetrics metrics(ListFont(m_font));
  m_lineHeight = metrics.height() + metrics.leading();
  m_widest = 0;
  for (const std::string& item : m_items) {
    m_widest = std::max(m_widest, metrics.horizontalAdvance(QString::fromStdString(item)));
  }
  Layout(m_rect.width(), m_rect.height());
  m_cursorColumn = 0;
  m_cursorRow = 0;
  if (view != nullptr) {
    // A view smaller than the list: the list takes the view's size less the scroll bar it needs.
    const QRect client = view->ViewRect();
    QSize size = client.size();
    bool shrink = false;
    if (client.width() < m_rect.width()) {
      size.setHeight(size.height() - kListScrollBar);
      shrink = true;
    }
    if (client.height() < m_rect.height()) {
      size.setWidth(size.width() - kListScrollBar);
      shrink = true;
    }
    if (shrink) Resize(size, view);
  }
  return ItemCount();
}

int CDrawList::Resize(const QSize& size, views::CZQView* view) {
  Layout(size.width(), size.height());
  if (view != nullptr) {
    view->SetScrollExtent(m_rect.width(), m_rect.height(), 2);
    m_oldRect = m_rect;
    view->RedrawRect(m_rect);
  }
  return 1;
}

QPoint CDrawList::CellFromIndex(int index) const {
  if (index < 0 || index > ItemCount()) return {-1, -1};
  if (HasStyle(list_style::kColumnMajor)) return {index / m_rows, index % m_rows};
  return {index % m_columns, index / m_columns};
}

int CDrawList::IndexFromCell(int column, int row) const {
  if (column < 0 || row < 0) return -1;
  return HasStyle(list_style::kColumnMajor) ? column * m_rows + row : row * m_columns + column;
}

bool CDrawList::GetItemRect(int index, QRect& out) const {
  if (index < 0 || index >= ItemCount()) return false;
  const QPoint cell = CellFromIndex(index);
  out = QRect(m_rect.left() + cell.x() * m_cellWidth, m_rect.top() + kListTopGap + cell.y() * m_cellHeight,
              m_cellWidth, m_cellHeight);
  if (HasStyle(list_style::kCursorIcon) && m_textLeft < kIconWidth) out.setLeft(out.left() - (kIconWidth - m_textLeft));
  return true;
}

QRect CDrawList::TextRect(int index) const {
  QRect cell;
  if (!GetItemRect(index, cell)) return {};
  const int indent = HasStyle(list_style::kCursorIcon) && m_textLeft < kIconWidth ? kIconWidth : m_textLeft;
  const QFontMetrics metrics(ListFont(m_font));
  const QString text = QString::fromStdString(m_items[static_cast<std::size_t>(index)]);
  return QRect(cell.left() + indent, cell.top() + m_textTop, metrics.horizontalAdvance(text), metrics.height());
}

int CDrawList::GetCurrentIndex() const { return HasStyle(list_style::kMultiple) ? -1 : ItemAtCursor(); }

int CDrawList::IsSelected(int index) const {
  if (HasStyle(list_style::kMultiple)) {
    const auto found = std::find(m_selected.begin(), m_selected.end(), index);
    return found == m_selected.end() ? -1 : static_cast<int>(found - m_selected.begin());
  }
  return index == ItemAtCursor() ? index : -1;
}

const settings::CColorItem* CDrawList::TextColourOf(int index) const {
  const QPoint cell = CellFromIndex(index);
  if (HasStyle(list_style::kCheckerboard) && (cell.x() + cell.y()) % 2 == 0 && m_colours.alternate != nullptr) {
    return m_colours.alternate;
  }
  return m_colours.normal;
}

void CDrawList::RedrawItem(int index, views::CZQView* view) {
  QRect rect;
  if (view == nullptr || !GetItemRect(index, rect)) return;
  m_oldRect = rect;
  view->RedrawRect(rect);
}

void CDrawList::MoveCursorTo(int column, int row, views::CZQView* view) {
  RedrawItem(ItemAtCursor(), view);
  m_cursorColumn = column;
  m_cursorRow = row;
  RedrawItem(ItemAtCursor(), view);
}

int CDrawList::Select(int index, views::CZQView* view) {
  if (index < 0 || index >= ItemCount()) return -1;
  if (HasStyle(list_style::kMultiple)) {
    const auto found = std::find(m_selected.begin(), m_selected.end(), index);
    if (found != m_selected.end()) {
      m_selected.erase(found);
    } else {
      m_selected.push_back(index);
    }
  }
  const QPoint cell = CellFromIndex(index);
  MoveCursorTo(cell.x(), cell.y(), view);
  return index;
}

int CDrawList::OnCursorKey(int key, int, std::uint32_t flags, views::CZQView* view) {
  if (m_items.empty()) return 0;
  const bool multiple = HasStyle(list_style::kMultiple);
  if (key == platform::vk::kReturn) {
    if (!multiple) return 0;
    Select(ItemAtCursor(), view);
    return 1;
  }
  if ((key == 'C' || key == 'c') && (flags & childframe::kKeyModifierAlt) != 0) {
    if (!multiple) return 0;
    m_selected.clear();
    if (view != nullptr) {
      m_oldRect = view->ViewRect();
      view->RedrawRect(m_oldRect);
    }
    return 1;
  }
  const QPoint last = CellFromIndex(ItemCount());
  const int cl = last.x();
  const int rl = last.y();
  int column = m_cursorColumn;
  int row = m_cursorRow;
  const auto pastEnd = [&] { return row >= rl && column >= cl; };
  switch (key) {
    case platform::vk::kLeft:
      column = column <= 0 ? m_columns - 1 : column - 1;
      if (pastEnd()) column = std::max(cl - 1, 0);
      break;
    case platform::vk::kUp:
      row = row <= 0 ? m_rows - 1 : row - 1;
      if (pastEnd()) row = std::max(rl - 1, 0);
      break;
    case platform::vk::kRight:
      ++column;
      if (pastEnd() || column >= m_columns) column = 0;
      break;
    case platform::vk::kDown:
      ++row;
      if (pastEnd() || row >= m_rows) row = 0;
      break;
    default:
      return 0;
  }
  MoveCursorTo(column, row, view);
  return 1;
}

int CDrawList::HitTest(QPoint point, views::CZQView* view, bool toggle, std::uint32_t) {
  for (int i = 0; i < ItemCount(); ++i) {
    if (!TextRect(i).contains(point)) continue;
    if (toggle) {
      Select(i, view);
    } else if (ItemAtCursor() != i) {
      const QPoint cell = CellFromIndex(i);
      MoveCursorTo(cell.x(), cell.y(), view);
    }
    return i + 1;
  }
  return 0;
}

int CDrawList::OnActivate(std::uint32_t, int, int, views::CZQView* view) {
  if (view == nullptr) return 0;
  return view->OnHotKey(platform::vk::kReturn, 0, 0, view) != views::kHotKeyUnhandled ? 1 : 0;
}

void CDrawList::OnDraw(CChartDC& dc, const QRect& clip) {
  QPainter* painter = dc.Painter();
  if (painter == nullptr) return;
  painter->save();
  painter->setFont(ListFont(m_font));
  painter->setBackgroundMode(Qt::TransparentMode);
  const QColor selectedBack = m_colours.selectedBack != nullptr ? m_colours.selectedBack->GetQColor() : QColor(Qt::darkBlue);
  const int cursor = ItemAtCursor();
  for (int i = 0; i < ItemCount(); ++i) {
    const QRect text = TextRect(i);
    if (!text.intersects(clip)) continue;
    const settings::CColorItem* colour = TextColourOf(i);
    if (HasStyle(list_style::kMultiple) && IsSelected(i) >= 0) {
      painter->fillRect(text, selectedBack);
      if (m_colours.selectedText != nullptr) colour = m_colours.selectedText;
    }
    painter->setPen(colour != nullptr ? colour->GetQColor() : QColor(Qt::white));
    painter->drawText(text, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                      QString::fromStdString(m_items[static_cast<std::size_t>(i)]));
    if (i != cursor) continue;
    if (!m_cursorIcon.isNull()) {
      m_cursorIcon.paint(painter, QRect(text.left() - kIconWidth, text.top(), kIconWidth, std::min(kIconWidth, text.height())));
    } else {
      painter->setPen(QPen(ColourOf(kListCursorFrame), 1));
      painter->setBrush(Qt::NoBrush);
      painter->drawRect(text.adjusted(-1, -1, 0, 0));
    }
  }
  painter->restore();
}

}  // namespace charts
