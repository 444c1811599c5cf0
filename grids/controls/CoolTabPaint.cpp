// How a tab strip measures itself, decides which page items are visible and paints its background,
// items, overflow arrows, add area and close boxes. Painting is the layout: each painted item keeps
// its rectangle, and the hit tests use it.

#include <QtCore/QBuffer>
#include <QtGui/QFontMetrics>
#include <QtGui/QImageReader>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStyle>

#include <algorithm>
#include <charconv>

#include "foundation/ProgramPaths.h"
#include "foundation/SystemTests.h"
#include "grids/controls/COrvCoolTab.h"
#include "grids/controls/CTabAddButton.h"
#include "platform/FileBytes.h"
#include "platform/Profile.h"
#include "settings/CFocusImageList.h"
#include "settings/CSysConfig.h"
#include "settings/DrawHelpers.h"

namespace grids {
namespace {

using settings::ColorRef;
using settings::MakeColorRef;

constexpr ColorRef kStripFill = MakeColorRef(255, 255, 255);
constexpr ColorRef kDarkStripFill = MakeColorRef(0x48, 0x48, 0x48);
constexpr ColorRef kEdgeBand = MakeColorRef(136, 164, 190);
constexpr ColorRef kClassicPageText = MakeColorRef(247, 243, 233);
constexpr ColorRef kClassicPressedText = MakeColorRef(255, 0, 0);
constexpr ColorRef kClassicFixedText = MakeColorRef(255, 255, 0);
constexpr ColorRef kClassicActive = MakeColorRef(212, 208, 200);
constexpr ColorRef kClassicSeparator = MakeColorRef(128, 128, 128);
// Picture files (face 2) and the left-bar item's pictures (face 1).
constexpr const char* kLeftArrowFile = "LabelMenuLeft.bmp";
constexpr const char* kRightArrowFile = "LabelMenuRight.bmp";
constexpr const char* kAddFile = "Label_AddMenu.png";
constexpr const char* kCloseFile = "label_close.png";
constexpr const char* kItemBackFile = "TabItemBack.png";
constexpr const char* kTreeLeftFile = "TreeLeft.bmp";
constexpr const char* kTreeRightFile = "TreeRight.bmp";
// Picture files are small; a bigger one is not a picture of a strip.
constexpr std::size_t kMaxPictureBytes = std::size_t{4} << 20;
// Pieces of the edge sprite sheet (columns of horizontal strips, rows of vertical ones).
struct Span {
  int from;
  int to;
};
constexpr Span kEdgeLeftEnd{0, 16};
constexpr Span kEdgeSeparator{197, 213};
constexpr Span kEdgeBody{54, 151};
constexpr Span kEdgeSelectedLeft{426, 442};
constexpr Span kEdgeSelectedRight{622, 638};
constexpr Span kEdgeSelectedBody{475, 479};
constexpr int kCell = 16;
// The width a close box takes at the end of a page item.
constexpr int kCloseRoom = 14;

QColor Colour(ColorRef colour) { return settings::ToQColor(colour); }

void Frame(QPainter& painter, const QRect& rect, ColorRef colour) {
  painter.setPen(Colour(colour));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(rect.adjusted(0, 0, -1, -1));
}

void Gradient(QPainter& painter, const QRect& rect, ColorRef from, ColorRef to, int direction) {
  if (rect.isEmpty()) return;
  if (from == to) {
    painter.fillRect(rect, Colour(from));
    return;
  }
  settings::GradientFillRect(painter, rect, from, to, direction != 0);
}

// What DrawItem is told about an item's place among its neighbours.
struct ItemMarks {
  bool first = false;
  bool last = false;
  bool leftArrow = false;
  bool rightArrow = false;
  bool afterSelected = false;
  bool fixed = false;
  bool rightFixed = false;
  bool page = false;
  bool highlighted = false;  // a page item that is selected or hot
  int cell = 0;  // two-row or equal-width cell width; 0 otherwise
};

}  // namespace

// --- Appearance ---

settings::ColorRef ParseTabColour(std::string_view text, settings::ColorRef fallback) {
  if (text.empty()) return fallback;
  int parts[3] = {0, 0, 0};
  std::size_t start = 0;
  int count = 0;
  while (count < 3 && start <= text.size()) {
    const std::size_t comma = text.find(',', start);
    std::string_view part = text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
    while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
    if (part.empty() || error != std::errc() || end != part.data() + part.size()) return fallback;
    parts[count++] = std::clamp(value, 0, 255);
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  if (count == 0) return fallback;
  return MakeColorRef(parts[0], parts[1], parts[2]);
}

void CCoolTabAppearance::Load(const std::string& file, std::string_view prefix) {
  const std::string p(prefix);
  auto text = [&](const char* name) {
    return platform::ReadProfileString(file, cool_tab::kTabSection, p + name, "");
  };
  auto colour = [&](const char* name, ColorRef& out) { out = ParseTabColour(text(name), out); };
  auto number = [&](const char* name, int& out) {
    const std::string value = text(name);
    if (!value.empty()) out = platform::ParseProfileInt(value);
  };
  int mode = advanced ? 1 : 0;
  number("页签使用高级模式显示", mode);
  advanced = mode == 1;
  colour("背景开始颜色", backStart);
  colour("背景终止颜色", backEnd);
  number("背景方向", backDirection);
  backPicture = text("label_back");
  edgeTop = text("label_top");
  edgeLeft = text("label_left");
  edgeRight = text("label_right");
  colour("选中开始颜色", selectedStart);
  colour("选中终止颜色", selectedEnd);
  number("选中方向", selectedDirection);
  colour("固定文本颜色", fixedText);
  colour("鼠标按下文本颜色", pressedText);
  colour("标准文本颜色", standardText);
  colour("激活颜色", active);
  colour("竖线颜色", separator);
  colour("选中文本颜色", selectedText);
}

QImage LoadTabPicture(std::string_view name, int face, bool whiteTransparent) {
  if (name.empty() || !foundation::IsPlainFileName(name)) return {};
  const std::string path =
      foundation::GetAppDirectory() + "Face/" + std::to_string(face) + "/images/" + std::string(name);
  std::string bytes;
  if (platform::ReadWholeFile(path, bytes, kMaxPictureBytes) != platform::FileReadResult::kOk) return {};
  QByteArray data(bytes.data(), static_cast<qsizetype>(bytes.size()));
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  // The reader decides by the content; a truncated or foreign file gives no picture.
  QImageReader reader(&buffer);
  reader.setDecideFormatFromContent(true);
  QImage image = reader.read();
  if (image.isNull()) return {};
  image = image.convertToFormat(QImage::Format_ARGB32);
  if (whiteTransparent) {
    for (int y = 0; y < image.height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
      for (int x = 0; x < image.width(); ++x) {
        if ((line[x] & 0xFFFFFF) == 0xFFFFFF) line[x] = 0;
      }
    }
  }
  return image;
}

void COrvCoolTab::LoadAppearance(std::string_view prefix) {
  m_appearance = CCoolTabAppearance{};
  m_appearance.Load(foundation::GetAdvanceFileCfgPath(), prefix);
  for (QImage& picture : m_pictures) picture = QImage();
  auto at = [this](CoolTabPicture picture) -> QImage& { return m_pictures[static_cast<std::size_t>(picture)]; };
  at(CoolTabPicture::kLeftArrow) = LoadTabPicture(kLeftArrowFile, 2, true);
  at(CoolTabPicture::kRightArrow) = LoadTabPicture(kRightArrowFile, 2, true);
  if ((m_style & cool_tab::kAddArea) != 0) at(CoolTabPicture::kAdd) = LoadTabPicture(kAddFile, 2);
  if ((m_style & cool_tab::kCloseBoxes) != 0) at(CoolTabPicture::kClose) = LoadTabPicture(kCloseFile, 2);
  at(CoolTabPicture::kBackground) = LoadTabPicture(m_appearance.backPicture, 2);
  std::string edge;
  if (IsHorizontal()) {
    edge = m_appearance.edgeTop;
  } else if ((m_style & cool_tab::kLeftSide) != 0) {
    edge = m_appearance.edgeLeft;
  } else if ((m_style & cool_tab::kRightSide) != 0) {
    edge = m_appearance.edgeRight;
  }
  at(CoolTabPicture::kEdge) = LoadTabPicture(edge, 2);
  at(CoolTabPicture::kItemBack) = LoadTabPicture(kItemBackFile, 2);
}

bool COrvCoolTab::HasPicture(CoolTabPicture picture) const {
  return !m_pictures[static_cast<std::size_t>(picture)].isNull();
}

// --- Measuring ---

int CoolTabRowsFor(int pageItems, bool smallScreen) { return pageItems > (smallScreen ? 9 : 12) ? 2 : 1; }

QSize COrvCoolTab::CalcLayout() {
  if (IsListMode()) return {-1, -1};
  const QFontMetrics metrics(StripFont());
  const int width = metrics.horizontalAdvance(QLatin1Char('A')) + 1;
  const int h = metrics.height() + 4;
  int height = h;
  if ((m_style & cool_tab::kTwoRows) != 0) {
    m_rows = static_cast<std::int16_t>(CoolTabRowsFor(GetItemCount(), foundation::IsSmallScreen()));
    height = m_rows == 2 ? 2 * h + h / 2 : h + h / 4;
  }
  if (m_subStrip != nullptr && m_subStripShown) height += m_subStrip->CalcLayout().height();
  return {width, height};
}

int COrvCoolTab::GetPreferredRect(QRect& out) {
  if (m_left.empty() && m_pages.empty() && m_right.empty()) {
    out = QRect();
    return 0;
  }
  const QSize size = CalcLayout();
  out = QRect(0, 0, size.width(), size.height() + size.height() / 5);
  return 1;
}

int COrvCoolTab::GetReservedWidth() const {
  int width = 4 + m_buttonWidth;
  for (const auto& item : m_right) width += TextWidth(item->text) + 12;
  return width;
}

int COrvCoolTab::EnsureVisible(int n) {
  if (n < 0 || n >= static_cast<int>(m_pages.size())) {
    LayoutButtons();
    return -1;
  }
  const bool horizontal = IsHorizontal();
  const int length = horizontal ? width() : height();
  const int spanEnd = length - GetReservedWidth() - 1;
  int spanStart = 1 + 11 + 16;
  for (const auto& item : m_left) spanStart += TextWidth(item->text) + 12;
  if (n < m_firstVisible) {
    m_firstVisible = static_cast<std::int16_t>(n);
  } else if (length > 0) {
    // A strip not laid out yet has no span: what fits is decided once it has its size.
    const int count = static_cast<int>(m_pages.size());
    const bool twoRows = (m_style & cool_tab::kTwoRows) != 0 && m_rows == 2;
    const int perRow = twoRows ? (count + 1) / 2 : count;
    const int column = perRow > 0 ? n % perRow : n;
    const int rowStart = n - column;
    const bool edge = HasPicture(CoolTabPicture::kEdge);
    int end = spanEnd;
    for (int c = column; c >= 0; --c) {
      end -= TextWidth(m_pages[static_cast<std::size_t>(rowStart + c)]->text) + 12 + (horizontal && edge ? 16 : 0);
      if (end <= spanStart) {
        m_firstVisible = static_cast<std::int16_t>(std::clamp(rowStart + c + 1, 0, count - 1));
        break;
      }
    }
  }
  LayoutButtons();
  return 1;
}

void COrvCoolTab::Layout() {
  if (width() <= 0 || height() <= 0) return;
  QImage scratch(size(), QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&scratch);
  PaintStrip(painter);
}

// --- Painting ---

class CoolTabPainter {
 public:
  CoolTabPainter(COrvCoolTab& strip, QPainter& painter) : s(strip), p(painter), horizontal(strip.IsHorizontal()) {
    p.setFont(s.StripFont());
    edge = s.HasPicture(CoolTabPicture::kEdge);
    closeBoxes = s.HasPicture(CoolTabPicture::kClose);
    const CCoolTabAppearance& a = s.m_appearance;
    advanced = a.advanced;
    // Light classic texts are meant for a dark strip; on the white fill they are drawn dark.
    lightFill = (s.m_style & cool_tab::kDarkFill) == 0 && !s.HasPicture(CoolTabPicture::kBackground) && !advanced;
  }

  void Paint();

 private:
  const QImage& Picture(CoolTabPicture picture) const { return s.m_pictures[static_cast<std::size_t>(picture)]; }
  // Length of the strip along its direction, and the cross extent.
  int Along(const QRect& r) const { return horizontal ? r.left() : r.top(); }
  int AlongEnd(const QRect& r) const { return horizontal ? r.right() + 1 : r.bottom() + 1; }
  QRect Place(int from, int length) const {
    return horizontal ? QRect(from, area.top(), length, area.height()) : QRect(area.left(), from, area.width(), length);
  }
  // A piece of the edge sprite sheet stretched over the target.
  void EdgePiece(Span span, const QRect& target) {
    const QImage& sheet = Picture(CoolTabPicture::kEdge);
    const QRect source = horizontal ? QRect(span.from, 0, span.to - span.from, sheet.height())
                                    : QRect(0, span.from, sheet.width(), span.to - span.from);
    p.drawImage(target, sheet, source);
  }
  QRect Cell(int at, const QRect& item) const {
    return horizontal ? QRect(at, item.top(), kCell, item.height()) : QRect(item.left(), at, item.width(), kCell);
  }
  void Background();
  int ItemWidth(CCoolTabItem& item, const ItemMarks& marks) const;
  // The normal pass: returns the position after the item, or -1 when the item did not fit.
  int DrawItem(CCoolTabItem& item, int position, int end, const ItemMarks& marks);
  void DrawHighlighted(CCoolTabItem& item, const ItemMarks& marks);
  void DrawCaption(CCoolTabItem& item, const QRect& textRect, bool highlighted);
  void DrawArrowAfter(const CCoolTabItem& item);
  void DrawAddArea(const CCoolTabItem& item);
  void PageItems(int start, int end);
  void CloseBoxes();
  ColorRef TextColour(const CCoolTabItem& item, bool fixed, bool highlighted) const;

  COrvCoolTab& s;
  QPainter& p;
  bool horizontal;
  bool edge = false;
  bool closeBoxes = false;
  bool advanced = false;
  bool lightFill = false;
  QRect area;
  QRect twoRowArea;
};

void CoolTabPainter::Background() {
  const QRect client(0, 0, s.width(), s.height());
  const ColorRef fill = (s.m_style & cool_tab::kDarkFill) != 0 ? kDarkStripFill : kStripFill;
  const CCoolTabAppearance& a = s.m_appearance;
  const QImage& back = Picture(CoolTabPicture::kBackground);
  area = client;
  if ((s.m_style & cool_tab::kTwoRows) != 0 && s.m_rows == 2) {
    p.fillRect(client, Colour(kEdgeBand));
    const QRect inner = client.adjusted(2, 2, -2, -2);
    p.fillRect(inner, Colour(fill));
    Frame(p, client, MakeColorRef(0, 0, 0));
    area = client.adjusted(0, 2, 0, -2);
    return;
  }
  p.fillRect(client, Colour(fill));
  if ((s.m_style & cool_tab::kTop) != 0) {
    const QRect band(client.left(), client.bottom() - 1, client.width(), 2);
    p.fillRect(band, Colour(kEdgeBand));
    Frame(p, band, MakeColorRef(0, 0, 0));
    area = QRect(client.left(), client.top(), client.width(), client.height() - 2);
    const QRect framed = client.adjusted(0, 0, 0, -1);
    const QColor grey = QApplication::palette().color(QPalette::Disabled, QPalette::Text);
    p.setPen(grey);
    p.drawLine(framed.topLeft(), framed.topRight());
    p.drawLine(framed.topLeft(), framed.bottomLeft());
    p.setPen(Qt::white);
    p.drawLine(framed.bottomLeft(), framed.bottomRight());
    p.drawLine(framed.topRight(), framed.bottomRight());
    if (!back.isNull()) {
      p.drawImage(area, back);
    } else {
      if (a.advanced) Gradient(p, area, a.backStart, a.backEnd, a.backDirection);
      area.adjust(0, 2, 0, -2);
    }
    return;
  }
  const QRect band = horizontal ? QRect(client.left(), client.top(), client.width(), 2)
                                : QRect(client.left(), client.top(), client.width(), 2);
  p.fillRect(band, Colour(kEdgeBand));
  Frame(p, band, MakeColorRef(0, 0, 0));
  area = client.adjusted(0, 2, 0, 0);
  if (!back.isNull() && horizontal) {
    p.drawImage(area, back);
  } else {
    if (a.advanced) Gradient(p, area, a.backStart, a.backEnd, a.backDirection);
    area.adjust(0, 2, 0, 0);
  }
}

ColorRef CoolTabPainter::TextColour(const CCoolTabItem& item, bool fixed, bool highlighted) const {
  const CCoolTabAppearance& a = s.m_appearance;
  if ((item.flags & cool_tab::kItemDisabled) != 0) return MakeColorRef(128, 128, 128);
  if (advanced) {
    if (fixed && COrvCoolTab::GetDropDownKind(&item) == 0) return a.fixedText;
    return highlighted ? a.pressedText : a.standardText;
  }
  if (highlighted) return kClassicPressedText;
  if (lightFill) return fixed ? MakeColorRef(0, 0, 128) : MakeColorRef(0, 0, 0);
  return fixed ? kClassicFixedText : kClassicPageText;
}

int CoolTabPainter::ItemWidth(CCoolTabItem& item, const ItemMarks& marks) const {
  const int caption = s.TextWidth(item.text);
  int width = 0;
  if (marks.cell > 0 && (s.m_style & cool_tab::kTwoRows) != 0 && s.m_rows == 2) {
    width = item.text.size() < 9 ? caption + 6 + (edge ? 16 : 0) : caption;
    width = std::min(width, marks.cell);
  } else if (marks.cell > 0 && (s.m_style & cool_tab::kEqualWidth) != 0) {
    width = marks.cell;
  } else {
    width = caption + 8;
    if (item.kind != cool_tab::kKindLeftBar) {
      if (edge) width += 8;
      if (marks.page && closeBoxes) width += kCloseRoom;
    }
  }
  if (item.image >= 0) width = 14;
  item.dropDownWidth = 0;
  if (COrvCoolTab::GetDropDownKind(&item) != 0) {
    item.dropDownWidth = static_cast<std::uint16_t>(s.TextWidth(" ▲"));
    width += item.dropDownWidth;
  }
  return width;
}

int CoolTabPainter::DrawItem(CCoolTabItem& item, int position, int end, const ItemMarks& marks) {
  p.setPen(Colour(TextColour(item, marks.fixed, false)));
  int at = position;
  if (marks.leftArrow) {
    const QImage& arrow = Picture(CoolTabPicture::kLeftArrow);
    QRect cell = horizontal ? QRect(at + (edge ? 10 : 0), area.top(), kCell, area.height())
                            : QRect(area.left(), at + (edge ? 10 : 0), area.width(), kCell);
    if (!arrow.isNull()) {
      p.drawImage(QPoint(cell.center().x() - arrow.width() / 2, cell.center().y() - arrow.height() / 2), arrow);
    }
    s.m_leftArrow = cell;
    at += kCell;
  }
  const int width = ItemWidth(item, marks);
  const int margin = (s.m_style & cool_tab::kAddArea) != 0 ? 48 : 16;
  if (at + width + margin > end) return -1;
  const QRect rect = marks.rightFixed ? Place(at + width, width) : Place(at, width);
  if (rect != item.rect) item.rect = rect;
  const bool textItem = item.image < 0;
  if (!edge) {
    const QImage& back = Picture(CoolTabPicture::kItemBack);
    if (horizontal && textItem && !back.isNull()) {
      p.drawImage(rect.adjusted(0, 0, 1, 2), back);
    } else if (horizontal && textItem && !marks.last) {
      p.setPen(Colour(advanced ? s.m_appearance.separator : kClassicSeparator));
      p.drawLine(rect.right(), rect.top() + 2, rect.right(), rect.bottom() - 2);
    } else if (!horizontal) {
      p.setPen(Colour(advanced ? s.m_appearance.separator : kClassicSeparator));
      p.drawLine(rect.left() + 2, rect.bottom(), rect.right() - 2, rect.bottom());
    }
  }
  QRect textRect = rect;
  if (edge && textItem) {
    const bool highlighted = marks.highlighted;
    if (!highlighted) {
      EdgePiece(kEdgeLeftEnd, Cell(Along(rect), rect));
      if (!marks.first) EdgePiece(kEdgeSeparator, Cell(Along(rect), rect));
    }
    if (marks.last) EdgePiece(kEdgeSeparator, Cell(AlongEnd(rect), rect));
    textRect = horizontal ? rect.adjusted(kCell, 1, 0, 0) : rect.adjusted(0, kCell, 0, 0);
    if (!highlighted) EdgePiece(kEdgeBody, textRect);
    if (marks.page && (!horizontal || closeBoxes)) textRect = horizontal ? textRect.adjusted(-10, 0, 0, 0) : textRect.adjusted(0, -10, 0, 0);
  }
  // The caption leaves the close box free.
  if (marks.page && closeBoxes) textRect = horizontal ? textRect.adjusted(0, 0, -kCloseRoom, 0) : textRect.adjusted(0, 0, 0, -kCloseRoom);
  p.setPen(Colour(TextColour(item, marks.fixed, false)));
  DrawCaption(item, textRect, false);
  if (marks.rightArrow) DrawArrowAfter(item);
  if (marks.last && !marks.fixed && (s.m_style & cool_tab::kAddArea) != 0) DrawAddArea(item);
  return at + width;
}

void CoolTabPainter::DrawArrowAfter(const CCoolTabItem& item) {
  const QImage& arrow = Picture(CoolTabPicture::kRightArrow);
  const int at = AlongEnd(item.rect) + (horizontal ? (edge ? 16 : 5) : (edge ? 16 : 0));
  const QRect cell = horizontal ? QRect(at, area.top(), kCell, area.height()) : QRect(area.left(), at, area.width(), kCell);
  if (!arrow.isNull()) {
    p.drawImage(QPoint(cell.center().x() - arrow.width() / 2, cell.center().y() - arrow.height() / 2), arrow);
  }
  s.m_rightArrow = cell;
}

void CoolTabPainter::DrawAddArea(const CCoolTabItem& item) {
  const QImage& add = Picture(CoolTabPicture::kAdd);
  if (add.isNull()) return;
  const int pieceHeight = std::min(add.height(), 34);
  const QRect source(0, 0, std::min(add.width(), 32), pieceHeight);
  QRect cell;
  if (horizontal) {
    cell = QRect(AlongEnd(item.rect) + 10, area.center().y() - pieceHeight / 2, source.width(), pieceHeight);
  } else {
    cell = QRect(area.center().x() - source.width() / 2, AlongEnd(item.rect) + 16, source.width(), pieceHeight);
  }
  p.drawImage(cell, add, source);
  s.m_addArea = cell;
}

void CoolTabPainter::DrawCaption(CCoolTabItem& item, const QRect& textRect, bool highlighted) {
  if (item.kind == cool_tab::kKindLeftBar && (s.m_style & (cool_tab::kLeftSide | cool_tab::kTop)) != 0) {
    const QImage picture = LoadTabPicture(item.data != 0 ? kTreeLeftFile : kTreeRightFile, 1);
    if (picture.isNull()) return;
    if ((s.m_style & cool_tab::kLeftSide) != 0) {
      p.drawImage(QPoint(item.rect.center().x() - picture.width() / 2, item.rect.top()), picture);
    } else {
      p.drawImage(QPoint(item.rect.left(), item.rect.center().y() - picture.height() / 2), picture);
    }
    return;
  }
  if (item.image >= 0) {
    if (settings::CFocusImageList* icons = settings::GetSysConfig()->FormulaIcons()) {
      icons->Draw(p, item.image, item.rect.left(), item.rect.top(), settings::CFocusImageList::kStyleTransparent, QRect());
    }
    return;
  }
  const bool dropDown = COrvCoolTab::GetDropDownKind(&item) != 0;
  const QString caption = QString::fromStdString(item.text);
  if (dropDown) {
    const QString marker = (s.m_style & cool_tab::kTop) != 0 ? QStringLiteral(" ▼") : QStringLiteral(" ▲");
    p.drawText(textRect, Qt::AlignCenter | Qt::TextSingleLine, caption + marker);
    return;
  }
  if (horizontal) {
    const QString shown = QFontMetrics(p.font()).elidedText(caption, Qt::ElideRight, std::max(textRect.width(), 0));
    p.drawText(textRect, Qt::AlignCenter | Qt::TextSingleLine, shown);
    return;
  }
  // Vertical strips: one character (two bytes of a wide character, or two narrow ones) a line.
  QStringList lines;
  QString line;
  int units = 0;
  for (const QChar c : caption) {
    const int w = c.unicode() < 0x80 ? 1 : 2;
    if (units + w > 2 && !line.isEmpty()) {
      lines << line;
      line.clear();
      units = 0;
    }
    line += c;
    units += w;
  }
  if (!line.isEmpty()) lines << line;
  const int lineHeight = QFontMetrics(p.font()).height();
  int y = textRect.top() + (textRect.height() - static_cast<int>(lines.size()) * lineHeight) / 2 - 1;
  for (const QString& text : lines) {
    p.drawText(QRect(textRect.left(), y, textRect.width(), lineHeight), Qt::AlignHCenter | Qt::TextSingleLine, text);
    y += lineHeight;
  }
  (void)highlighted;
}

void CoolTabPainter::DrawHighlighted(CCoolTabItem& item, const ItemMarks& marks) {
  if (item.rect.isEmpty()) return;
  const CCoolTabAppearance& a = s.m_appearance;
  QRect rect = item.rect;
  QRect textRect = rect;
  ColorRef text = TextColour(item, false, true);
  if (advanced && edge) {
    if (!marks.first && !marks.afterSelected) EdgePiece(kEdgeSeparator, Cell(Along(rect) - kCell, rect));
    EdgePiece(kEdgeSelectedLeft, Cell(Along(rect), rect));
    EdgePiece(kEdgeSelectedRight, Cell(AlongEnd(rect), rect));
    const QRect body = horizontal ? rect.adjusted(kCell, 0, 0, 0) : rect.adjusted(0, kCell, 0, 0);
    EdgePiece(kEdgeSelectedBody, body);
    textRect = horizontal ? rect.adjusted(kCell - (closeBoxes ? 10 : 0), 1, 0, 0) : rect.adjusted(0, kCell - 10, 0, 0);
  } else if (advanced) {
    text = a.selectedText;
    const QImage& back = Picture(CoolTabPicture::kItemBack);
    if (horizontal && item.image < 0 && !back.isNull()) {
      p.drawImage(rect.adjusted(0, 0, 1, 2), back);
    } else {
      QRect fill = rect.adjusted(0, -1, 0, 0);
      if (horizontal) {
        fill.setRight(fill.right() - item.dropDownWidth);
      } else {
        fill.setBottom(fill.bottom() - item.dropDownWidth);
      }
      Gradient(p, fill, a.selectedStart, a.selectedEnd, a.selectedDirection);
    }
  } else {
    rect.adjust(-1, 0, 0, 0);
    const bool twoRows = (s.m_style & cool_tab::kTwoRows) != 0 && s.m_rows == 2;
    if ((s.m_style & cool_tab::kTop) != 0) {
      rect.adjust(0, -1, 0, 1);
      Frame(p, rect, MakeColorRef(255, 255, 255));
      if (!twoRows) {
        const QRect inside = rect.adjusted(1, 1, -1, 0);
        p.fillRect(inside, Colour(kClassicActive));
        p.setPen(Qt::black);
        p.drawLine(rect.right(), rect.top(), rect.right(), rect.bottom());
      }
    } else {
      Frame(p, rect, MakeColorRef(0, 0, 0));
      if (!twoRows) p.fillRect(rect.adjusted(1, -1, -1, -1), Colour(kClassicActive));
    }
  }
  // The caption leaves the close box free, as on the other tabs.
  if (marks.page && closeBoxes && item.image < 0) {
    textRect = horizontal ? textRect.adjusted(0, 0, -kCloseRoom, 0) : textRect.adjusted(0, 0, 0, -kCloseRoom);
  }
  p.setPen(Colour(text));
  DrawCaption(item, textRect, true);
}

void CoolTabPainter::PageItems(int start, int end) {
  auto& pages = s.m_pages;
  const int count = static_cast<int>(pages.size());
  for (auto& item : pages) {
    item->rect = QRect();
    item->closeRect = QRect();
  }
  if (count == 0) return;
  const bool twoRows = (s.m_style & cool_tab::kTwoRows) != 0 && s.m_rows == 2;
  if (twoRows) {
    const int rows = 2;
    const int rowHeight = area.height() / rows;
    const int perRow = (count + 1) / rows;
    const int first = horizontal ? start + 2 : start;
    const int cell = perRow > 0 ? (end - first) / perRow : 0;
    const QRect saved = area;
    for (int i = 0; i < count; ++i) {
      const int row = perRow > 0 ? i / perRow : 0;
      const int column = perRow > 0 ? i % perRow : 0;
      area = QRect(saved.left(), saved.top() + row * rowHeight, saved.width(), rowHeight);
      ItemMarks marks;
      marks.page = true;
      marks.cell = cell;
      marks.first = column == 0;
      marks.last = column == perRow - 1 || i == count - 1;
      marks.highlighted = i == s.m_selected || i == s.m_hot;
      DrawItem(*pages[static_cast<std::size_t>(i)], first + column * cell, end + cell, marks);
    }
    area = saved;
    return;
  }
  const bool equal = (s.m_style & cool_tab::kEqualWidth) != 0;
  const int cell = equal ? (end - start) / count : 0;
  if (equal && cell < 1) return;
  int position = start;
  const int firstVisible = std::clamp<int>(s.m_firstVisible, 0, count - 1);
  for (int i = firstVisible; i < count; ++i) {
    CCoolTabItem& item = *pages[static_cast<std::size_t>(i)];
    ItemMarks marks;
    marks.page = true;
    marks.cell = cell;
    marks.first = i == firstVisible;
    marks.last = i == count - 1;
    marks.leftArrow = marks.first && i != 0;
    marks.afterSelected = i == s.m_selected + 1 && s.m_selected >= 0;
    marks.highlighted = i == s.m_selected || i == s.m_hot;
    if (marks.leftArrow) s.m_leftArrowItem = i;
    const int next = DrawItem(item, position, end, marks);
    if (next < 0) {
      item.rect = QRect();
      s.m_rightArrowItem = i;
      if (i > firstVisible) {
        CCoolTabItem& before = *pages[static_cast<std::size_t>(i - 1)];
        ItemMarks again;
        again.page = true;
        again.last = true;
        again.rightArrow = true;
        again.first = i - 1 == firstVisible;
        again.highlighted = i - 1 == s.m_selected || i - 1 == s.m_hot;
        DrawItem(before, Along(before.rect), AlongEnd(before.rect) + 48 + 16, again);
      }
      return;
    }
    position = next;
    if (s.m_overlap < 6) position -= s.m_overlap;
  }
}

void CoolTabPainter::CloseBoxes() {
  if (!closeBoxes) return;
  const QImage& picture = Picture(CoolTabPicture::kClose);
  const int pieceWidth = std::min(16, picture.width());
  for (int i = std::max<int>(s.m_firstVisible, 0); i < static_cast<int>(s.m_pages.size()); ++i) {
    CCoolTabItem& item = *s.m_pages[static_cast<std::size_t>(i)];
    if (item.rect.isEmpty()) break;
    // The piece sits inside the end of the item; its box is the middle of the piece.
    const QRect source(i == s.m_hotClose ? 16 : 0, 0, pieceWidth, picture.height());
    QPoint at;
    if (horizontal) {
      at = QPoint(item.rect.right() + 1 - kCloseRoom - 2, item.rect.center().y() - picture.height() / 2);
    } else {
      at = QPoint(item.rect.center().x() - pieceWidth / 2, item.rect.bottom() + 1 - kCloseRoom - 2);
    }
    p.drawImage(at, picture, source);
    item.closeRect = QRect(at.x() + 3, at.y() + picture.height() / 2 - 5, 10, 10);
  }
}

void CoolTabPainter::Paint() {
  Background();
  s.m_leftArrowItem = -1;
  s.m_rightArrowItem = -1;
  s.m_leftArrow = QRect();
  s.m_rightArrow = QRect();
  s.m_addArea = QRect();
  const int reserved = s.GetReservedWidth();
  const int start = Along(area) + (horizontal ? 11 : 0);
  const int end = AlongEnd(area) - reserved;
  // Left fixed items.
  int position = start;
  const int leftCount = static_cast<int>(s.m_left.size());
  for (auto& item : s.m_left) item->rect = QRect();
  for (int i = 0; i < leftCount; ++i) {
    CCoolTabItem& item = *s.m_left[static_cast<std::size_t>(i)];
    ItemMarks marks;
    marks.fixed = true;
    const bool afterLeftBar = i > 0 && s.m_left[static_cast<std::size_t>(i - 1)]->kind == cool_tab::kKindLeftBar;
    marks.first = i == 0 || afterLeftBar;
    marks.last = i == leftCount - 1;
    const int next = DrawItem(item, position, end, marks);
    if (next < 0) break;
    position = next;
  }
  // Page items.
  const int pageStart = leftCount > 0 ? position + (horizontal ? 11 : 0) : Along(area) + 5;
  PageItems(pageStart, end);
  if (s.m_pages.empty() && horizontal && (s.m_style & cool_tab::kAddArea) != 0) {
    CCoolTabItem anchor;
    anchor.rect = Place(pageStart - 10, 0);
    DrawAddArea(anchor);
  }
  // The selected and then the hot item on top.
  const int selected = s.m_selected;
  const int hot = s.m_hot;
  for (const int index : {selected, hot}) {
    if (index < 0 || index >= static_cast<int>(s.m_pages.size())) continue;
    if (index == hot && hot == selected && index != selected) continue;
    ItemMarks marks;
    marks.page = true;
    marks.first = index == s.m_firstVisible;
    marks.afterSelected = selected >= 0 && index == selected + 1;
    DrawHighlighted(*s.m_pages[static_cast<std::size_t>(index)], marks);
    if (hot == selected) break;
  }
  CloseBoxes();
  // Right fixed items at the far end.
  QRect saved = area;
  if ((s.m_style & cool_tab::kTwoRows) != 0 && s.m_rows == 2) area.setHeight(area.height() / 2);
  position = AlongEnd(saved) - reserved;
  for (auto& item : s.m_right) {
    item->rect = QRect();
    ItemMarks marks;
    marks.fixed = true;
    marks.rightFixed = true;
    const int next = DrawItem(*item, position, AlongEnd(saved) + 48, marks);
    if (next < 0) break;
    position = next;
  }
  area = saved;
}

void COrvCoolTab::PaintStrip(QPainter& painter) {
  CoolTabPainter(*this, painter).Paint();
}

void COrvCoolTab::OnPaint(QPainter& painter, const QRect&) {
  if (IsListMode()) return;
  // One off-screen picture per paint, copied to the window at once.
  QPixmap back(size() * devicePixelRatioF());
  back.setDevicePixelRatio(devicePixelRatioF());
  {
    QPainter offscreen(&back);
    PaintStrip(offscreen);
  }
  painter.drawPixmap(0, 0, back);
}

}  // namespace grids
