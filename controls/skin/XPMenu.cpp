#include "controls/skin/XPMenu.h"

#include <QtCore/QPointer>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QStyleOptionMenuItem>
#include <algorithm>

#include "controls/TransparentBitmap.h"

namespace controls {
namespace {

constexpr char kItemDataProperty[] = "xpItemData";
constexpr char kMenuTabWidthProperty[] = "xpTabWidth";
constexpr char kPreparedProperty[] = "xpPrepared";
constexpr int kIconStrip = 22;
constexpr int kTextLeft = 30;
constexpr int kShortcutRightGap = 12;
constexpr int kExtraWidth = 42;
// What the desktop adds to every measured item of a drawn menu, the width of its check mark less
// one: it keeps the widest caption apart from the widest shortcut.
constexpr int kDesktopCheckWidth = 12;

XPMenuImageSource& ImageSource() {
  static XPMenuImageSource source;
  return source;
}

XPMenuStyle* TheStyle() {
  static QPointer<XPMenuStyle> style;
  if (!style) {
    style = new XPMenuStyle;
    if (QCoreApplication::instance() != nullptr) style->setParent(QCoreApplication::instance());
  }
  return style;
}

ColorRef Face() { return GetSysColor(SysColor::ButtonFace); }
ColorRef Highlight() { return GetSysColor(SysColor::Highlight); }

QString WithoutFirstAmpersand(QString caption) {
  const qsizetype at = caption.indexOf(QLatin1Char('&'));
  if (at >= 0) caption.remove(at, 1);
  return caption;
}

QFont BoldOf(QFont font) {
  font.setWeight(QFont::Bold);
  return font;
}

void DrawCheckMark(QPainter& painter, int left, int top, ColorRef colour) {
  // A seven-pixel check mark, three pixels thick.
  const QColor color = ToQColor(colour);
  for (int i = 0; i < 7; ++i) {
    const int y = i < 3 ? top + 2 + i : top + 4 - (i - 2);
    painter.fillRect(QRect(left + i, y, 1, 3), color);
  }
}

}  // namespace

void SetXPMenuProp(QWidget* window, bool on) {
  if (window != nullptr) window->setProperty(kXPMenuProperty, on ? QVariant(1) : QVariant());
}

bool HasXPMenuProp(const QWidget* window) {
  return window != nullptr && window->property(kXPMenuProperty).toInt() == 1;
}

void InstallXPMenuImageSource(XPMenuImageSource source) { ImageSource() = std::move(source); }

std::uint32_t PackXPItemData(int itemHeight, int shortcutWidth, int captionWidth) {
  return (static_cast<std::uint32_t>(itemHeight) & 0xFF) | ((static_cast<std::uint32_t>(shortcutWidth) & 0xFF) << 8) |
         ((static_cast<std::uint32_t>(captionWidth) & 0xFFFF) << 16);
}

QSize MeasureXPMenuItem(std::uint32_t itemData) {
  const int height = static_cast<int>(itemData & 0xFF);
  const int caption = static_cast<int>(itemData >> 16);
  if (height == 0) return {caption + 4, 0};
  return {caption + static_cast<int>((itemData >> 8) & 0xFF) + kExtraWidth, height};
}

std::uint32_t XPItemData(const QAction* action) {
  return action ? action->property(kItemDataProperty).toUInt() : 0;
}

QString XPCaptionOf(const QString& text) {
  const qsizetype tab = text.indexOf(QLatin1Char('\t'));
  return tab < 0 ? text : text.left(tab);
}

QString XPShortcutOf(const QString& text) {
  const qsizetype tab = text.indexOf(QLatin1Char('\t'));
  return tab < 0 ? QString() : text.mid(tab + 1);
}

int XPMenuChar(const QStringList& captions, QChar ch) {
  const QChar wanted = ch.toUpper();
  for (int position = 0; position < captions.size(); ++position) {
    const QString caption = XPCaptionOf(captions[position]).toUpper();
    // Backwards from the second-to-last character: an '&' followed by the character, unless that
    // '&' is the second of a doubled one.
    for (qsizetype i = caption.size() - 2; i >= 0; --i) {
      if (caption[i] != QLatin1Char('&') || caption[i + 1] != wanted) continue;
      if (i > 0 && caption[i - 1] == QLatin1Char('&')) continue;
      return position;
    }
  }
  return -1;
}

int XPMenuChar(const QMenu* menu, QChar ch) {
  if (menu == nullptr) return -1;
  QStringList captions;
  for (const QAction* action : menu->actions()) captions << (action->isSeparator() ? QString() : action->text());
  return XPMenuChar(captions, ch);
}

bool IsXPMenu(const QMenu* menu) { return menu != nullptr && menu->property(kPreparedProperty).toBool(); }

namespace {

// Types a mnemonic: the matching item is made current and carried out as by the Enter key.
class XPMenuKeys : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* menu = qobject_cast<QMenu*>(watched);
    if (menu == nullptr || event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->text().size() != 1 || key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
    const int position = XPMenuChar(menu, key->text().front());
    if (position < 0) return false;
    QAction* action = menu->actions().at(position);
    if (!action->isEnabled()) return true;
    menu->setActiveAction(action);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(menu, &enter);
    return true;
  }
};

}  // namespace

