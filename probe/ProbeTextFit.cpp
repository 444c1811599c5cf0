// "textfit TITLE": the texts of a shown window that a user cannot read whole: a label, button, tab
// or column title whose text is wider (or a title of more lines taller) than its room
// ("cut:TEXT"), a "&" shown as it is written ("amp:TEXT"), and English words ("en:TEXT").
// "textfit TITLE ok" when there is none, "-" when no such window shows; "textfit" alone reports
// the window a user works in (the modal dialog, else the active window).
// "menufit": the same of the main menu's menus, and a menu too tall for the screen that lays its
// items out in more than one column ("columns:PATH"); "popupfit" the same of the last pop-up menu
// the probe answered.
// "statusfit WIDTH": the cells of the main window's status bar that are cut or reach past its right
// edge, after the main window's width.

#include <QtCore/QRegularExpression>
#include <QtGui/QFontMetrics>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtCore/QAbstractItemModel>
#include <QtGui/QAction>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QStyle>
#include <QtWidgets/QTabBar>

#include <algorithm>
#include <set>
#include <vector>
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

// A mnemonic on a Latin letter written inside a Chinese text ("&B开始") shows that letter in the
// text; the Chinese form puts it after the text in brackets ("开始(&B)").
bool HasStrayMnemonic(const QString& text) {
  static const QRegularExpression stray(QStringLiteral("(^|[^(&])&[A-Za-z]"));
  static const QRegularExpression chinese(QStringLiteral("[\\x{4e00}-\\x{9fff}]"));
  return text.contains(stray) && text.contains(chinese);
}

bool HasEnglish(const QString& text) {
  // Two words of three letters or more: a sentence, not a name such as "K线" or "MACD".
  static const QRegularExpression words(QStringLiteral("[A-Za-z]{3,}[ \\t]+[A-Za-z]{2,}"));
  if (words.match(text).hasMatch()) return true;
  // One English word of four letters or more ("Windows计算器", "Error"); names in capitals
  // (MACD, DDE), codes, units, key names and the words of addresses and file kinds are no English text.
  static const QRegularExpression word(QStringLiteral("(?<![A-Za-z./:\\\\])([A-Z]?[a-z]{3,})(?![A-Za-z])"));
  static const QStringList kept = {QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("Http"),
                                   QStringLiteral("Https"), QStringLiteral("html"), QStringLiteral("Excel"),
                                   QStringLiteral("Socket"), QStringLiteral("Ctrl"), QStringLiteral("Shift"),
                                   QStringLiteral("Home"), QStringLiteral("Enter"), QStringLiteral("Space")};
  for (QRegularExpressionMatchIterator it = word.globalMatch(text); it.hasNext();) {
    if (!kept.contains(it.next().captured(1))) return true;
  }
  return false;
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
  if (mnemonic && HasStrayMnemonic(text)) Note(found, "amp", text);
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
  if (HasStrayMnemonic(button.text())) Note(found, "amp", button.text());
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

// The room a status bar's text keeps from the window's right edge.
constexpr int kEdgeRoom = 3;

// The widest line of a text of one or more lines.
int WidestLine(const QFontMetrics& metrics, const QString& text) {
  int widest = 0;
  for (const QString& line : text.split(u'\n')) widest = std::max(widest, metrics.horizontalAdvance(line));
  return widest;
}

void CheckTabs(const QTabBar& bar, std::string& found) {
  const QFontMetrics metrics(bar.font());
  for (int i = 0; i < bar.count(); ++i) {
    if (!bar.isTabVisible(i)) continue;
    const QString shown = Shown(bar.tabText(i));
    if (shown.isEmpty()) continue;
    if (HasStrayMnemonic(bar.tabText(i))) Note(found, "amp", bar.tabText(i));
    if (HasEnglish(shown)) Note(found, "en", shown);
    int need = metrics.horizontalAdvance(shown) + 4;
    if (!bar.tabIcon(i).isNull()) need += bar.iconSize().width() + 4;
    const QRect room = bar.tabRect(i);
    if (need > room.width() + 1) Note(found, "cut", shown);
  }
}

// The column titles of a table or tree: each as wide and, of several lines, as tall as its text.
void CheckHeader(const QHeaderView& header, std::string& found) {
  const QAbstractItemModel* model = header.model();
  if (model == nullptr || header.orientation() != Qt::Horizontal) return;
  const QFontMetrics metrics(header.font());
  const int margin = header.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header);
  for (int logical = 0; logical < header.count(); ++logical) {
    if (header.isSectionHidden(logical) || header.sectionSize(logical) <= 0) continue;
    const QString text = model->headerData(logical, Qt::Horizontal, Qt::DisplayRole).toString();
    if (text.isEmpty()) continue;
    if (HasEnglish(text)) Note(found, "en", text);
    const int lines = static_cast<int>(text.count(u'\n')) + 1;
    // The last section of a stretching header takes the room left: its title may be cut only
    // where that room is less than the text.
    const bool wide = WidestLine(metrics, text) + 2 * margin > header.sectionSize(logical) + 1;
    const bool tall = lines > 1 && lines * metrics.height() > header.height() + 1;
    if (wide || tall) Note(found, "cut", text);
  }
}

bool MenuShowsAmpersand(const QString& text) {
  // A menu makes "&X" a mnemonic and "&&" an "&": a lone "&" before a blank or at the end shows.
  return text.contains(QRegularExpression(QStringLiteral("(^|[^&])&(\\s|$)")));
}

