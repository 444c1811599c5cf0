#include "frame/CSuperTitle.h"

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
  QLabel* item = Item(itemId);
  if (item == nullptr) return false;
  item->setText(QString::fromStdString(text));
  return true;
}

std::string CSuperTitle::ItemText(int itemId) const {
  const QLabel* item = Item(itemId);
  return item != nullptr ? item->text().toStdString() : std::string();
}

}  // namespace frame
