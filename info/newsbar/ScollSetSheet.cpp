#include "info/newsbar/ScollSetSheet.h"

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QLabel>
#include <QtWidgets/QSlider>

#include <cstdio>
#include <cstdlib>

#include "controls/dialogs/DialogTemplate.h"
#include "info/newsbar/CDynNewsBar.h"

namespace newsbar {

const platform::CRuntimeClass CSetProperty::kRuntimeClass{"CSetProperty", sizeof(CSetProperty), 0,
                                                          &controls::COrvPropertyPage::kRuntimeClass, nullptr};

namespace {

namespace sp = set_property;
using controls::ItemKind;

constexpr int kSpeedMin = 0;
constexpr int kSpeedMax = 100;
constexpr std::int32_t kMiddlePeriod = 51;

void RegisterSetPropertyTemplate() {
  if (controls::FindDialogTemplate(kSetPropertyTemplate) != nullptr) return;
  controls::DialogTemplate t;
  t.id = kSetPropertyTemplate;
  t.caption = "外观设置";
  t.size = {267, 181};
  t.style = controls::dialog_style::kChild;
  t.items = {
      {-1, ItemKind::GroupBox, "配色放案", {7, 7, 253, 62}},
      {-1, ItemKind::Static, "滚动字体颜色", {16, 22, 60, 10}},
      {sp::kTextSwatch, ItemKind::Static, "", {80, 20, 40, 12}, controls::item_style::kNotify},
      {-1, ItemKind::Static, "滚动背景颜色", {136, 22, 60, 10}},
      {sp::kScrollBackSwatch, ItemKind::Static, "", {200, 20, 40, 12}, controls::item_style::kNotify},
      {-1, ItemKind::Static, "窗口背景颜色", {16, 44, 60, 10}},
      {sp::kWindowBackSwatch, ItemKind::Static, "", {80, 42, 40, 12}, controls::item_style::kNotify},
      {-1, ItemKind::Static, "设置显示字体", {16, 80, 60, 10}},
      {sp::kFontButton, ItemKind::PushButton, "字体", {80, 77, 100, 14}},
      {-1, ItemKind::Static, "文字滚动速度", {16, 104, 60, 10}},
      {-1, ItemKind::Static, "慢", {80, 104, 12, 10}},
      {sp::kSpeed, ItemKind::Custom, "Slider1", {94, 100, 140, 16}},
      {-1, ItemKind::Static, "快", {238, 104, 12, 10}},
      {-1, ItemKind::GroupBox, "查看详细内容方式", {7, 126, 253, 48}},
      {sp::kSingleClick, ItemKind::RadioButton, "单击查看详细内容。", {16, 140, 200, 12}},
      {sp::kDoubleClick, ItemKind::RadioButton, "双击查看详细内容。", {16, 156, 200, 12}},
  };
  controls::RegisterDialogTemplate(std::move(t));
}

QColor SwatchColour(ColorRef colour) {
  return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                static_cast<int>((colour >> 16) & 0xFF));
}

}  // namespace

CSetProperty::CSetProperty() : controls::COrvPropertyPage(kSetPropertyTemplate, 0) { RegisterSetPropertyTemplate(); }

CSetProperty::~CSetProperty() = default;

void CSetProperty::DoDataExchange(controls::CDataExchange& exchange) {
  controls::COrvPropertyPage::DoDataExchange(exchange);
  if (m_speed == nullptr) {
    m_speed = new QSlider(Qt::Horizontal);
    controls::DDX_ControlEx(exchange, sp::kSpeed, *m_speed);
  }
  m_textSwatch = qobject_cast<QLabel*>(GetDlgItem(sp::kTextSwatch));
  m_scrollBackSwatch = qobject_cast<QLabel*>(GetDlgItem(sp::kScrollBackSwatch));
  m_windowBackSwatch = qobject_cast<QLabel*>(GetDlgItem(sp::kWindowBackSwatch));
}