void PrepareXPMenu(QWidget* owner, QMenu* menu, bool on) {
  if (!on || menu == nullptr) return;
  const QFont font = DefaultGuiFont();
  menu->setFont(font);
  menu->setStyle(TheStyle());
  const QFontMetrics metrics(font);
  const QFontMetrics boldMetrics(BoldOf(font));
  const int lineHeight = std::max(metrics.height() + 2, 16);
  const int itemHeight = lineHeight + 4;
  const int separatorHeight = metrics.height() / 2 + 2;

  int widestCaption = 0;
  int widestShortcut = 0;
  int qtTabWidth = 0;
  for (QAction* action : menu->actions()) {
    if (action->isSeparator()) continue;
    // Items without a picture take the command's picture from the image source.
    const std::uint32_t command = action->data().toUInt();
    if (action->icon().isNull() && command != 0 && ImageSource()) action->setIcon(ImageSource()(command));
    const QString text = action->text();
    const QFontMetrics& measure = action == menu->defaultAction() ? boldMetrics : metrics;
    widestCaption = std::max(widestCaption, measure.horizontalAdvance(WithoutFirstAmpersand(XPCaptionOf(text))));
    const QString shortcut = XPShortcutOf(text);
    widestShortcut = std::max(widestShortcut, measure.horizontalAdvance(shortcut));
    qtTabWidth = std::max(qtTabWidth, metrics.horizontalAdvance(shortcut));
    if (QMenu* sub = action->menu(); sub != nullptr && !sub->property(kPreparedProperty).toBool()) {
      QPointer<QWidget> keep(owner);
      QObject::connect(sub, &QMenu::aboutToShow, sub, [keep, sub] { PrepareXPMenu(keep, sub, true); });
    }
  }
  for (QAction* action : menu->actions()) {
    const std::uint32_t data = action->isSeparator() ? static_cast<std::uint32_t>(separatorHeight)
                                                     : PackXPItemData(itemHeight, widestShortcut, widestCaption);
    action->setProperty(kItemDataProperty, data);
  }
  // The menu adds the widest shortcut as it measures it to every item's width by itself.
  menu->setProperty(kMenuTabWidthProperty, qtTabWidth);
  if (!menu->property(kPreparedProperty).toBool()) {
    menu->installEventFilter(new XPMenuKeys(menu));
    menu->setProperty(kPreparedProperty, true);
  }
}

