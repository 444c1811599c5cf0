#include "dialogs/settings/SettingListBox.h"

#include <QtGui/QCursor>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStyledItemDelegate>
#include <algorithm>
#include <cstdio>

#include "childframe/CZQChildFrame.h"
#include "controls/ColorPalette.h"
#include "controls/Resources.h"
#include "dialogs/settings/CommonChoosers.h"
#include "dialogs/settings/SmallInputs.h"
#include "settings/CSysConfig.h"
#include "views/CZQBaseView.h"
#include "settings/PenStyles.h"
#include "frame/RegisteredMessages.h"

namespace dialogs {

// The rows of the list: a plain list whose presses, double clicks, keys and focus the setting
// list sees after the list has handled them.
class SettingRows : public QListWidget {
 public:
  explicit SettingRows(CSettingListBox* box) : QListWidget(box), m_box(box) {}

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    QListWidget::mousePressEvent(event);
    if (event->button() == Qt::LeftButton) m_box->AfterLeftPress(event->position().toPoint());
  }
  void mouseDoubleClickEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton) {
      m_box->OnDoubleClick();
      return;
    }
    QListWidget::mouseDoubleClickEvent(event);
  }
  void keyPressEvent(QKeyEvent* event) override {
    if (m_box->OnListKey(event->key())) return;
    const int before = currentRow();
    QListWidget::keyPressEvent(event);
    // A selection the keys moved: the parent hears of it; the pointer is elsewhere.
    if (currentRow() != before) m_box->OnSelChange(viewport()->mapFromGlobal(QCursor::pos()));
  }
  void focusOutEvent(QFocusEvent* event) override {
    QListWidget::focusOutEvent(event);
    m_box->OnKillFocus();
  }

 private:
  CSettingListBox* m_box;
};

namespace {

class SettingRowDelegate : public QStyledItemDelegate {
 public:
  explicit SettingRowDelegate(CSettingListBox* box) : QStyledItemDelegate(box), m_box(box) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    if (m_box->ItemRecord(index.row()) == nullptr) {
      QStyledItemDelegate::paint(painter, option, index);
      return;
    }
    painter->fillRect(option.rect, Qt::white);
    m_box->DrawItem(*painter, option.rect, index.row(), (option.state & QStyle::State_Selected) != 0);
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(m_box->ItemHeight());
    return size;
  }

 private:
  CSettingListBox* m_box;
};

constexpr settings::ColorRef kSettingFrameColour = settings::MakeColorRef(0, 125, 250);
constexpr int kBackgroundColourItem = 1;
constexpr std::uintptr_t kItemRole = Qt::UserRole + 1;

settings::CSysConfig& Config() { return *settings::GetSysConfig(); }
std::int16_t ItemId(const CSettingListItem& entry) { return static_cast<std::int16_t>(entry.id & 0xFFFF); }

}  // namespace

void ApplyDisplaySettingsNow() {
  childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
  if (frame == nullptr) return;
  frame->ApplyDisplaySettings();
  // The chart views paint from their back buffers: they draw their scenes anew in the new settings.
  for (QWidget* top : QApplication::topLevelWidgets()) {
    for (views::CZQBaseView* view : top->findChildren<views::CZQBaseView*>()) view->InvalidateObject(nullptr);
  }
}

CSettingListBox::CSettingListBox(QWidget* parent) : platform::Window(parent), m_list(new SettingRows(this)) {
  m_list->setItemDelegate(new SettingRowDelegate(this));
  m_list->setSelectionMode(QAbstractItemView::SingleSelection);
  m_list->setUniformItemSizes(true);
  m_list->setGeometry(rect());
  m_checks = controls::LoadImageList(kCheckImagesBitmap, 16, settings::MakeColorRef(255, 0, 0));
  setFocusProxy(m_list);
}

CSettingListBox::~CSettingListBox() {
  if (m_palette) delete m_palette.data();
}

void CSettingListBox::resizeEvent(QResizeEvent* event) {
  platform::Window::resizeEvent(event);
  m_list->setGeometry(rect());
}

