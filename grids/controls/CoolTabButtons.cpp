// The child buttons of a tab strip: which ones a style makes, their sizes in the unit "文", and
// their places at the strip's far end.

#include <QtGui/QPixmap>

#include "grids/controls/COrvCoolTab.h"
#include "grids/controls/CTabAddButton.h"

namespace grids {
namespace {

// Icons of the strip's image list (9 pixels wide, magenta the mask colour).
constexpr int kIconWidth = 9;
constexpr int kIconPageList = 2;
constexpr int kIconPageListHidden = 4;
constexpr int kIconClose = 10;

QImage IconOf(const QImage& list, int index) {
  if (list.isNull() || (index + 1) * kIconWidth > list.width()) return {};
  QImage icon = list.copy(index * kIconWidth, 0, kIconWidth, list.height()).convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < icon.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(icon.scanLine(y));
    for (int x = 0; x < icon.width(); ++x) {
      if ((line[x] & 0xFFFFFF) == 0xFF00FF) line[x] = 0;
    }
  }
  return icon;
}

}  // namespace

void COrvCoolTab::CreateButtons() {
  const bool horizontal = IsHorizontal();
  const int cx = m_unit.width();
  const int cy = m_unit.height();
  const QSize layoutSize = horizontal ? QSize(4 * cx, cy) : QSize(2 * cx, cy);
  auto make = [&](int id, int constructionId, const char* caption, int icon, QSize size, bool shown) {
    auto* button = new CTabAddButton(this, id, constructionId);
    if (caption != nullptr) button->setText(QString::fromUtf8(caption));
    if (icon >= 0) {
      const QImage image = IconOf(m_imageList, icon);
      if (!image.isNull()) button->SetBitmaps(image);
    }
    button->SetButtonSize(size);
    button->setVisible(shown);
    m_buttons.push_back(button);
    if (shown) m_laidButtons.push_back(button);
    return button;
  };
  make(1202, 0, nullptr, kIconPageList, QSize(cx, cy), (m_style & cool_tab::kPageListButton) != 0);
  make(1201, 0, nullptr, kIconPageListHidden, QSize(cx, cy), false);
  if ((m_style & cool_tab::kCloseButton) != 0) make(1203, 0, nullptr, kIconClose, QSize(12, 12), true);
  const char* layoutCaption = horizontal ? "版面" : "版";
  if ((m_style & cool_tab::kLayoutButton) != 0) {
    make(1211, 0, layoutCaption, -1, layoutSize, true);
  } else if ((m_style & cool_tab::kLayoutButton2) != 0) {
    make(1204, 0, layoutCaption, -1, layoutSize, true);
  } else if ((m_style & cool_tab::kMarkButton) != 0) {
    make(1209, 0, "签", -1, layoutSize, true);
  }
  if ((m_style & cool_tab::kOrderButton) != 0) make(1205, 0, "下单", -1, QSize(3 * cx, cy), true);
  if ((m_style & cool_tab::kMobileButton) != 0) make(1206, 1206, "手机炒股", -1, QSize(5 * cx, cy), true);
  if ((m_style & cool_tab::kSettingsButton) != 0) make(1208, 1208, "设置", -1, QSize(3 * cx, cy + cy / 2), true);
  m_buttonWidth = 0;
  for (CTabAddButton* button : m_laidButtons) m_buttonWidth += button->ButtonSize().width();
  if (!m_laidButtons.empty()) m_buttonWidth += 16 + ((m_style & cool_tab::kAddArea) != 0 ? 32 : 0);
}

void COrvCoolTab::LayoutButtons() {
  if (m_laidButtons.empty()) return;
  const bool horizontal = IsHorizontal();
  QRect client = rect();
  if (horizontal) client.adjust(0, 1, 0, -1);
  int end = horizontal ? client.right() + 1 : client.bottom() + 1;
  int total = 0;
  for (CTabAddButton* button : m_laidButtons) {
    if (!button->isVisibleTo(this) && button->ControlId() != 1202) continue;
    const QSize size = button->ButtonSize();
    total += size.width();
    if (horizontal) {
      end -= size.width();
      if (button->ControlId() == 1203) {
        button->setGeometry(end, client.center().y() - size.height() / 2, size.width(), size.height());
      } else {
        button->setGeometry(end, client.top(), size.width(), client.height());
      }
    } else {
      end -= size.width();
      button->setGeometry(client.left(), end, client.width(), size.width());
    }
  }
  m_buttonWidth = total + 16 + ((m_style & cool_tab::kAddArea) != 0 ? 32 : 0);
}

}  // namespace grids