void PaintXPMenuItem(QPainter& painter, const QRect& rect, const XPMenuItemLook& item) {
  const int left = rect.x();
  const int top = rect.y();
  const int right = rect.x() + rect.width();
  const int bottom = rect.y() + rect.height();
  painter.save();
  if (item.selected) {
    CPenSelector pen(painter, Highlight());
    CBrushSelector brush(painter, item.disabled ? HLSTransform(Face(), 73, 0) : HLSTransform(Highlight(), 70, -57));
    painter.drawRect(QRect(left, top, rect.width() - 1, rect.height() - 1));
  } else {
    painter.fillRect(QRect(left, top, kIconStrip, rect.height()), ToQColor(HLSTransform(Face(), 20, 0)));
    painter.fillRect(QRect(left + kIconStrip, top, rect.width() - kIconStrip, rect.height()),
                     ToQColor(HLSTransform(Face(), 75, 0)));
  }
  if (item.separator) {
    const int y = (top + bottom) / 2;
    painter.fillRect(QRect(left + kTextLeft, y, right - 1 - (left + kTextLeft), 1),
                     ToQColor(HLSTransform(Face(), -18, 0)));
    painter.restore();
    return;
  }
  const QString caption = XPCaptionOf(item.text);
  if (caption.isEmpty()) {
    painter.restore();
    return;
  }
  const ColorRef textColour = item.inactive   ? GetSysColor(SysColor::ButtonShadow)
                              : item.disabled ? HLSTransform(Face(), -18, 0)
                                              : GetSysColor(SysColor::MenuText);
  {
    CBoldFontSelector bold(painter, item.defaultItem);
    const int mnemonic = item.hideMnemonic ? Qt::TextHideMnemonic : Qt::TextShowMnemonic;
    painter.setPen(ToQColor(textColour));
    painter.drawText(QRect(left + kTextLeft, top, right - left - kTextLeft, rect.height()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | mnemonic, caption);
    const QString shortcut = XPShortcutOf(item.text);
    if (!shortcut.isEmpty()) {
      painter.drawText(QRect(left, top, right - left - kShortcutRightGap, rect.height()),
                       Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextShowMnemonic, shortcut);
    }
  }
  ColorRef boxColour = 0;
  if (item.checked) {
    boxColour = item.disabled ? HLSTransform(Face(), 73, 0)
                : item.selected ? HLSTransform(Highlight(), 50, -50)
                                : HLSTransform(Highlight(), 70, -57);
    CPenSelector pen(painter, Highlight());
    CBrushSelector brush(painter, boxColour);
    painter.drawRect(QRect(left + 1, top + 1, 18, rect.height() - 3));
  }
  if (!item.icon.isNull()) {
    if (item.disabled || (item.selected && !item.checked)) {
      const bool lifted = item.selected && !item.disabled;
      const ColorRef shadow = lifted ? HLSTransform(Highlight(), 50, -66) : HLSTransform(Face(), -27, 0);
      painter.drawImage(QPoint(left + (lifted ? 4 : 3), top + (lifted ? 4 : 3)), Silhouette(item.icon.pixmap(16, 16).toImage(), shadow));
    }
    if (!item.disabled) {
      const int at = item.selected && !item.checked ? 2 : 3;
      painter.drawPixmap(QPoint(left + at, top + at), item.icon.pixmap(16, 16));
    }
  } else if (item.checked) {
    const int cx = (left + 5 + left + 20) / 2;
    const int cy = (top + bottom) / 2;
    if (item.radio) {
      const ColorRef dot = item.disabled ? HLSTransform(Face(), -27, 0) : GetSysColor(SysColor::MenuText);
      CPenSelector pen(painter, dot);
      CBrushSelector brush(painter, dot);
      painter.drawEllipse(QRect(QPoint(cx - 4, cy - 3), QPoint(cx + 2, cy + 3)));
      painter.fillRect(QRect(cx + 1, cy + 2, 1, 1), ToQColor(boxColour));
    } else {
      DrawCheckMark(painter, left + 5, top + 3 + (rect.height() - 16) / 2, textColour);
    }
  }
  painter.restore();
}

// ---- The style ----

XPMenuStyle::XPMenuStyle() : QProxyStyle() {}

void XPMenuStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                              const QWidget* widget) const {
  const auto* menuItem = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
  if (element != CE_MenuItem || menuItem == nullptr) {
    QProxyStyle::drawControl(element, option, painter, widget);
    return;
  }
  XPMenuItemLook look;
  look.text = menuItem->text;
  look.separator = menuItem->menuItemType == QStyleOptionMenuItem::Separator;
  look.selected = (menuItem->state & State_Selected) != 0;
  look.disabled = (menuItem->state & State_Enabled) == 0;
  look.checked = menuItem->checked && menuItem->checkType != QStyleOptionMenuItem::NotCheckable;
  look.radio = menuItem->checkType == QStyleOptionMenuItem::Exclusive;
  look.defaultItem = menuItem->menuItemType == QStyleOptionMenuItem::DefaultItem;
  look.hideMnemonic = !proxy()->styleHint(SH_UnderlineShortcut, option, widget);
  look.icon = menuItem->icon;
  {
    // Each item is composed off screen and put on the menu in one go.
    CMemoryPaintDC memory(*painter, menuItem->rect);
    if (!memory.isActive()) return;
    memory.setFont(menuItem->font);
    PaintXPMenuItem(memory, menuItem->rect, look);
  }
  if (menuItem->menuItemType == QStyleOptionMenuItem::SubMenu) {
    QStyleOption arrow(*option);
    const int side = 8;
    arrow.rect = QRect(menuItem->rect.right() - side - 4, menuItem->rect.center().y() - side / 2, side, side);
    arrow.palette.setColor(QPalette::ButtonText, ToQColor(GetSysColor(SysColor::MenuText)));
    proxy()->drawPrimitive(PE_IndicatorArrowRight, &arrow, painter, widget);
  }
}

void XPMenuStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                const QWidget* widget) const {
  if (element == PE_PanelMenu || element == PE_FrameMenu) {
    if (element == PE_PanelMenu) painter->fillRect(option->rect, ToQColor(HLSTransform(Face(), 75, 0)));
    CPenSelector pen(*painter, GetSysColor(SysColor::ButtonShadow));
    CBrushSelector brush(*painter, CBrushSelector::kHollowBrush);
    painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
    return;
  }
  QProxyStyle::drawPrimitive(element, option, painter, widget);
}

QSize XPMenuStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                    const QWidget* widget) const {
  const auto* menuItem = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
  const auto* menu = qobject_cast<const QMenu*>(widget);
  if (type != CT_MenuItem || menuItem == nullptr || !IsXPMenu(menu)) {
    return QProxyStyle::sizeFromContents(type, option, size, widget);
  }
  const QList<QAction*> actions = menu->actions();
  std::uint32_t data = 0;
  const bool separator = menuItem->menuItemType == QStyleOptionMenuItem::Separator;
  for (const QAction* action : actions) {
    if (action->isSeparator() == separator) {
      data = XPItemData(action);
      break;
    }
  }
  if (separator) return {1, static_cast<int>(data)};
  const QSize wanted = MeasureXPMenuItem(data);
  return {wanted.width() + kDesktopCheckWidth - menu->property(kMenuTabWidthProperty).toInt(), wanted.height()};
}

int XPMenuStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
  switch (metric) {
    case PM_MenuPanelWidth:
      return 1;
    case PM_MenuHMargin:
    case PM_MenuVMargin:
    case PM_MenuDesktopFrameWidth:
      return 0;
    default:
      return QProxyStyle::pixelMetric(metric, option, widget);
  }
}

}  // namespace controls
