#include "controls/ReportListMenu.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QGuiApplication>
#include <QtGui/QIcon>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QProxyStyle>
#include <QtWidgets/QStyleOptionMenuItem>
#include <QtGui/QTextDocument>
#include <QtWidgets/QTextEdit>

#include <algorithm>

#include "controls/Resources.h"
#include "controls/ToolBarEx.h"
#include "controls/skin/DrawGuards.h"
#include "platform/PopupMenu.h"

namespace controls {
namespace {

namespace cmd = report_list_cmd;

// Properties that tie a QMenu to its CReportListMenu and an action to its record.
constexpr const char* kMenuOwnerProperty = "reportListMenu";
constexpr const char* kRecordProperty = "reportListRecord";
constexpr int kMenuTextFlags = Qt::TextSingleLine | Qt::TextExpandTabs | Qt::TextShowMnemonic;

QColor MenuSysColour(SysColor which) {
  const ColorRef c = GetSysColor(which);
  return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF));
}

// The tool bar of the kit, entered on first use.
void EnsureKitToolBar() {
  if (FindToolBarResource(kReportListToolBar) != nullptr) return;
  ToolBarResource resource;
  resource.bitmapId = kReportListToolBar;
  resource.imageWidth = 16;
  resource.imageHeight = 15;
  resource.maskColour = 0x00C0C0C0;
  resource.commands = {cmd::kCut, cmd::kCopy, cmd::kPaste, cmd::kUndo,
                       cmd::kChooseColumns, cmd::kSortAscending, cmd::kSortDescending};
  RegisterToolBarResource(kReportListToolBar, std::move(resource));
}

const CReportListMenu* MenuOwnerOf(const QWidget* widget) {
  if (widget == nullptr) return nullptr;
  return reinterpret_cast<const CReportListMenu*>(widget->property(kMenuOwnerProperty).value<quintptr>());
}

// The action an item option paints: the one at its rectangle (once the menu is laid out: asking
// while measuring would lay it out again), or else the one with its text.
const QAction* MenuActionOf(const QMenu* menu, const QStyleOptionMenuItem& option, bool laidOut) {
  if (menu == nullptr) return nullptr;
  const bool separator = option.menuItemType == QStyleOptionMenuItem::Separator;
  for (const QAction* action : laidOut ? menu->actions() : QList<QAction*>()) {
    if (menu->actionGeometry(const_cast<QAction*>(action)) == option.rect && action->isSeparator() == separator) {
      return action;
    }
  }
  for (const QAction* action : menu->actions()) {
    if (action->isSeparator() != separator) continue;
    if (separator || action->text() == option.text) return action;
  }
  return nullptr;
}

// Routes the painting and measuring of the items of a converted menu to its CReportListMenu.
class ReportListMenuStyle : public QProxyStyle {
 public:
  ReportListMenuStyle() : QProxyStyle() {}

  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    const CReportListMenu* owner = MenuOwnerOf(widget);
    const QAction* action = item != nullptr ? MenuActionOf(qobject_cast<const QMenu*>(widget), *item, true) : nullptr;
    const MenuItemRecord* record = owner != nullptr ? owner->RecordOf(action) : nullptr;
    if (element != CE_MenuItem || record == nullptr) {
      QProxyStyle::drawControl(element, option, painter, widget);
      return;
    }
    MenuItemState state;
    state.selected = (item->state & State_Selected) != 0;
    state.disabled = (item->state & State_Enabled) == 0;
    state.checked = item->checked;
    state.defaultItem = item->menuItemType == QStyleOptionMenuItem::DefaultItem;
    owner->DrawItem(*painter, item->rect, *record, state);
  }

  QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                         const QWidget* widget) const override {
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    const CReportListMenu* owner = MenuOwnerOf(widget);
    if (type == CT_MenuItem && item != nullptr && owner != nullptr) {
      const MenuItemRecord* record = owner->RecordOf(MenuActionOf(qobject_cast<const QMenu*>(widget), *item, false));
      if (record != nullptr) return owner->MeasureItem(*record);
    }
    return QProxyStyle::sizeFromContents(type, option, size, widget);
  }

  int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
    if (MenuOwnerOf(widget) != nullptr && (metric == PM_MenuHMargin || metric == PM_MenuVMargin)) return 0;
    return QProxyStyle::pixelMetric(metric, option, widget);
  }
};

}  // namespace