int CSettingListBox::AddItem(int row, const CSettingListItem& item) {
  if (row < 0 || row > m_list->count()) row = m_list->count();
  auto copy = std::make_unique<CSettingListItem>(item);
  auto* rowItem = new QListWidgetItem(QString::fromStdString(item.text));
  rowItem->setData(kItemRole, QVariant::fromValue(reinterpret_cast<quintptr>(copy.get())));
  m_list->insertItem(row, rowItem);
  m_items.push_back(std::move(copy));
  return row;
}

int CSettingListBox::AddString(const std::string& text) {
  m_list->addItem(QString::fromStdString(text));
  QList<QListWidgetItem*> found = m_list->findItems(QString::fromStdString(text), Qt::MatchExactly);
  return found.isEmpty() ? m_list->count() - 1 : m_list->row(found.back());
}

void CSettingListBox::DeleteItem(int row) {
  if (row < 0 || row >= m_list->count()) return;
  CSettingListItem* entry = ItemRecord(row);
  delete m_list->takeItem(row);
  if (entry != nullptr) std::erase_if(m_items, [entry](const auto& owned) { return owned.get() == entry; });
}

void CSettingListBox::FreeItems() {
  // Rows that still name a freed entry forget it first.
  for (int row = 0; row < m_list->count(); ++row) m_list->item(row)->setData(kItemRole, QVariant());
  m_items.clear();
}

void CSettingListBox::ResetContent() { m_list->clear(); }

int CSettingListBox::GetCount() const { return m_list->count(); }
int CSettingListBox::GetCurSel() const { return m_list->currentRow(); }
void CSettingListBox::SetCurSel(int row) { m_list->setCurrentRow(row); }

std::string CSettingListBox::GetText(int row) const {
  const QListWidgetItem* item = m_list->item(row);
  return item != nullptr ? item->text().toStdString() : std::string();
}

CSettingListItem* CSettingListBox::ItemRecord(int row) const {
  const QListWidgetItem* item = m_list->item(row);
  if (item == nullptr || m_items.empty()) return nullptr;
  return reinterpret_cast<CSettingListItem*>(item->data(kItemRole).value<quintptr>());
}

CSettingListItem* CSettingListBox::SelectedEntry() const { return ItemRecord(GetCurSel()); }

int CSettingListBox::ItemHeight() const {
  const QFontMetrics metrics(m_list->font());
  return metrics.height() + metrics.leading();
}

int CSettingListBox::SwatchWidth(std::uint8_t kind) const {
  if (kind == setting_kind::kFont) return 10 * QFontMetrics(m_list->font()).horizontalAdvance(QLatin1Char('A'));
  if (kind == setting_kind::kOption) return kOptionSwatchWidth;
  return kColourSwatchWidth;
}

QRect CSettingListBox::ItemRect(int row) const {
  const QListWidgetItem* item = m_list->item(row);
  return item != nullptr ? m_list->visualItemRect(item) : QRect();
}

QRect CSettingListBox::HotRect(int row) const {
  const CSettingListItem* entry = ItemRecord(row);
  QRect rect = ItemRect(row);
  if (entry == nullptr || rect.isEmpty()) return {};
  rect.setWidth(std::min(rect.width(), SwatchWidth(entry->kind)));
  return rect;
}

