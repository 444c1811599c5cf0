#include "controls/skin/SkinStyle.h"

#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStyleFactory>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QStyleOption>
#include <QtWidgets/QToolBar>

#include "controls/skin/MenuColorScheme.h"
#include "controls/skin/SkinImages.h"

namespace controls {
namespace {

constexpr int kMinMdiButton = 18;
constexpr int kMdiGap = 2;

QColor SchemeColour(std::string_view key, const QColor& fallback) {
  return FromColorRef(GetMenuColor(key, ToColorRef(fallback)));
}

bool HasColour(std::string_view key) { return GetMenuColor(key, kNoMenuColor) != kNoMenuColor; }

// The 7/10 gradient: from `from` to `to` over the left seven tenths, the rest in `to`.
void FillSevenTenths(QPainter& painter, const QRect& rect, const QColor& from, const QColor& to) {
  const int gradientWidth = rect.width() * 7 / 10;
  QLinearGradient gradient(rect.left(), 0, rect.left() + gradientWidth, 0);
  gradient.setColorAt(0, from);
  gradient.setColorAt(1, to);
  painter.fillRect(QRect(rect.left(), rect.top(), gradientWidth, rect.height()), gradient);
  painter.fillRect(QRect(rect.left() + gradientWidth, rect.top(), rect.width() - gradientWidth, rect.height()), to);
}

const QWidget* BarOf(const QWidget* widget) {
  for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
    if (qobject_cast<const QToolBar*>(w) != nullptr || qobject_cast<const QMenuBar*>(w) != nullptr) return w;
  }
  return nullptr;
}

// The rectangles of the maximised page window's buttons, left to right in `area`.
QRect MdiButtonRect(const QRect& area, QStyle::SubControl control) {
  const QSize size = MdiButtonSize();
  int index = 0;
  if (control == QStyle::SC_MdiNormalButton) index = 1;
  if (control == QStyle::SC_MdiCloseButton) index = 2;
  const int x = area.left() + kMdiGap + index * (size.width() + kMdiGap);
  const int y = area.top() + (area.height() - size.height()) / 2;
  return QRect(x, y, size.width(), size.height());
}

}  // namespace

void SetBarStyle(QWidget* bar, int style) {
  if (bar == nullptr) return;
  bar->setProperty(kBarStyleProperty, style);
  bar->update();
}

int BarStyle(const QWidget* bar) { return bar != nullptr ? bar->property(kBarStyleProperty).toInt() : 0; }

std::string SkinLabelOf(const QString& text) {
  QString label = text.left(text.indexOf(QLatin1Char('(')) >= 0 ? text.indexOf(QLatin1Char('(')) : text.size());
  label.remove(QLatin1Char('&'));
  return label.trimmed().toStdString();
}

QSize MdiButtonSize() {
  int width = kMinMdiButton;
  int height = kMinMdiButton;
  QSize image;
  if (GetSkinImageSize("关闭2.bmp", kSkinFace, image)) {
    width = std::max(width, image.width());
    height = std::max(height, image.height());
  }
  return QSize(width - 2, height - 2);
}

void InstallSkinStyle() {
  if (qobject_cast<SkinStyle*>(QApplication::style()) != nullptr) return;
  // The proxy owns its base, the application its style: the base is a fresh copy of the look.
  QApplication::setStyle(new SkinStyle(QStyleFactory::create(QApplication::style()->name())));
}

SkinStyle::SkinStyle(QStyle* base) : QProxyStyle(base) { LoadMenuColorScheme(false); }

bool SkinStyle::DrawBarBackground(const QRect& rect, QPainter* painter, const QWidget* widget) const {
  if (BarStyle(BarOf(widget)) != kSkinnedBarStyle) return false;
  // Without the image the bar keeps the look's own background rather than none at all.
  return StretchSkinImage(*painter, rect.x(), rect.y(), rect.width(), rect.height(), kMenuBackImage, kSkinFace);
}

bool SkinStyle::DrawLabelImage(const QStyleOption* option, QPainter* painter, bool hovered, bool pressed) const {
  QString text;
  if (const auto* menu = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) text = menu->text;
  if (const auto* button = qstyleoption_cast<const QStyleOptionToolButton*>(option)) text = button->text;
  const std::string label = SkinLabelOf(text);
  if (label.empty()) return false;
  const std::string name = label + (hovered && !pressed ? "2.bmp" : ".bmp");
  const QRect r = option->rect;
  return StretchSkinImage(*painter, r.x(), r.y(), r.width(), r.height(), name, kSkinFace);
}

