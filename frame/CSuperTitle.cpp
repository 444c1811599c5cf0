#include "frame/CSuperTitle.h"

#include <QtGui/QResizeEvent>
#include <algorithm>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>

namespace frame {
namespace {

constexpr std::array<int, 4> kItemIds = {kTitleItemName, kTitleItemFirst, kTitleItemSecond, kTitleItemThird};
constexpr int kBarHeight = 22;

QLabel* MakeLabel(QWidget* parent, const char* objectName, const char* colour) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(objectName));
  label->setStyleSheet(QStringLiteral("color: %1;").arg(QString::fromLatin1(colour)));
  label->setTextFormat(Qt::PlainText);
  return label;
}

}  // namespace

CSuperTitle::CSuperTitle(QWidget* parent, int templateId, bool show)
    : QWidget(parent), m_templateId(templateId == kTitleBarAnalysis ? kTitleBarAnalysis : kTitleBarDetail) {
  setObjectName(QStringLiteral("CSuperTitle"));
  setAutoFillBackground(true);
  QPalette colours = palette();
  colours.setColor(QPalette::Window, Qt::black);
  setPalette(colours);
  setFixedHeight(kBarHeight);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(6, 0, 6, 0);
  layout->setSpacing(16);
  m_title = MakeLabel(this, "title", "#ffff00");
  layout->addWidget(m_title);
  for (std::size_t i = 0; i < kItemIds.size(); ++i) {
    m_items[i] = MakeLabel(this, "item", i == 0 ? "#ffff00" : "#c0c0c0");
    m_items[i]->setProperty("itemId", kItemIds[i]);
    layout->addWidget(m_items[i]);
  }
  layout->addStretch(1);
  setVisible(show);
}

void CSuperTitle::SetTitle(const std::string& text) { m_title->setText(QString::fromStdString(text)); }

std::string CSuperTitle::Title() const { return m_title->text().toStdString(); }

QLabel* CSuperTitle::Item(int itemId) const {
  for (std::size_t i = 0; i < kItemIds.size(); ++i) {
    if (kItemIds[i] == itemId) return m_items[i];
  }
  return nullptr;
}

bool CSuperTitle::SetItemText(int itemId, const std::string& text) {
  for (std::size_t i = 0; i < kItemIds.size(); ++i) {
    if (kItemIds[i] != itemId) continue;
    m_texts[i] = QString::fromStdString(text);
    m_items[i]->setText(m_texts[i]);
    FitItems();
    return true;
  }
  return false;
}

std::string CSuperTitle::ItemText(int itemId) const {
  for (std::size_t i = 0; i < kItemIds.size(); ++i) {
    if (kItemIds[i] == itemId) return m_texts[i].toStdString();
  }
  return {};
}

void CSuperTitle::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  FitItems();
}

void CSuperTitle::FitItems() {
  constexpr std::size_t kRangeItem = 1;
  const auto* box = qobject_cast<QHBoxLayout*>(layout());
  if (box == nullptr) return;
  const QMargins margins = box->contentsMargins();
  int used = margins.left() + margins.right();
  int shown = 0;
  const auto widthOf = [](QLabel* label, const QString& text) {
    label->ensurePolished();
    return label->fontMetrics().horizontalAdvance(text) + 2 * label->margin() + 4;
  };
  if (!m_title->text().isEmpty()) {
    used += std::max(widthOf(m_title, m_title->text()), m_title->sizeHint().width());
    ++shown;
  }
  for (std::size_t i = 0; i < m_items.size(); ++i) {
    if (i == kRangeItem || m_texts[i].isEmpty()) continue;
    used += std::max(widthOf(m_items[i], m_texts[i]), m_items[i]->sizeHint().width());
    ++shown;
  }
  QLabel* range = m_items[kRangeItem];
  const QString& full = m_texts[kRangeItem];
  if (full.isEmpty()) return;
  used += box->spacing() * shown;
  const int room = width() - used;
  if (room >= widthOf(range, full) || width() <= 0) {
    range->setText(full);
    range->setToolTip(QString());
    return;
  }
  range->setText(range->fontMetrics().elidedText(full, Qt::ElideRight, std::max(room, 0)));
  range->setToolTip(full);
}

}  // namespace frame