void CSettingListBox::DrawItem(QPainter& painter, const QRect& rect, int row, bool selected) const {
  const CSettingListItem* entry = ItemRecord(row);
  if (entry == nullptr) return;
  settings::CSysConfig& config = Config();
  painter.save();
  painter.setBackgroundMode(Qt::TransparentMode);
  const int swatchWidth = std::min(rect.width(), SwatchWidth(entry->kind));
  const QRect swatch = QRect(rect.left(), rect.top(), swatchWidth, rect.height()).adjusted(1, 1, -1, -1);
  if (entry->kind == setting_kind::kOption) {
    painter.fillRect(swatch, config.Color(kBackgroundColourItem).GetQColor());
    const std::size_t image = config.TestFlags(static_cast<std::uint32_t>(entry->value), 0) ? 1 : 0;
    if (image < m_checks.size()) painter.drawPixmap(swatch.topLeft(), m_checks[image]);
  } else if (entry->kind == setting_kind::kFont) {
    painter.fillRect(swatch, QApplication::palette().button());
    painter.setPen(QApplication::palette().dark().color());
    painter.drawRect(swatch.adjusted(0, 0, -1, -1));
    painter.setPen(QApplication::palette().buttonText().color());
    painter.setFont(m_list->font());
    painter.drawText(swatch, Qt::AlignCenter | Qt::TextSingleLine, QStringLiteral("字体设置"));
  } else {
    painter.setPen(Qt::black);
    painter.setBrush(settings::ToQColor(static_cast<settings::ColorRef>(entry->value)));
    painter.drawRect(swatch.adjusted(0, 0, -1, -1));
    // A raised edge: light above and left, dark below and right.
    painter.setPen(Qt::white);
    painter.drawLine(swatch.topLeft(), swatch.topRight());
    painter.drawLine(swatch.topLeft(), swatch.bottomLeft());
    painter.setPen(Qt::darkGray);
    painter.drawLine(swatch.bottomLeft(), swatch.bottomRight());
    painter.drawLine(swatch.topRight(), swatch.bottomRight());
    const settings::CColorItem* item = config.FindColorItem(ItemId(*entry));
    if (item != nullptr && item->penStyle >= 0 && item->penWidth > 0) {
      const settings::ColorRef inverse = ~static_cast<settings::ColorRef>(entry->value) & 0x00FFFFFF;
      painter.setPen(QPen(settings::ToQColor(inverse), item->penWidth, settings::ToQtPenStyle(item->penStyle)));
      const int y = swatch.center().y();
      painter.drawLine(swatch.left() + swatch.width() / 5, y, swatch.right() - swatch.width() / 5, y);
    }
  }
  painter.setBrush(Qt::NoBrush);
  const QRect textArea(rect.left() + swatchWidth, rect.top(), std::max(0, rect.width() - swatchWidth), rect.height());
  if (!entry->text.empty()) {
    painter.setPen(Qt::black);
    painter.setFont(m_list->font());
    painter.drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, QString::fromStdString(entry->text));
  }
  const QRect frame = entry->text.empty() ? rect : textArea;
  painter.setPen(settings::ToQColor(selected ? kSettingFrameColour : settings::MakeColorRef(255, 255, 255)));
  painter.drawRect(frame.adjusted(0, 0, -1, -1));
  painter.restore();
}

int CSettingListBox::CompareItems(const CSettingListItem& a, const CSettingListItem& b) {
  return a.value > b.value ? 1 : a.value < b.value ? -1 : 0;
}

void CSettingListBox::RedrawRow(int row) {
  if (QListWidgetItem* item = m_list->item(row)) {
    item->setText(QString::fromStdString(ItemRecord(row) != nullptr ? ItemRecord(row)->text : item->text().toStdString()));
    m_list->viewport()->update(ItemRect(row));
  }
}

void CSettingListBox::NotifyParent(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) {
  if (auto* parent = qobject_cast<platform::Window*>(parentWidget())) {
    platform::SendMessage(parent->Handle(), message, wParam, lParam);
  }
}

void CSettingListBox::AfterLeftPress(QPoint point) {
  QPointer<CSettingListBox> self(this);
  if (m_list->itemAt(point) != nullptr) OnSelChange(point);
  if (!self) return;
  NotifyParent(kMsgParentLeftButtonDown, 1,
               static_cast<platform::LParam>((static_cast<std::uint32_t>(point.y() & 0xFFFF) << 16) |
                                             static_cast<std::uint32_t>(point.x() & 0xFFFF)));
}

