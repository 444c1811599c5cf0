#include "dialogs/settings/CommonChoosers.h"

#include <QtGui/QFont>
#include <QtGui/QFontInfo>
#include <QtWidgets/QColorDialog>
#include <QtWidgets/QFontDialog>
#include <utility>
#include <cmath>

#include "settings/CColorItem.h"

namespace dialogs {
namespace {

FontChooser& FontSlot() {
  static FontChooser chooser;
  return chooser;
}

ColorChooser& ColorSlot() {
  static ColorChooser chooser;
  return chooser;
}

std::optional<FontChoice> RunQtFontDialog(QWidget* parent, const FontChoice& initial) {
  QFont start(QString::fromStdString(initial.faceName));
  if (initial.height > 0) start.setPixelSize(initial.height);
  start.setWeight(static_cast<QFont::Weight>(initial.weight));
  start.setItalic(initial.italic);
  start.setUnderline(initial.underline);
  bool ok = false;
  const QFont chosen = QFontDialog::getFont(&ok, start, parent);
  if (!ok) return std::nullopt;
  FontChoice choice;
  choice.faceName = chosen.family().toStdString();
  choice.height = chosen.pixelSize() > 0 ? chosen.pixelSize() : QFontInfo(chosen).pixelSize();
  choice.weight = chosen.weight();
  choice.italic = chosen.italic();
  choice.underline = chosen.underline();
  choice.strikeOut = chosen.strikeOut();
  return choice;
}

std::optional<ColorRef> RunQtColorDialog(QWidget* parent, ColorRef initial) {
  const QColor chosen = QColorDialog::getColor(settings::ToQColor(initial), parent);
  if (!chosen.isValid()) return std::nullopt;
  return settings::MakeColorRef(chosen.red(), chosen.green(), chosen.blue());
}

}  // namespace

FontChooser InstallFontChooser(FontChooser chooser) { return std::exchange(FontSlot(), std::move(chooser)); }
ColorChooser InstallColorChooser(ColorChooser chooser) { return std::exchange(ColorSlot(), std::move(chooser)); }

std::optional<FontChoice> ChooseFont(QWidget* parent, const FontChoice& initial) {
  return FontSlot() ? FontSlot()(parent, initial) : RunQtFontDialog(parent, initial);
}

std::optional<ColorRef> ChooseColor(QWidget* parent, ColorRef initial) {
  return ColorSlot() ? ColorSlot()(parent, initial) : RunQtColorDialog(parent, initial);
}

}  // namespace dialogs
