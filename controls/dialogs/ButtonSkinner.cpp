#include "controls/dialogs/ButtonSkinner.h"

#include <QtWidgets/QDialog>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QPushButton>
#include <cstring>

#include "controls/SkinButton.h"
#include "controls/dialogs/DialogTemplate.h"
#include "controls/dialogs/TemplateWnd.h"

namespace controls {
namespace {

// The faces every skinned button gets: the bump shading, noise granularity 8, 10% lighter while
// hovered, no colouring.
constexpr int kShadeKind = 6;
constexpr int kGranularity = 8;
constexpr int kHighlightPercent = 10;

// Only the plain push button class: a button of a derived class belongs to code that draws it
// itself (as a control bound to a member of its dialog).
bool IsPlainPushButton(const QWidget* window) {
  if (IsBoundControl(window)) return false;  // a member control of its dialog's own
  const auto* button = qobject_cast<const QPushButton*>(window);
  if (button == nullptr) return false;
  if (std::strcmp(button->metaObject()->className(), "QPushButton") != 0) return false;
  return !button->isFlat() && !button->isCheckable();
}

}  // namespace

CButtonSkinner::CButtonSkinner() = default;

CButtonSkinner::~CButtonSkinner() {
  for (auto& [window, skin] : m_buttons) skin->Unsubclass();
}

void CButtonSkinner::AttachChildren(QWidget* parent) {
  for (QObject* object : parent->children()) {
    auto* child = qobject_cast<QWidget*>(object);
    if (child == nullptr || child->isWindow()) continue;
    // A nested dialog (a page of a sheet, a dialog inside a dialog) skins its own.
    if (qobject_cast<QDialog*>(child) != nullptr || qobject_cast<CTemplateWnd*>(child) != nullptr) continue;
    if (qobject_cast<QGroupBox*>(child) != nullptr) {
      AttachChildren(child);
      continue;
    }
    AttachButton(child);
  }
}

void CButtonSkinner::Attach(QWidget* dialog) {
  if (dialog != nullptr) AttachChildren(dialog);
}

bool CButtonSkinner::AttachButton(QWidget* window) {
  if (window == nullptr || m_buttons.count(window) != 0 || !IsPlainPushButton(window)) return false;
  auto* button = static_cast<QPushButton*>(window);
  auto skin = std::make_unique<CSkinButton>();
  if (!skin->Subclass(button)) return false;
  skin->SetShade(kShadeKind, kGranularity, kHighlightPercent, 0, 0);
  QObject::connect(button, &QObject::destroyed, &m_watcher, [this](QObject* gone) {
    // The button is half destroyed here: only its address is used.
    const auto it = m_buttons.find(gone);
    if (it == m_buttons.end()) return;
    it->second->Forget();
    m_buttons.erase(it);
  });
  m_buttons.emplace(window, std::move(skin));
  return true;
}

bool CButtonSkinner::DetachButton(QWidget* window) {
  const auto it = m_buttons.find(window);
  if (it == m_buttons.end()) return false;
  it->second->Unsubclass();
  QObject::disconnect(window, &QObject::destroyed, &m_watcher, nullptr);
  m_buttons.erase(it);
  return true;
}

void CButtonSkinner::Detach(QWidget* dialog) {
  if (dialog == nullptr || m_buttons.empty()) return;
  for (QPushButton* button : dialog->findChildren<QPushButton*>()) DetachButton(button);
}

bool CButtonSkinner::IsSkinned(const QWidget* window) const { return m_buttons.count(window) != 0; }

CSkinButton* CButtonSkinner::SkinOf(const QWidget* window) const {
  const auto it = m_buttons.find(window);
  return it == m_buttons.end() ? nullptr : it->second.get();
}

}  // namespace controls