CReportListMenu::CReportListMenu() {
  m_menuFont = QApplication::font("QMenu");
  m_boldFont = m_menuFont;
  m_boldFont.setWeight(QFont::Bold);
  const QPalette palette = QGuiApplication::palette();
  m_menuText = palette.color(QPalette::Active, QPalette::WindowText);
  m_highlightText = MenuSysColour(SysColor::HighlightText);
  m_face = MenuSysColour(SysColor::ButtonFace);
  m_menuBack = palette.color(QPalette::Active, QPalette::Base);
  m_highlight = MenuSysColour(SysColor::Highlight);
  m_buttonHighlight = MenuSysColour(SysColor::ButtonHighlight);
  m_buttonShadow = MenuSysColour(SysColor::ButtonShadow);
  m_grayText = MenuSysColour(SysColor::GrayText);
  m_style = std::make_unique<ReportListMenuStyle>();
}

CReportListMenu::~CReportListMenu() {
  // The menus go before the style they paint with.
  DestroyMenu();
}

bool CReportListMenu::AddImages(int toolBarId) {
  if (toolBarId == kReportListToolBar) EnsureKitToolBar();
  const ToolBarResource* resource = FindToolBarResource(toolBarId);
  if (resource == nullptr) return false;
  std::vector<QPixmap> images = LoadImageList(resource->bitmapId, resource->imageWidth, resource->maskColour);
  if (images.empty()) return false;
  int next = static_cast<int>(m_images.size());
  for (std::uint32_t command : resource->commands) {
    if (command == 0) continue;
    m_commandImages.emplace_back(next++, static_cast<int>(command));
  }
  m_images.insert(m_images.end(), images.begin(), images.end());
  m_iconSize = QSize(resource->imageWidth, resource->imageHeight);
  return true;
}

bool CReportListMenu::LoadToolBarImages(int toolBarId) {
  m_images.clear();
  m_commandImages.clear();
  return AddImages(toolBarId);
}

bool CReportListMenu::AddToolBarImages(int toolBarId) { return AddImages(toolBarId); }

int CReportListMenu::ImageOf(int commandId) const {
  for (const auto& [image, command] : m_commandImages) {
    if (command == commandId && image < static_cast<int>(m_images.size())) return image;
  }
  return -1;
}

const MenuItemRecord* CReportListMenu::RecordOf(const QAction* action) const {
  if (action == nullptr) return nullptr;
  const QVariant index = action->property(kRecordProperty);
  if (!index.isValid()) return nullptr;
  const auto i = index.value<qulonglong>();
  // Another menu's record numbers are not ours.
  if (action->property(kMenuOwnerProperty).value<quintptr>() != reinterpret_cast<quintptr>(this)) return nullptr;
  return i < m_records.size() ? m_records[i].get() : nullptr;
}

void CReportListMenu::MakeOwnerDrawn(QMenu* menu) { ConvertMenu(menu, 0); }

void CReportListMenu::ConvertMenu(QMenu* menu, int depth) {
  if (menu == nullptr) return;
  menu->setProperty(kMenuOwnerProperty, QVariant::fromValue(reinterpret_cast<quintptr>(this)));
  menu->setStyle(m_style.get());
  const QList<QAction*> actions = menu->actions();
  for (auto it = actions.rbegin(); it != actions.rend(); ++it) {
    QAction* action = *it;
    if (action->property(kRecordProperty).isValid()) continue;  // already owner-drawn
    auto record = std::make_unique<MenuItemRecord>();
    if (action->menu() != nullptr) {
      ConvertMenu(action->menu(), depth + 1);
      if (action->text().isEmpty()) continue;
      record->image = record->command = depth == 0 ? menu_code::kTopSubMenu : menu_code::kSubMenu;
      record->text = action->text().left(kMaxMenuItemText).toStdString();
    } else if (action->isSeparator()) {
      record->image = record->command = menu_code::kSeparator;
      record->text = "--";
    } else {
      record->command = static_cast<int>(platform::CommandIdOf(action));
      record->image = ImageOf(record->command);
      record->text = action->text().left(kMaxMenuItemText).toStdString();
    }
    action->setProperty(kRecordProperty, QVariant::fromValue(static_cast<qulonglong>(m_records.size())));
    action->setProperty(kMenuOwnerProperty, QVariant::fromValue(reinterpret_cast<quintptr>(this)));
    m_records.push_back(std::move(record));
  }
}

