// "textfit TITLE": the texts of a shown window that a user cannot read whole: a label or button
// whose text is wider than its room ("cut:TEXT"), a "&" shown as it is written ("amp:TEXT"), and
// English words ("en:TEXT"). "textfit TITLE ok" when there is none, "-" when no such window shows.

#include <QtCore/QRegularExpression>
#include <QtGui/QFontMetrics>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QStyle>

#include <algorithm>
#include <string>

#include "probe/ProbeReports.h"

namespace {

// The text as shown: a lone "&" of a mnemonic goes, "&&" is one "&".
QString Shown(const QString& text) {
  QString out;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == u'&' && i + 1 < text.size()) {
      out += text[++i];
    } else {
      out += text[i];
    }
  }
  return out;
}

bool HasEnglish(const QString& text) {
  // Two words of three letters or more: a sentence, not a name such as "K线" or "MACD".
  static const QRegularExpression words(QStringLiteral("[A-Za-z]{3,}[ \\t]+[A-Za-z]{2,}"));
  return words.match(text).hasMatch();
}

void Note(std::string& found, const char* kind, const QString& text) {
  found += (found.empty() ? "" : "|") + std::string(kind) + ":" + text.simplified().toStdString();
}

void CheckLabel(const QLabel& label, std::string& found) {
  const QString text = label.text();
  if (text.isEmpty() || label.textFormat() == Qt::RichText) return;
  // A plain label shows "&" as it is written unless a buddy makes it a mnemonic.
  const bool mnemonic = label.buddy() != nullptr;
  const QString shown = mnemonic ? Shown(text) : text;
  if (!mnemonic && text.contains(QRegularExpression(QStringLiteral("&[^& ]")))) Note(found, "amp", text);
  if (HasEnglish(shown)) Note(found, "en", shown);
  if (label.wordWrap()) return;
  const QFontMetrics metrics(label.font());
  int widest = 0;
  for (const QString& line : shown.split(u'\n')) widest = std::max(widest, metrics.horizontalAdvance(line));
  const int room = label.contentsRect().width() - 2 * label.margin() - std::max(0, label.indent());
  if (widest > room + 1) Note(found, "cut", shown);
}

void CheckButton(const QAbstractButton& button, std::string& found) {
  const QString shown = Shown(button.text());
  if (shown.isEmpty()) return;
  if (HasEnglish(shown)) Note(found, "en", shown);
  const QFontMetrics metrics(button.font());
  int need = metrics.horizontalAdvance(shown);
  if (qobject_cast<const QCheckBox*>(&button) != nullptr || qobject_cast<const QRadioButton*>(&button) != nullptr) {
    const QStyle* style = button.style();
    need += style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &button) +
            style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, &button);
  } else if (qobject_cast<const QPushButton*>(&button) != nullptr) {
    need += 4;
    if (!button.icon().isNull()) need += button.iconSize().width() + 4;
  } else {
    return;
  }
  if (need > button.width() + 1) Note(found, "cut", shown);
}

}  // namespace

namespace probe {

std::string TextFitReport(const QString& title) {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (!window->isVisible() || window->windowTitle().trimmed() != title) continue;
    std::string found;
    if (HasEnglish(window->windowTitle())) Note(found, "en", window->windowTitle());
    for (const QLabel* label : window->findChildren<QLabel*>()) {
      if (label->isVisibleTo(window)) CheckLabel(*label, found);
    }
    for (const QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
      if (button->isVisibleTo(window)) CheckButton(*button, found);
    }
    for (const QGroupBox* box : window->findChildren<QGroupBox*>()) {
      if (box->isVisibleTo(window) && HasEnglish(box->title())) Note(found, "en", box->title());
    }
    return "textfit " + title.toStdString() + " " + (found.empty() ? std::string("ok") : found);
  }
  return "textfit " + title.toStdString() + " -";
}

}  // namespace probe