void CSettingListBox::OnSelChange(QPoint point) {
  const int row = GetCurSel();
  if (row < 0 || row >= GetCount()) return;
  CSettingListItem* entry = ItemRecord(row);
  if (entry == nullptr) return;
  const QRect hot = HotRect(row);
  NotifyParent(kMsgSettingSelected, reinterpret_cast<platform::WParam>(entry), 0);
  if (!hot.contains(point)) return;
  settings::CSysConfig& config = Config();
  switch (entry->kind) {
    case setting_kind::kOption:
      ToggleOption(*entry);
      RedrawRow(row);
      return;
    case setting_kind::kFont:
      ChooseFontFor(*entry, row);
      return;
    case setting_kind::kCostGroup:
      RedrawRow(row);
      return;
    default:
      if (settings::CColorItem* item = config.FindColorItem(ItemId(*entry))) OpenPalette(row, *item);
      RedrawRow(row);
      return;
  }
}

void CSettingListBox::ToggleOption(CSettingListItem& entry) {
  settings::CSysConfig& config = Config();
  const settings::CSysOptionItem* option = config.FindOptionItem(ItemId(entry));
  if (option == nullptr || entry.subKind != 1) return;
  const std::uint32_t mask = option->key;
  if (config.TestFlags(mask, 0)) {
    config.ClearFlags(mask, 0);
    entry.value = 0;
  } else {
    config.SetFlags(mask, 0);
    entry.value = static_cast<std::int32_t>(mask);
  }
}

void CSettingListBox::ChooseFontFor(CSettingListItem& entry, int row) {
  settings::CFontItem* item = Config().FindFontItem(ItemId(entry));
  if (item == nullptr) {
    RedrawRow(row);
    return;
  }
  FontChoice initial;
  if (const settings::CItemFont* font = item->GetItemFont()) {
    const settings::LogFont& logical = font->Logical();
    initial.faceName = logical.faceName;
    initial.height = logical.height < 0 ? -logical.height : logical.height;
    initial.weight = logical.weight;
    initial.italic = logical.italic != 0;
    initial.underline = logical.underline != 0;
    initial.strikeOut = logical.strikeOut != 0;
  }
  QPointer<CSettingListBox> self(this);
  const std::optional<FontChoice> chosen = ChooseFont(this, initial);
  if (!self || !chosen) return;
  settings::LogFont logical = settings::MakeLogFont(chosen->faceName, chosen->height, 0);
  logical.weight = chosen->weight;
  logical.italic = chosen->italic ? 1 : 0;
  logical.underline = chosen->underline ? 1 : 0;
  logical.strikeOut = chosen->strikeOut ? 1 : 0;
  // A font that cannot be made leaves the item's font as it was.
  if (std::unique_ptr<settings::CItemFont> made = settings::CItemFont::Create(logical)) item->SetItemFont(std::move(made));
  char text[256];
  std::snprintf(text, sizeof text, " %s ( %s,%i. ) ", item->name.c_str(), chosen->faceName.c_str(), chosen->height);
  entry.text = text;
  RedrawRow(row);
  ApplyDisplaySettingsNow();
}

void CSettingListBox::OpenPalette(int row, settings::CColorItem& item) {
  if (m_palette) delete m_palette.data();
  const QRect hot = HotRect(row);
  const QRect anchor(m_list->viewport()->mapToGlobal(hot.topLeft()), hot.size());
  auto* palette = new controls::CFODropColorPopupWnd;
  if (!palette->Create(controls::kPaletteDropBelow, anchor, Handle(), item.colour, kPaletteWidth, kPaletteHeight)) {
    delete palette;
    return;
  }
  palette->SetLineStyleEnabled(item.penStyle >= 0, true);
  m_palette = palette;
}

void CSettingListBox::SetSelectedColor(settings::ColorRef colour) {
  CSettingListItem* entry = SelectedEntry();
  if (entry == nullptr) return;
  entry->value = static_cast<std::int32_t>(colour);
  RedrawRow(GetCurSel());
  if (settings::CColorItem* item = Config().FindColorItem(ItemId(*entry))) item->colour = colour;
  ApplyDisplaySettingsNow();
}