void SkinStyle::DrawMenuItem(const QStyleOption* option, QPainter* painter, const QWidget* widget) const {
  const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
  if (item == nullptr) return QProxyStyle::drawControl(CE_MenuItem, option, painter, widget);
  const QPalette& palette = option->palette;
  const QRect row = option->rect;
  const int strip = std::min(row.width(), std::max(item->maxIconWidth, 20) + 4);
  const QRect iconStrip(row.left(), row.top(), strip, row.height());
  const QRect textArea(row.left() + strip, row.top(), row.width() - strip, row.height());
  painter->save();
  // The icon strip's gradient.
  QLinearGradient stripGradient(iconStrip.left(), 0, iconStrip.right(), 0);
  stripGradient.setColorAt(0, SchemeColour("左边渐近开始", palette.color(QPalette::Button).lighter(110)));
  stripGradient.setColorAt(1, SchemeColour("左边渐近结束", palette.color(QPalette::Button)));
  if (item->menuItemType == QStyleOptionMenuItem::Separator) {
    painter->fillRect(iconStrip, SchemeColour("分隔条-线颜色", palette.color(QPalette::Button)));
    painter->fillRect(iconStrip, stripGradient);
    if (HasColour("菜单区渐近开始") && HasColour("菜单区渐近结束")) {
      FillSevenTenths(*painter, textArea, SchemeColour("菜单区渐近开始", {}), SchemeColour("菜单区渐近结束", {}));
    } else {
      painter->fillRect(textArea, SchemeColour("分隔条-边框颜色", palette.color(QPalette::Base)));
    }
    painter->setPen(SchemeColour("分隔条-线颜色", palette.color(QPalette::Mid)));
    const int y = row.top() + row.height() / 2;
    painter->drawLine(iconStrip.right() + 3, y, row.right(), y);
    painter->restore();
    return;
  }
  painter->fillRect(iconStrip, stripGradient);
  if (HasColour("菜单区渐近开始") && HasColour("菜单区渐近结束")) {
    FillSevenTenths(*painter, textArea, SchemeColour("菜单区渐近开始", {}), SchemeColour("菜单区渐近结束", {}));
  } else {
    painter->fillRect(textArea, SchemeColour("菜单-右边背景颜色", palette.color(QPalette::Base)));
  }
  const bool selected = (option->state & State_Selected) != 0 && (option->state & State_Enabled) != 0;
  if (selected) {
    const QRect box = row.adjusted(0, 0, 0, -1);
    if (HasColour("选中渐近开始") && HasColour("选中渐近结束")) {
      FillSevenTenths(*painter, box.adjusted(strip, 0, 0, 0), SchemeColour("选中渐近开始", {}),
                      SchemeColour("选中渐近结束", {}));
    } else {
      painter->fillRect(box, SchemeColour("菜单-选中颜色", palette.color(QPalette::Highlight).lighter(160)));
      painter->setPen(SchemeColour("菜单-边框颜色", palette.color(QPalette::Highlight)));
      painter->drawRect(box.adjusted(0, 0, -1, -1));
    }
  }
  if (item->checked) {
    const QRect box(iconStrip.left() + 2, iconStrip.top() + 2, iconStrip.width() - 4, iconStrip.height() - 4);
    painter->fillRect(box, SchemeColour("菜单-图标高亮颜色", palette.color(QPalette::Highlight).lighter(160)));
    painter->setPen(SchemeColour("菜单-边框颜色", palette.color(QPalette::Highlight)));
    painter->drawRect(box.adjusted(0, 0, -1, -1));
  }
  if (!item->icon.isNull()) {
    const int size = pixelMetric(PM_SmallIconSize, option, widget);
    item->icon.paint(painter, QRect(iconStrip.center().x() - size / 2, iconStrip.center().y() - size / 2, size, size));
  }
  const bool enabled = (option->state & State_Enabled) != 0;
  painter->setPen(enabled ? SchemeColour("菜单-文本颜色", palette.color(QPalette::Text))
                          : palette.color(QPalette::Disabled, QPalette::Text));
  const int tab = item->text.indexOf(QLatin1Char('\t'));
  const QRect textRect = textArea.adjusted(6, 0, -8, 0);
  painter->drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextShowMnemonic, item->text.left(tab < 0 ? item->text.size() : tab));
  if (tab >= 0) painter->drawText(textRect, Qt::AlignVCenter | Qt::AlignRight, item->text.mid(tab + 1));
  painter->restore();
}

void SkinStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                            const QWidget* widget) const {
  switch (element) {
    case CE_MenuItem:
      DrawMenuItem(option, painter, widget);
      return;
    case CE_MenuBarEmptyArea:
    case CE_ToolBar:
      if (DrawBarBackground(option->rect, painter, widget)) return;
      break;
    case CE_MenuBarItem: {
      const bool hovered = (option->state & State_Selected) != 0;
      const bool pressed = (option->state & State_Sunken) != 0;
      if (BarStyle(BarOf(widget)) == kSkinnedBarStyle && widget != nullptr) {
        DrawBarBackground(option->rect, painter, widget);
      }
      if (hovered || pressed) {
        const QColor fill = SchemeColour("菜单-选中颜色", option->palette.color(QPalette::Highlight).lighter(160));
        painter->fillRect(option->rect, fill);
        painter->setPen(fill.darker(120));
        painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
      }
      if (DrawLabelImage(option, painter, hovered, pressed)) return;
      if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) {
        painter->save();
        painter->setPen((option->state & State_Enabled) != 0 ? SchemeColour("工具条-文本颜色", Qt::black)
                                                             : option->palette.color(QPalette::Dark));
        painter->drawText(option->rect, Qt::AlignCenter | Qt::TextShowMnemonic | Qt::TextSingleLine, item->text);
        painter->restore();
        return;
      }
      break;
    }
    default:
      break;
  }
  QProxyStyle::drawControl(element, option, painter, widget);
}

void SkinStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                              const QWidget* widget) const {
  if ((element == PE_PanelMenuBar || element == PE_PanelToolBar) && DrawBarBackground(option->rect, painter, widget)) {
    return;
  }
  QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void SkinStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                   const QWidget* widget) const {
  if (control == CC_ToolButton && BarOf(widget) != nullptr) {
    if (const auto* button = qstyleoption_cast<const QStyleOptionToolButton*>(option)) {
      const bool enabled = (option->state & State_Enabled) != 0;
      const bool hovered = enabled && (option->state & State_MouseOver) != 0;
      const bool pressed = (option->state & State_Sunken) != 0;
      if (button->toolButtonStyle != Qt::ToolButtonIconOnly && DrawLabelImage(option, painter, hovered, pressed)) return;
      QStyleOptionToolButton look(*button);
      look.palette.setColor(QPalette::ButtonText, enabled ? SchemeColour("工具条-文本颜色", Qt::black)
                                                          : option->palette.color(QPalette::Dark));
      if (hovered && !pressed) {
        const QColor fill = SchemeColour("菜单-选中颜色", option->palette.color(QPalette::Highlight).lighter(160));
        painter->fillRect(option->rect, fill);
        painter->save();
        painter->setPen(fill.darker(120));
        painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
        painter->restore();
        look.state &= ~(State_MouseOver | State_Raised);
        look.state |= State_AutoRaise;
      }
      QProxyStyle::drawComplexControl(control, &look, painter, widget);
      return;
    }
  }
  if (control != CC_MdiControls) return QProxyStyle::drawComplexControl(control, option, painter, widget);
  const struct {
    SubControl control;
    const char* plain;
    const char* hovered;
    StandardPixmap fallback;
  } buttons[] = {
      {SC_MdiMinButton, "最小化.bmp", "最小化2.bmp", SP_TitleBarMinButton},
      {SC_MdiNormalButton, "最大化.bmp", "最大化2.bmp", SP_TitleBarNormalButton},
      {SC_MdiCloseButton, "关闭.bmp", "关闭2.bmp", SP_TitleBarCloseButton},
  };
  for (const auto& button : buttons) {
    if ((option->subControls & button.control) == 0) continue;
    const QRect rect = subControlRect(control, option, button.control, widget);
    const bool hot = (option->activeSubControls & button.control) != 0 && (option->state & State_MouseOver) != 0;
    if (DrawSkinImage(*painter, rect.x(), rect.y(), std::string(GetSkinImagePath(hot ? button.hovered : button.plain)), 0,
                      0)) {
      continue;
    }
    QStyleOptionButton face;
    face.QStyleOption::operator=(*option);
    face.rect = rect;
    face.state = option->state;
    if ((option->activeSubControls & button.control) != 0 && (option->state & State_Sunken) != 0) face.state |= State_Sunken;
    proxy()->drawPrimitive(PE_PanelButtonCommand, &face, painter, widget);
    const QIcon icon = proxy()->standardIcon(button.fallback, option, widget);
    icon.paint(painter, rect.adjusted(2, 2, -2, -2));
  }
}

QRect SkinStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl subControl,
                                const QWidget* widget) const {
  if (control == CC_MdiControls) return MdiButtonRect(option->rect, subControl);
  return QProxyStyle::subControlRect(control, option, subControl, widget);
}

QSize SkinStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                  const QWidget* widget) const {
  if (type == CT_MdiControls) {
    const QSize button = MdiButtonSize();
    return QSize(kMdiGap + 3 * (button.width() + kMdiGap), button.height());
  }
  return QProxyStyle::sizeFromContents(type, option, size, widget);
}

int SkinStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
  if (metric == PM_MenuPanelWidth) return GetMenuBorderWidth();
  return QProxyStyle::pixelMetric(metric, option, widget);
}

}  // namespace controls
