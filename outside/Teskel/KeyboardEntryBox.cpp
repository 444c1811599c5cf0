#include "outside/Teskel/KeyboardEntryBox.h"

#include <QtCore/QPointer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <cstring>

#include "formula/compiler/CExpValue.h"
#include "formula/compiler/CExpression.h"
#include "formula/compiler/CFormulaNameMap.h"
#include "formula/compiler/NameResolution.h"
#include "foundation/CStockRecord.h"
#include "marketdata/StockLookup.h"
#include "foundation/OutsideRecords.h"
#include "platform/Messages.h"
#include "platform/Window.h"

namespace teskel {
namespace {

constexpr std::size_t kCandidateLimit = 30;
constexpr int kBoxWidth = 220;
constexpr int kBoxHeight = 240;
constexpr int kMargin = 4;
// What a formula's row says after its name: its kind.
const char* FormulaKindText(std::uint8_t kind) {
  switch (kind) {
    case 2: return "条件选股";
    case 4: return "交易系统";
    case 8: return "五彩K线";
    default: return "技术指标";
  }
}

bool IsDigits(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::vector<foundation::CStockRecord*> EntryCandidates(const std::string& text, std::size_t limit) {
  std::vector<foundation::CStockRecord*> out;
  if (text.empty()) return out;
  marketdata::FindStocksByPrefix(text, marketdata::kFindByCode, limit, out);
  if (out.size() < limit) {
    std::vector<foundation::CStockRecord*> more;
    marketdata::FindStocksByPrefix(text, marketdata::kFindByAbbreviation, limit - out.size(), more);
    for (foundation::CStockRecord* stock : more) {
      if (std::find(out.begin(), out.end(), stock) == out.end()) out.push_back(stock);
    }
  }
  return out;
}

std::vector<EntryFormula> EntryFormulas(const std::string& text, std::size_t limit) {
  std::vector<EntryFormula> out;
  const formula::CFormulaNameMap* map = formula::GetPublishedMap(0);
  if (text.empty() || map == nullptr) return out;
  const QString prefix = QString::fromStdString(text);
  for (const formula::CFormulaNameMap::Entry& entry : map->Ordered()) {
    if (out.size() >= limit) break;
    formula::CExpValue* value = formula::AsExpValue(entry.object);
    const auto* expression = value != nullptr ? dynamic_cast<const formula::CExpression*>(value->GetTarget()) : nullptr;
    if (expression == nullptr) continue;
    if (!QString::fromStdString(expression->GetName()).startsWith(prefix, Qt::CaseInsensitive)) continue;
    out.push_back({expression->GetName(), expression->GetKindByte()});
  }
  return out;
}

namespace {

struct PageEntry {
  std::string hotKey;
  std::string pageName;
};

std::vector<PageEntry>& PageEntries() {
  static std::vector<PageEntry> entries;
  return entries;
}

bool SameText(const std::string& a, const std::string& b) {
  return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) == 0;
}

}  // namespace

void AnnouncePageEntry(const std::string& hotKey, const std::string& pageName) {
  if (hotKey.empty() || pageName.empty() || hotKey.size() > kMaxPageHotKey) return;
  WithdrawPageEntry({}, pageName);
  PageEntries().push_back({hotKey, pageName});
}

void WithdrawPageEntry(const std::string&, const std::string& pageName) {
  std::erase_if(PageEntries(), [&pageName](const PageEntry& entry) { return SameText(entry.pageName, pageName); });
}

std::vector<std::string> PageCandidates(const std::string& text, bool exact) {
  std::vector<std::string> names;
  if (text.empty()) return names;
  const QString typed = QString::fromStdString(text);
  for (const PageEntry& entry : PageEntries()) {
    const QString hotKey = QString::fromStdString(entry.hotKey);
    const bool match = exact ? hotKey.compare(typed, Qt::CaseInsensitive) == 0 : hotKey.startsWith(typed, Qt::CaseInsensitive);
    if (match) names.push_back(entry.pageName);
  }
  return names;
}

bool ChoosesFirstCandidate(const std::string& text) {
  return !(IsDigits(text) && (text.size() == 1 || text.size() == 2 || text.size() == 4));
}

CKeyboardEntryBox::CKeyboardEntryBox(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("KeyboardEntryBox"));
  setFrameShape(QFrame::Box);
  setAutoFillBackground(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(2);
  m_edit = new QLineEdit(this);
  m_list = new QListWidget(this);
  m_list->setFocusPolicy(Qt::NoFocus);
  layout->addWidget(m_edit);
  layout->addWidget(m_list);
  m_edit->installEventFilter(this);
  connect(m_edit, &QLineEdit::textEdited, this, [this] { Refill(); });
  connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { Accept(); });
  resize(kBoxWidth, kBoxHeight);
}

void CKeyboardEntryBox::Start(std::uint32_t owner, const std::string& text, QPoint bottomRight) {
  if (!isVisible() || owner != m_owner) m_edit->clear();
  m_owner = owner;
  if (QWidget* focus = QApplication::focusWidget(); focus != nullptr && focus != this && !isAncestorOf(focus)) {
    m_focusBefore = focus;
  }
  m_edit->setText(m_edit->text() + QString::fromStdString(text));
  Refill();
  move(std::max(0, bottomRight.x() - width()), std::max(0, bottomRight.y() - height()));
  show();
  raise();
  m_edit->setFocus();
}

void CKeyboardEntryBox::Refill() {
  const std::string text = m_edit->text().trimmed().toStdString();
  m_listedText = text;
  m_rows.clear();
  m_list->clear();
  // A page whose hot key is the whole text comes first; the instruments and formulas follow, then
  // the pages that only begin with it.
  const std::vector<std::string> exact = PageCandidates(text, true);
  for (const std::string& name : exact) m_rows.push_back({nullptr, {}, name});
  const std::vector<foundation::CStockRecord*> stocks = EntryCandidates(text, kCandidateLimit);
  for (foundation::CStockRecord* stock : stocks) m_rows.push_back({stock, {}, {}});
  std::vector<EntryFormula> formulas;
  if (stocks.size() < kCandidateLimit) formulas = EntryFormulas(text, kCandidateLimit - stocks.size());
  for (const EntryFormula& found : formulas) m_rows.push_back({nullptr, found.name, {}});
  for (const std::string& name : PageCandidates(text, false)) {
    if (std::find(exact.begin(), exact.end(), name) == exact.end()) m_rows.push_back({nullptr, {}, name});
  }
  std::size_t formula = 0;
  for (const Row& row : m_rows) {
    std::string line;
    if (row.stock != nullptr) {
      line = row.stock->GetCodeText() + "  " + row.stock->Name();
    } else if (!row.formulaName.empty()) {
      line = row.formulaName + "  " + FormulaKindText(formulas[formula++].kind);
    } else {
      line = "[页面]  " + row.pageName;
    }
    m_list->addItem(QString::fromStdString(line));
  }
  const bool pageFirst = !exact.empty();
  m_list->setCurrentRow(pageFirst || (!stocks.empty() && ChoosesFirstCandidate(text)) ? 0 : -1);
}

void CKeyboardEntryBox::Accept() {
  // The choice is one of the rows of the whole text typed, never of a list left from before.
  if (m_edit->text().trimmed().toStdString() != m_listedText) Refill();
  KeyboardEntryChoice choice;
  choice.text = m_edit->text().trimmed().toStdString();
  choice.typed = choice.text;
  const int row = m_list->currentRow();
  if (row >= 0 && static_cast<std::size_t>(row) < m_rows.size()) {
    const Row& chosen = m_rows[static_cast<std::size_t>(row)];
    if (chosen.stock != nullptr) {
      const foundation::StockCode& code = chosen.stock->Code();
      choice.marketType = code.marketType;
      std::memcpy(choice.code.data(), code.code.data(), choice.code.size());
      choice.text = chosen.stock->GetCodeText();
    } else if (!chosen.formulaName.empty()) {
      // A formula goes to the page by its name, as if it had been typed whole.
      choice.text = chosen.formulaName;
    } else {
      choice.text = chosen.pageName;
      choice.pageName = chosen.pageName;
    }
  }
  const std::uint32_t owner = m_owner;
  // The window typed in takes the focus back before the box hides: hidden with the focus, the box
  // would hand it to whatever window comes next, a page of another frame even.
  if (m_focusBefore != nullptr && m_focusBefore->isVisible()) m_focusBefore->setFocus();
  hide();
  m_edit->clear();
  m_list->clear();
  m_rows.clear();
  m_listedText.clear();
  if (choice.text.empty()) return;
  static const platform::MessageId message = platform::RegisterMessage("Compile Data");
  platform::SendMessage(owner, message, kHostKeyboardEntryChosen, reinterpret_cast<platform::LParam>(&choice));
}

bool CKeyboardEntryBox::eventFilter(QObject* watched, QEvent* event) {
  if (watched != m_edit || event->type() != QEvent::KeyPress) return QFrame::eventFilter(watched, event);
  const auto* key = static_cast<QKeyEvent*>(event);
  const int rows = m_list->count();
  switch (key->key()) {
    case Qt::Key_Return: case Qt::Key_Enter:
      Accept();
      return true;
    case Qt::Key_Escape:
      hide();
      m_edit->clear();
      if (platform::Window* owner = platform::Window::FromHandle(m_owner)) owner->setFocus();
      return true;
    case Qt::Key_Down:
      if (rows > 0) m_list->setCurrentRow(std::min(rows - 1, m_list->currentRow() + 1));
      return true;
    case Qt::Key_Up:
      if (rows > 0) m_list->setCurrentRow(std::max(-1, m_list->currentRow() - 1));
      return true;
    default:
      return QFrame::eventFilter(watched, event);
  }
}

CKeyboardEntryBox* OpenKeyboardEntryBox(std::uint32_t owner, const std::string& text) {
  platform::Window* window = platform::Window::FromHandle(owner);
  if (window == nullptr) return nullptr;
  QWidget* top = window->window();
  static QPointer<CKeyboardEntryBox> box;
  if (box == nullptr || box->parentWidget() != top) {
    delete box.data();
    box = new CKeyboardEntryBox(top);
  }
  const QPoint corner = window->mapTo(top, QPoint(window->width() - kMargin, window->height() - kMargin));
  box->Start(owner, text, corner);
  return box.data();
}

}  // namespace teskel
