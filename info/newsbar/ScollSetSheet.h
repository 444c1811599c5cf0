#pragma once
// The news bar's settings sheet "设置" (CScollSetSheet) with its one page "外观设置" (CSetProperty):
// three colour swatches, the font button, the speed track bar and the click rule. The page keeps
// nothing of its own: every change goes into the shared settings record at once and reaches the
// bars at once or at their next layout; the bar saves the record when the sheet closes.

#include <QtCore/QPointer>

#include <string>

#include "controls/dialogs/PropertyBases.h"

class QLabel;
class QSlider;

namespace newsbar {

inline constexpr int kSetPropertyTemplate = 133;

namespace set_property {
inline constexpr int kTextSwatch = 1010;
inline constexpr int kScrollBackSwatch = 1004;
inline constexpr int kWindowBackSwatch = 1014;
inline constexpr int kFontButton = 1008;
inline constexpr int kSpeed = 1009;
inline constexpr int kSingleClick = 1011;
inline constexpr int kDoubleClick = 1012;
}  // namespace set_property

class CSetProperty : public controls::COrvPropertyPage {
  Q_OBJECT
 public:
  CSetProperty();
  ~CSetProperty() override;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  static const platform::CRuntimeClass kRuntimeClass;

  QSlider* SpeedBar() const { return m_speed; }
  // The track bar let go: the speed follows its position.
  void OnSpeedReleased();
  // A press on the page (page coordinates): a swatch opens the colour dialog.
  bool ChooseSwatchColour(QPoint point);
  void OnFontButton();

 protected:
  void DoDataExchange(controls::CDataExchange& exchange) override;
  bool OnInitDialog() override;
  bool OnCommand(std::uint32_t id) override;
  void OnMouseDown(Qt::MouseButton button, QPoint point, Qt::KeyboardModifiers modifiers) override;

 private:
  void PaintSwatches();
  void ShowFontCaption();

  QPointer<QLabel> m_textSwatch;
  QPointer<QLabel> m_scrollBackSwatch;
  QPointer<QLabel> m_windowBackSwatch;
  QPointer<QSlider> m_speed;
};

class CScollSetSheet : public controls::CZQPropertySheetBase {
  Q_OBJECT
 public:
  CScollSetSheet(const std::string& caption, QWidget* parent);
  ~CScollSetSheet() override;
  CSetProperty& Page() { return m_page; }

 protected:
  bool OnInitDialog() override;

 private:
  CSetProperty m_page;
};

}  // namespace newsbar