// `opening`: the menu hears it opens (a main menu fills its items then); a pop-up menu comes
// filled as its owner shows it.
void CheckMenu(QMenu* menu, const QString& path, std::string& found, bool opening = true) {
  if (opening) Q_EMIT menu->aboutToShow();
  // The menu lays its items out for the screen it opens on.
  (void)menu->sizeHint();
  std::set<int> columns;
  const QFontMetrics metrics(menu->font());
  for (QAction* action : menu->actions()) {
    if (!action->isVisible() || action->isSeparator()) continue;
    columns.insert(menu->actionGeometry(action).x());
    const QString text = action->menu() != nullptr ? action->menu()->title() : action->text();
    const QString caption = Shown(text.section(u'\t', 0, 0));
    if (HasEnglish(caption)) Note(found, "en", path + caption);
    if (MenuShowsAmpersand(text) || HasStrayMnemonic(text.section(u'\t', 0, 0))) Note(found, "amp", path + text);
    const QString shortcut = text.section(u'\t', 1);
    const int need = metrics.horizontalAdvance(caption) + (shortcut.isEmpty() ? 0 : metrics.horizontalAdvance(shortcut));
    if (need > menu->actionGeometry(action).width()) Note(found, "cut", path + caption);
    if (action->menu() != nullptr) CheckMenu(action->menu(), path + caption + u'>', found, opening);
  }
  if (columns.size() > 1) Note(found, "columns", path);
  if (opening) Q_EMIT menu->aboutToHide();
}

}  // namespace

namespace probe {

std::string MenuFitReport(QMenuBar& bar) {
  std::string found;
  for (QAction* action : bar.actions()) {
    if (action->menu() == nullptr || !action->isVisible()) continue;
    const QString title = Shown(action->menu()->title());
    if (HasEnglish(title)) Note(found, "en", title);
    CheckMenu(action->menu(), title + u'>', found);
  }
  return "menufit " + (found.empty() ? std::string("ok") : found);
}

std::string PopupFitText(QMenu& menu) {
  std::string found;
  CheckMenu(&menu, QString(), found, false);
  return found.empty() ? std::string("ok") : found;
}

std::string StatusFitReport(const QMainWindow& frame) {
  const QStatusBar* bar = frame.statusBar();
  if (bar == nullptr || !bar->isVisible()) return "statusfit -";
  std::string found;
  for (const QWidget* cell : bar->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    if (!cell->isVisible() || cell->isWindow()) continue;
    const auto* label = qobject_cast<const QLabel*>(cell);
    const QString name = label != nullptr && !label->text().isEmpty() ? label->text() : QString::fromLatin1(cell->metaObject()->className());
    // The cell of the passing message is cut at its edge on purpose (its whole text is the status report).
    if (cell->sizePolicy().horizontalPolicy() == QSizePolicy::Ignored) continue;
    if (cell->geometry().right() >= bar->width() || cell->width() < cell->minimumSizeHint().width()) {
      Note(found, "cut", name);
      continue;
    }
    // The labels a cell is made of (the index cells) show whole inside it too.
    std::vector<const QLabel*> labels;
    if (label != nullptr) labels.push_back(label);
    for (const QLabel* part : cell->findChildren<QLabel*>()) {
      if (!part->isVisibleTo(cell)) continue;
      if (part->mapTo(cell, QPoint(part->width() - 1, 0)).x() >= cell->width()) {
        Note(found, "cut", part->text());
      } else {
        labels.push_back(part);
      }
    }
    for (const QLabel* shown : labels) {
      CheckLabel(*shown, found);
      // A text that runs up to the window's edge reads as cut there: the last cell keeps room.
      if (shown->text().isEmpty() || shown->textFormat() == Qt::RichText) continue;
      const QRect room = shown->contentsRect().adjusted(shown->margin(), 0, -shown->margin(), 0);
      const int width = WidestLine(QFontMetrics(shown->font()), shown->text());
      const int end = shown->alignment().testFlag(Qt::AlignRight) ? room.right()
                      : shown->alignment().testFlag(Qt::AlignHCenter) ? room.left() + (room.width() + width) / 2
                                                                       : room.left() + std::max(0, shown->indent()) + width;
      if (shown->mapTo(bar, QPoint(end, 0)).x() > bar->width() - kEdgeRoom) Note(found, "edge", shown->text());
    }
  }
  return "statusfit " + std::to_string(frame.width()) + " " + (found.empty() ? std::string("ok") : found);
}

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
      if (!box->isVisibleTo(window) || box->title().isEmpty()) continue;
      const QString shown = Shown(box->title());
      if (HasEnglish(shown)) Note(found, "en", shown);
      if (HasStrayMnemonic(box->title())) Note(found, "amp", box->title());
      // The title stands in the frame's top line, between its corners.
      if (QFontMetrics(box->font()).horizontalAdvance(shown) + 8 > box->width()) Note(found, "cut", shown);
    }
    for (const QTabBar* bar : window->findChildren<QTabBar*>()) {
      if (bar->isVisibleTo(window)) CheckTabs(*bar, found);
    }
    for (const QHeaderView* header : window->findChildren<QHeaderView*>()) {
      if (header->isVisibleTo(window)) CheckHeader(*header, found);
    }
    return "textfit " + title.toStdString() + " " + (found.empty() ? std::string("ok") : found);
  }
  return "textfit " + title.toStdString() + " -";
}

}  // namespace probe