bool CSetProperty::OnInitDialog() {
  controls::COrvPropertyPage::OnInitDialog();
  NewsBarProfile& profile = GetNewsBarShared().profile;
  if (m_speed != nullptr) {
    m_speed->setRange(kSpeedMin, kSpeedMax);
    if (profile.timerPeriod == 0) profile.timerPeriod = kMiddlePeriod;
    m_speed->setValue(kSpeedMax + 1 - profile.timerPeriod);
    connect(m_speed, &QSlider::sliderReleased, this, [this] { OnSpeedReleased(); });
  }
  for (QLabel* swatch : {m_textSwatch.data(), m_scrollBackSwatch.data(), m_windowBackSwatch.data()}) {
    // The page takes the presses on its swatches.
    if (swatch != nullptr) swatch->setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  PaintSwatches();
  ShowFontCaption();
  const bool single = profile.singleClick != 0;
  if (auto* radio = qobject_cast<QAbstractButton*>(GetDlgItem(single ? sp::kSingleClick : sp::kDoubleClick))) {
    radio->setChecked(true);
  }
  return true;
}

void CSetProperty::PaintSwatches() {
  const NewsBarProfile& profile = GetNewsBarShared().profile;
  const std::pair<QLabel*, ColorRef> swatches[] = {{m_textSwatch, profile.textColor},
                                                    {m_scrollBackSwatch, profile.scrollBackColor},
                                                    {m_windowBackSwatch, profile.windowBackColor}};
  for (const auto& [swatch, colour] : swatches) {
    if (swatch == nullptr) continue;
    swatch->setText(QString());
    swatch->setAutoFillBackground(true);
    QPalette palette = swatch->palette();
    palette.setColor(QPalette::Window, SwatchColour(colour));
    palette.setColor(QPalette::WindowText, SwatchColour(colour));
    swatch->setPalette(palette);
    swatch->update();
  }
}

void CSetProperty::ShowFontCaption() {
  const NewsBarShared& shared = GetNewsBarShared();
  if (!shared.hasFont) return;
  char caption[96];
  std::snprintf(caption, sizeof caption, "%s,%i", shared.profile.font.faceName.c_str(), std::abs(shared.profile.font.height));
  SetDlgItemText(sp::kFontButton, caption);
}

void CSetProperty::OnSpeedReleased() {
  if (m_speed == nullptr) return;
  NewsBarProfile& profile = GetNewsBarShared().profile;
  const int position = m_speed->value();
  profile.timerPeriod = position == 0 ? 0 : m_speed->maximum() - m_speed->minimum() - position + 1;
  RestartDynNewsBarTimers(0, profile.timerPeriod);
}

void CSetProperty::OnFontButton() {
  NewsBarShared& shared = GetNewsBarShared();
  if (!shared.hasFont) return;
  const std::optional<settings::LogFont> chosen = ChooseNewsBarFont(this, shared.profile.font);
  if (!chosen) return;
  if (settings::CItemFont::Create(*chosen) != nullptr) {
    shared.profile.font = *chosen;
    MakeNewsBarFont();
    RestartDynNewsBarTimers(-1, -1);
  } else {
    shared.hasFont = false;
  }
  ShowFontCaption();
}

bool CSetProperty::ChooseSwatchColour(QPoint point) {
  NewsBarProfile& profile = GetNewsBarShared().profile;
  const std::pair<QLabel*, ColorRef*> swatches[] = {{m_scrollBackSwatch, &profile.scrollBackColor},
                                                     {m_textSwatch, &profile.textColor},
                                                     {m_windowBackSwatch, &profile.windowBackColor}};
  for (const auto& [swatch, colour] : swatches) {
    if (swatch == nullptr || !swatch->geometry().contains(point)) continue;
    if (const std::optional<ColorRef> chosen = ChooseNewsBarColor(this, *colour)) {
      *colour = *chosen;
      PaintSwatches();
    }
    RestartDynNewsBarTimers(-1, -1);
    return true;
  }
  return false;
}

void CSetProperty::OnMouseDown(Qt::MouseButton button, QPoint point, Qt::KeyboardModifiers modifiers) {
  if (button == Qt::LeftButton && ChooseSwatchColour(point)) return;
  controls::COrvPropertyPage::OnMouseDown(button, point, modifiers);
}

bool CSetProperty::OnCommand(std::uint32_t id) {
  NewsBarProfile& profile = GetNewsBarShared().profile;
  switch (static_cast<int>(id)) {
    case sp::kFontButton: OnFontButton(); return true;
    case sp::kSingleClick: profile.singleClick = 1; return true;
    case sp::kDoubleClick: profile.singleClick = 0; return true;
    case sp::kTextSwatch:
    case sp::kScrollBackSwatch: return true;
    default: return controls::COrvPropertyPage::OnCommand(id);
  }
}

CScollSetSheet::CScollSetSheet(const std::string& caption, QWidget* parent)
    : controls::CZQPropertySheetBase(caption, parent) {
  AddPage(&m_page);
}

CScollSetSheet::~CScollSetSheet() = default;

bool CScollSetSheet::OnInitDialog() {
  const bool result = controls::CZQPropertySheetBase::OnInitDialog();
  // No Apply button.
  if (QWidget* apply = GetDlgItem(controls::kIdApplyNow)) {
    QWidget* cancel = GetDlgItem(controls::kIdCancel);
    QWidget* ok = GetDlgItem(controls::kIdOk);
    if (ok != nullptr && cancel != nullptr) {
      const QPoint applyAt = apply->pos();
      ok->move(cancel->pos());
      cancel->move(applyAt);
    }
    apply->hide();
    apply->setEnabled(false);
  }
  return result;
}

}  // namespace newsbar