void CReportListMenu::UpdateItems(QMenu* menu, const MenuUpdateHandler& handler) {
  if (menu == nullptr) return;
  for (QAction* action : menu->actions()) {
    if (action->menu() != nullptr) {
      UpdateItems(action->menu(), handler);
      continue;
    }
    if (action->isSeparator()) continue;
    const int command = static_cast<int>(platform::CommandIdOf(action));
    const std::optional<MenuCommandState> state = handler ? handler(command) : std::nullopt;
    action->setEnabled(state.has_value() && state->enabled);
    if (state) {
      action->setCheckable(state->checked || action->isCheckable());
      action->setChecked(state->checked);
    }
  }
}

QSize CReportListMenu::MeasureItem(const MenuItemRecord& record) const {
  const QFontMetrics metrics(m_menuFont);
  const QString text = QString::fromStdString(record.text);
  if (record.command == menu_code::kSeparator) return {10, 6};
  if (text.isEmpty()) return {100, m_iconSize.height() + 5};
  const QSize textSize = metrics.size(kMenuTextFlags, text, 8);
  if (record.command == menu_code::kTopSubMenu) return textSize;
  const int height = std::max(m_iconSize.height() + 5, textSize.height());
  return {textSize.width() + 17 + std::max(m_iconSize.width(), height), height};
}

void CReportListMenu::DrawItem(QPainter& painter, const QRect& rect, const MenuItemRecord& record,
                               const MenuItemState& state) const {
  painter.save();
  painter.setFont(state.defaultItem ? m_boldFont : m_menuFont);
  const QRect icon(rect.left(), rect.top(), rect.height(), rect.height());
  QRect textArea = rect;
  textArea.setLeft(icon.right() + 2);
  const QString text = QString::fromStdString(record.text);

  if (record.command == menu_code::kSeparator) {
    painter.fillRect(rect, m_menuBack);
    const int y = rect.top() + 2;
    painter.setPen(m_buttonShadow);
    painter.drawLine(rect.left() + 2, y, rect.right() - 2, y);
    painter.setPen(m_buttonHighlight);
    painter.drawLine(rect.left() + 2, y + 1, rect.right() - 2, y + 1);
    painter.restore();
    return;
  }
  if (record.command == menu_code::kTopSubMenu) {
    const bool pressed = state.selected && !state.disabled;
    QRect moved = textArea;
    if (pressed) moved.adjust(2, 1, 0, 0);
    painter.fillRect(textArea, m_menuBack);
    painter.setPen(m_menuText);
    painter.drawText(moved, Qt::AlignCenter | kMenuTextFlags, text);
    if (pressed) {
      painter.setPen(m_buttonShadow);
      painter.drawLine(textArea.topLeft(), textArea.topRight());
      painter.drawLine(textArea.topLeft(), textArea.bottomLeft());
      painter.setPen(m_buttonHighlight);
      painter.drawLine(textArea.bottomLeft(), textArea.bottomRight());
      painter.drawLine(textArea.topRight(), textArea.bottomRight());
    }
    painter.restore();
    return;
  }

  const bool hasImage = record.image >= 0 && static_cast<std::size_t>(record.image) < m_images.size();
  const QColor fill = state.selected ? m_highlight : m_menuBack;
  painter.fillRect(hasImage || state.checked ? textArea : rect, fill);
  if (hasImage || state.checked) painter.fillRect(icon, m_menuBack);
  const QColor textColour = state.selected ? m_highlightText : m_menuText;

  if (hasImage) {
    const bool raised = state.selected && !state.disabled;
    painter.setPen(raised ? m_buttonHighlight : m_menuBack);
    painter.drawLine(icon.topLeft(), icon.topRight());
    painter.drawLine(icon.topLeft(), icon.bottomLeft());
    painter.setPen(raised ? m_buttonShadow : m_menuBack);
    painter.drawLine(icon.bottomLeft(), icon.bottomRight());
    painter.drawLine(icon.topRight(), icon.bottomRight());
    const QPixmap& image = m_images[static_cast<std::size_t>(record.image)];
    const QPixmap shown = state.disabled ? QIcon(image).pixmap(image.size(), QIcon::Disabled) : image;
    painter.drawPixmap(icon.center().x() - shown.width() / 2 + 1, icon.center().y() - shown.height() / 2 + 1, shown);
  }

  const QFontMetrics metrics(painter.font());
  const int textHeight = metrics.height();
  QRect area = textArea.adjusted(2, (rect.height() - textHeight) / 2, -15, 0);
  const int tab = static_cast<int>(text.indexOf(QLatin1Char('\t')));
  auto drawTextIn = [&](const QRect& where) {
    if (tab >= 0) {
      painter.drawText(where, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextShowMnemonic, text.left(tab));
      painter.drawText(where, Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine | Qt::TextShowMnemonic,
                       text.mid(tab + 1));
    } else {
      painter.drawText(where, Qt::AlignLeft | Qt::AlignTop | kMenuTextFlags, text);
    }
  };
  painter.setBackgroundMode(Qt::TransparentMode);
  if (!state.disabled) {
    painter.setPen(textColour);
    drawTextIn(area);
  } else if (state.selected) {
    painter.setPen(m_menuBack);
    drawTextIn(area);
  } else {
    painter.setPen(m_buttonHighlight);
    drawTextIn(area.adjusted(1, 1, 1, 1));
    painter.setPen(m_grayText);
    drawTextIn(area);
  }
  painter.restore();
}

