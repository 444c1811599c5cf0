#include "controls/dialogs/DialogTip.h"

#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtWidgets/QWidget>

#include "controls/DataTip.h"
#include "foundation/ProgramPaths.h"
#include "platform/Profile.h"

namespace controls {
namespace {

constexpr char kControlIdProperty[] = "controlId";
constexpr int kMaxTipLength = 255;

QPointer<CZQDataTip>& TipWindow() {
  static QPointer<CZQDataTip> tip;
  return tip;
}

std::string DialogTipFile() {
  return foundation::GetPathByKind(foundation::path_kind::kSetting) + "DialogTip.cfg";
}

// At most `limit` characters, never half of one.
std::string FirstCharacters(const std::string& text, int limit) {
  const QString whole = QString::fromStdString(text);
  return whole.size() <= limit ? text : whole.left(limit).toStdString();
}

}  // namespace

void SetControlId(QWidget* control, int id) {
  if (control != nullptr) control->setProperty(kControlIdProperty, id);
}

int ControlId(const QWidget* control) {
  if (control == nullptr) return 0;
  const QVariant id = control->property(kControlIdProperty);
  return id.isValid() ? id.toInt() : 0;
}

CZQDataTip* GetDialogTipWnd(QWidget* parent) {
  QPointer<CZQDataTip>& tip = TipWindow();
  if (tip && !tip->IsDestroyed()) return tip;
  delete tip.data();
  auto* created = new CZQDataTip;
  created->Create(parent ? parent : MainFrameWidget(), 0);
  tip = created;
  return created;
}

void DestroyDialogTipWnd() {
  QPointer<CZQDataTip>& tip = TipWindow();
  delete tip.data();
  tip = nullptr;
}

std::string DialogHelpKeyOf(const QWidget* control) {
  std::string key;
  for (QWidget* up = control ? control->parentWidget() : nullptr; up != nullptr; up = up->parentWidget()) {
    if (auto* window = qobject_cast<platform::Window*>(up)) {
      window->DispatchMessage(OpenDataTipMessage(), 0, reinterpret_cast<platform::LParam>(&key));
      return key;
    }
  }
  return key;
}

std::string ReadControlTip(const std::string& section, int controlId, const std::string& caption) {
  const std::string file = DialogTipFile();
  const std::string key = std::to_string(controlId);
  std::string text = FirstCharacters(platform::ReadProfileString(file, section, key, ""), kMaxTipLength);
  if (text.empty()) {
    // Listed for the author of the tips, with the caption as a stand-in.
    platform::WriteProfileString(file, section, key, caption);
    text = caption;
  }
  if (QString::fromStdString(text).compare(QString::fromStdString(caption), Qt::CaseInsensitive) == 0) return {};
  return text;
}

CZQDataTip* ShowDialogTip(int x, int y, const std::string& title, const std::string& text, std::uint32_t flags,
                          QWidget* window, QWidget* windowToHide) {
  if (windowToHide != nullptr) {
    if (CZQDataTip* tip = TipWindow(); tip != nullptr && !tip->IsDestroyed()) tip->Hide();
    return nullptr;
  }
  CZQDataTip* tip = GetDialogTipWnd(nullptr);
  if (tip == nullptr) return nullptr;
  if (!(flags & tip_flag::kHelpTip)) {
    tip->SetTip(x, y, title, text, 20, 5, window, flags);
    return tip;
  }
  std::string tipTitle = title;
  std::string tipText = text;
  if (tipTitle.empty()) tipTitle = GetWindowTextString(window);
  if (tipText.empty()) {
    const std::string section = DialogHelpKeyOf(window);
    if (section.empty()) return nullptr;
    tipText = ReadControlTip(section, ControlId(window), tipTitle);
    if (tipText == tipTitle) tipText.clear();
  }
  if (!tipText.empty()) tip->SetTip(x, y, tipTitle, tipText, 20, 5, MainFrameWidget(), flags);
  return tip;
}

void SetDialogTipStyle(const QFont* bodyFont, const QFont* titleFont, const ColorRef* bodyBackground,
                       const ColorRef* bodyText, const ColorRef* titleBackground, const ColorRef* titleText) {
  if (CZQDataTip* tip = GetDialogTipWnd(nullptr)) {
    tip->SetStyle(bodyFont, titleFont, bodyBackground, bodyText, titleBackground, titleText);
  }
}

}  // namespace controls
