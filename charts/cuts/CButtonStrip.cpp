#include "charts/cuts/CButtonStrip.h"

#include <QtCore/QFileInfo>
#include <QtCore/QStringList>
#include <QtGui/QPainter>
#include <QtWidgets/QToolTip>
#include <algorithm>

#include "charts/draw/CChartDC.h"
#include "foundation/ProgramPaths.h"
#include "marketdata/DataFolders.h"
#include "platform/Window.h"
#include "settings/CSysConfig.h"
#include "views/CZQView.h"

namespace charts {
namespace {

// How long a button's tip stays, in milliseconds.
constexpr int kButtonTipMilliseconds = 1000;
// The red of the hover frame.
constexpr settings::ColorRef kButtonHoverColour = 255;

}  // namespace

std::string ButtonPictureFolder(const std::string& file) {
  const std::string folder = foundation::GetPathByKind(foundation::path_kind::kObjectButtomDir);
  if (!folder.empty() && QFileInfo::exists(QString::fromStdString(folder + file))) return folder;
  return kShippedButtonPictures;
}

ChartButton* CButtonStrip::Add(const std::string& pictures, std::int32_t key, const std::string& folder) {
  const QStringList parts = QString::fromStdString(pictures).split(',');
  if (parts.size() < 3) return nullptr;
  bool indexOk = false, countOk = false;
  const int index = parts[1].trimmed().toInt(&indexOk);
  const int count = parts[2].trimmed().toInt(&countOk);
  // The file is a plain name in the folder of pictures.
  const std::string file = marketdata::datafolders::PlainFileName(parts[0].trimmed().toStdString());
  if (!indexOk || !countOk || count <= 0 || index < 0 || index >= count || file.empty()) return nullptr;
  QImage strip;
  if (!strip.load(QString::fromStdString(folder + file))) return nullptr;
  const int frame = strip.width() / count;
  if (frame <= 0) return nullptr;
  auto framed = [&](int at) { return at < count ? strip.copy(at * frame, 0, frame, strip.height()) : QImage(); };
  auto button = std::make_unique<ChartButton>();
  button->key = key;
  button->spec = pictures;
  button->normalBitmap = framed(index);
  button->secondBitmap = framed(index + 1);
  button->pressedBitmap = framed(index + 2);
  button->currentBitmap = button->normalBitmap;
  m_buttons.push_back(std::move(button));
  return m_buttons.back().get();
}

int CButtonStrip::ReplaceTabButtons(const std::vector<std::string>& records, std::int32_t firstKey) {
  std::erase_if(m_buttons, [firstKey](const std::unique_ptr<ChartButton>& button) { return button->key >= firstKey; });
  std::vector<std::unique_ptr<ChartButton>> added;
  std::int32_t key = firstKey;
  for (const std::string& record : records) {
    const QStringList parts = QString::fromStdString(record).split(',');
    if (parts.size() < 3) continue;
    const std::string file = marketdata::datafolders::PlainFileName(parts[0].trimmed().toStdString());
    if (file.empty()) continue;
    QImage picture;
    if (!picture.load(QString::fromStdString(ButtonPictureFolder(file) + file)) || picture.isNull()) continue;
    auto button = std::make_unique<ChartButton>();
    button->key = key++;
    button->spec = record;
    button->normalBitmap = picture;
    button->currentBitmap = picture;
    button->functionKind = parts[1].trimmed().toInt();
    button->functionId = parts[2].trimmed().toInt();
    const QString tip = parts.size() > 5 ? parts[5].trimmed() : QString();
    const QString caption = parts.size() > 6 ? parts[6].trimmed() : QString();
    button->tipText = (tip.isEmpty() ? caption : tip).toStdString();
    added.push_back(std::move(button));
  }
  const int count = static_cast<int>(added.size());
  m_buttons.insert(m_buttons.begin(), std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
  m_hoverRect = m_tipRect = QRect();
  return count;
}

ChartButton* CButtonStrip::Find(std::int32_t key) const {
  for (const auto& button : m_buttons) {
    if (button->key == key) return button.get();
  }
  return nullptr;
}

bool CButtonStrip::SetPressed(std::int32_t key, bool pressed) {
  ChartButton* button = Find(key);
  if (button == nullptr) return false;
  button->currentBitmap = pressed && !button->pressedBitmap.isNull() ? button->pressedBitmap : button->normalBitmap;
  return true;
}

bool CButtonStrip::SetFlags(std::int32_t key, bool set, std::uint32_t bits) {
  ChartButton* button = Find(key);
  if (button == nullptr) return false;
  button->flags = set ? (button->flags | bits) : (button->flags & ~bits);
  return true;
}

int CButtonStrip::HitTest(QPoint point, views::CZQView* view) {
  for (const auto& button : m_buttons) {
    if ((button->flags & kButtonHidden) != 0 || !button->rect.contains(point)) continue;
    m_tipRect = QRect();
    if (m_onPress) m_onPress(*button);
    return 1;
  }
  return 0;
}

int CButtonStrip::OnMouseMove(QPoint point, views::CZQView* view) {
  if (!m_hoverRect.isNull() && !m_hoverRect.contains(point)) {
    const QRect left = m_hoverRect;
    m_hoverRect = m_tipRect = QRect();
    if (view != nullptr) view->RedrawRect(left.adjusted(-1, -1, 1, 1));
  }
  for (const auto& button : m_buttons) {
    if ((button->flags & kButtonHidden) != 0 || !button->rect.contains(point)) continue;
    if (m_hoverRect != button->rect) {
      m_hoverRect = m_tipRect = button->rect;
      if (view != nullptr) view->RedrawRect(m_hoverRect.adjusted(-1, -1, 1, 1));
    }
    if (!button->tipText.empty() && view != nullptr && view->ViewWindow() != nullptr) {
      QRect screen = button->rect;
      view->LogicalToDeviceRect(screen);
      platform::Window* window = view->ViewWindow();
      QToolTip::showText(window->mapToGlobal(screen.bottomLeft()), QString::fromStdString(button->tipText), window,
                         QRect(), kButtonTipMilliseconds);
    }
    return 1;
  }
  return 0;
}

int CButtonStrip::Draw(CChartDC& dc, const QRect& rect) {
  QPainter* painter = dc.Painter();
  int right = rect.x() + rect.width();
  int total = 0;
  const bool keyThreeNormal = settings::GetSysConfig() != nullptr &&
                              settings::GetSysConfig()->TestFlags(kButtonThreeNormal, 0);
  for (auto it = m_buttons.rbegin(); it != m_buttons.rend(); ++it) {
    ChartButton& button = **it;
    if ((button.flags & kButtonHidden) != 0) continue;
    const QImage* picture = button.currentBitmap.isNull() ? &button.normalBitmap : &button.currentBitmap;
    if (button.key == 3) picture = keyThreeNormal || button.secondBitmap.isNull() ? &button.normalBitmap : &button.secondBitmap;
    button.rect = QRect(right - picture->width(), rect.y(), picture->width(), picture->height());
    if (painter != nullptr) painter->drawImage(button.rect, *picture);
    right -= picture->width();
    total += picture->width();
  }
  // The hover frame stays only on a button drawn where it was (a hidden or moved button loses it).
  const bool hovered = std::any_of(m_buttons.begin(), m_buttons.end(), [this](const auto& button) {
    return (button->flags & kButtonHidden) == 0 && button->rect == m_hoverRect;
  });
  if (!hovered) m_hoverRect = m_tipRect = QRect();
  if (!m_hoverRect.isNull()) {
    dc.SelectBrush(Qt::NoBrush);
    dc.SelectPen(QPen(ColourOf(kButtonHoverColour), 0));
    if (painter != nullptr) painter->drawRect(m_hoverRect.adjusted(0, 0, -1, -1));
  }
  return total + 2;
}

}  // namespace charts