void CReportListMenu::AppendHeaderItems() {
  if (Menu() == nullptr) CreatePopupMenu();
  AppendMenu(mf::kString, cmd::kSortAscending, "升序");
  AppendMenu(mf::kString, cmd::kSortDescending, "降序");
  AppendMenu(mf::kSeparator, 0);
  AppendMenu(mf::kString, cmd::kChooseColumns, "显示列/字段");
  AppendMenu(mf::kString, cmd::kFormatColumns, "列格式设置");
}

void CReportListMenu::AppendEditItems() {
  if (Menu() == nullptr) CreatePopupMenu();
  AppendMenu(mf::kString, cmd::kUndo, "撤消(&U)");
  AppendMenu(mf::kSeparator, 0);
  AppendMenu(mf::kString, cmd::kCut, "剪切(&T)");
  AppendMenu(mf::kString, cmd::kCopy, "复制(&C)");
  AppendMenu(mf::kString, cmd::kPaste, "粘贴(&P)");
}

void ShowCellEditMenu(QTextEdit& edit, QPoint screenPoint) {
  CReportListMenu menu;
  menu.AppendEditItems();
  menu.LoadToolBarImages(kReportListToolBar);
  menu.MakeOwnerDrawn(menu.Menu());
  CReportListMenu::UpdateItems(menu.Menu(), [&edit](int command) -> std::optional<MenuCommandState> {
    const bool selection = edit.textCursor().hasSelection();
    switch (command) {
      case cmd::kCut:
        return MenuCommandState{selection && !edit.isReadOnly(), false};
      case cmd::kCopy:
        return MenuCommandState{selection, false};
      case cmd::kPaste:
        return MenuCommandState{edit.canPaste(), false};
      case cmd::kUndo:
        return MenuCommandState{edit.document()->isUndoAvailable(), false};
      default:
        return std::nullopt;
    }
  });
  const int chosen =
      menu.TrackPopupMenu(tpm::kRightButton | tpm::kReturnCmd, screenPoint.x(), screenPoint.y(), &edit);
  switch (chosen) {
    case cmd::kCut:
      edit.cut();
      break;
    case cmd::kCopy:
      edit.copy();
      break;
    case cmd::kPaste:
      edit.paste();
      break;
    case cmd::kUndo:
      edit.undo();
      break;
    default:
      break;
  }
}

}  // namespace controls