platform::LResult CSettingListBox::OnPaletteMessage(platform::MessageId message, platform::WParam wParam) {
  CSettingListItem* entry = SelectedEntry();
  if (message == controls::kMsgPaletteCancelled) return 0;
  if (entry == nullptr) return 0;
  const int row = GetCurSel();
  settings::CColorItem* item = entry->kind == setting_kind::kColour ? Config().FindColorItem(ItemId(*entry)) : nullptr;
  const platform::LResult answer = message == controls::kMsgPaletteLineStyle ? 0 : 1;
  if (item == nullptr) return answer;
  QPointer<CSettingListBox> self(this);
  if (message == controls::kMsgPaletteColorChosen) {
    entry->value = static_cast<std::int32_t>(wParam);
    RedrawRow(row);
    item->colour = static_cast<settings::ColorRef>(wParam);
    ApplyDisplaySettingsNow();
  } else if (message == controls::kMsgPaletteMoreColors) {
    const std::optional<ColorRef> chosen = ChooseColor(this, item->colour);
    if (!self || !chosen) return answer;
    entry->value = static_cast<std::int32_t>(*chosen);
    item->colour = *chosen;
    RedrawRow(row);
    ApplyDisplaySettingsNow();
  } else if (message == controls::kMsgPaletteLineStyle) {
    CDlgSetLineStyle dialog(item, this);
    if (dialog.DoModal() == controls::kIdOk && self) {
      RedrawRow(row);
      ApplyDisplaySettingsNow();
    }
  }
  return answer;
}

platform::LResult CSettingListBox::OnMessage(platform::MessageId message, platform::WParam wParam,
                                             platform::LParam lParam) {
  switch (message) {
    case kMsgSettingSelected:
    case kMsgSettingColour:
    case kMsgSettingColourToo:
      SetSelectedColor(static_cast<settings::ColorRef>(wParam));
      return 1;
    case kMsgSettingFreeItems:
      FreeItems();
      return 0;
    case controls::kMsgPaletteColorChosen:
    case controls::kMsgPaletteCancelled:
    case controls::kMsgPaletteMoreColors:
    case controls::kMsgPaletteLineStyle:
      return OnPaletteMessage(message, wParam);
    default:
      return platform::Window::OnMessage(message, wParam, lParam);
  }
}

void CSettingListBox::OnDoubleClick() {
  if (IsPopup()) SendChosenName();
}

bool CSettingListBox::OnListKey(int key) {
  if (!IsPopup()) return false;
  if (key == Qt::Key_Escape) return true;
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    SendChosenName();
    return true;
  }
  return false;
}

bool CSettingListBox::SendChosenName() {
  const int row = GetCurSel();
  if (row < 0) return false;
  childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
  if (frame == nullptr) return false;
  const std::string name = GetText(row);
  platform::SendMessage(frame->Handle(), frame::CompileDragDataMessage(), kCombinationChosenCode,
                        reinterpret_cast<platform::LParam>(name.c_str()));
  return true;
}

bool CSettingListBox::CreatePopup(OwnerSlot slot, std::uint32_t style, const QRect& rect, QWidget* owner) {
  m_slot = std::move(slot);
  setParent(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  setAttribute(Qt::WA_ShowWithoutActivating, false);
  m_list->setSortingEnabled((style & kListSorted) != 0);
  setGeometry(rect);
  m_popup = true;
  show();
  activateWindow();
  m_list->setFocus();
  return true;
}

void CSettingListBox::OnKillFocus() {
  if (!IsPopup() || IsDestroyed()) return;
  // The palette or a dialog of the list takes the focus for a moment; only a real loss closes.
  DestroyWindow();
}

void CSettingListBox::OnPostDestroy() {
  platform::Window::OnPostDestroy();
  if (!m_popup) return;
  m_slot.Clear();
  m_popup = false;
  deleteLater();
}

}  // namespace dialogs
