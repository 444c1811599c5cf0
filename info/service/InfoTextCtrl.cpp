#include "info/service/InfoTextCtrl.h"

#include <QtCore/QMimeData>
#include <QtGui/QContextMenuEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QTextBlock>
#include <QtGui/QTextLayout>
#include <QtGui/QTextDocument>
#include <QtGui/QAbstractTextDocumentLayout>
#include <QtPrintSupport/QPrintDialog>
#include <QtPrintSupport/QPrintPreviewDialog>
#include <QtPrintSupport/QPrinter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QInputDialog>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QScrollBar>
#include <algorithm>
#include <memory>

#include "childframe/CZQChildFrame.h"
#include "childframe/RequestTag.h"
#include "controls/dialogs/OrvBaseDialog.h"
#include "foundation/CStockRecord.h"
#include "foundation/PacketTypes.h"
#include "info/service/MemoBook.h"
#include "info/service/MemoInfoDataBrowseDlg.h"
#include "pages/CViewCutPage.h"
#include "pages/CZQDocManager.h"
#include "pages/UnitWindowItems.h"
#include "platform/PopupMenu.h"
#include "platform/ByteReader.h"
#include "platform/Gbk.h"
#include "platform/Messages.h"
#include "settings/CColorItem.h"
#include "settings/CFontItem.h"
#include "settings/CSysConfig.h"

namespace info {
namespace {

namespace it = info_text;

constexpr int kInfoFont = 2009;          // "资讯浏览"
constexpr int kInfoBackColour = 83;      // "资讯背景颜色"
constexpr int kInfoTextColour = 84;      // "资讯前景颜色"
constexpr int kTwipsPerInch = 1440;
// The margin lines of the preview run this far (device units).
constexpr int kMarginLineLength = 10000;
// A page scroll in a pane that holds no whole line moves this many lines.
constexpr int kLinesWithoutPage = 10;
// A dialog answers this to say that Esc in its text pane does not close it.
constexpr platform::MessageId kMsgDialogQuery = platform::kMsgUser + 10;  // 1034
constexpr platform::WParam kKeepOpen = 30872;

// Menu 7003 "__RICHEDIT__", with the scroll items in the sub-menu "翻屏".
constexpr std::uint32_t kMenuSeparator = 0;
constexpr std::uint32_t kMenuScrollStart = 1;
constexpr std::uint32_t kMenuScrollEnd = 2;
struct RichEditMenuRow {
  const char* text;
  std::uint32_t command;
};
constexpr RichEditMenuRow kRichEditMenu[] = {
    {"返回", it::kBack},
    {"", kMenuSeparator},
    {"查找(&F)...", it::kFind},
    {"复制(&C)", it::kCopy},
    {"全选(&A)", it::kSelectAll},
    {"翻屏", kMenuScrollStart},
    {"向上自动翻行", it::kLineUp},
    {"向下自动翻行", it::kLineDown},
    {"向上自动翻页", it::kPageUp},
    {"向下自动翻页", it::kPageDown},
    {"停止自动翻屏", it::kStopScroll},
    {"", kMenuScrollEnd},
    {"", kMenuSeparator},
    {"备忘录...", it::kMemo},
};

QColor FromColorRef(ColorRef colour) {
  return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF), static_cast<int>((colour >> 16) & 0xFF));
}

ColorRef ConfigColour(int id, ColorRef fallback) {
  settings::CSysConfig* config = settings::GetSysConfig();
  return config != nullptr ? config->Color(id).GetColor() : fallback;
}

// The page frame the pane lies in, or null.
childframe::CZQChildFrame* OwnerFrame(const QWidget* widget) {
  for (QWidget* up = widget != nullptr ? widget->parentWidget() : nullptr; up != nullptr; up = up->parentWidget()) {
    if (auto* frame = dynamic_cast<childframe::CZQChildFrame*>(up)) return frame;
  }
  return nullptr;
}

}  // namespace

CInfoTextCtrl::CInfoTextCtrl(QWidget* parent) : QTextEdit(parent), m_margins(ReadPageMargins()) {
  setReadOnly(true);
  setAcceptRichText(false);
  setAcceptDrops(false);
  setFrameShape(QFrame::StyledPanel);
  setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  m_timer.setTimerType(Qt::CoarseTimer);
  connect(&m_timer, &QTimer::timeout, this, [this] { ScrollTick(); });
  SetBackColor(false);
  SetTextAttributes(false);
}

CInfoTextCtrl::~CInfoTextCtrl() {
  m_timer.stop();
  WritePageMargins(m_margins);
}

void CInfoTextCtrl::SetText(const std::string& text) {
  setPlainText(QString::fromStdString(text));
  moveCursor(QTextCursor::Start);
}

void CInfoTextCtrl::ApplyColors() {
  SetBackColor(false);
  SetTextAttributes(false);
}

void CInfoTextCtrl::SetTextAttributes(bool print) {
  if (settings::CSysConfig* config = settings::GetSysConfig()) setFont(config->Font(kInfoFont).GetFont());
  QFont plain = font();
  plain.setBold(false);
  setFont(plain);
  const ColorRef colour = print ? 0 : ReadProfileColor(OwnerFrame(this), "system", "F10前景颜色", ConfigColour(kInfoTextColour, 0xFFFF));
  QPalette shades = palette();
  shades.setColor(QPalette::Text, FromColorRef(colour));
  setPalette(shades);
}

void CInfoTextCtrl::SetBackColor(bool print) {
  const ColorRef colour = print ? 0xFFFFFF : ReadProfileColor(OwnerFrame(this), "system", "F10背景颜色", ConfigColour(kInfoBackColour, 0));
  QPalette shades = palette();
  shades.setColor(QPalette::Base, FromColorRef(colour));
  setPalette(shades);
}

pages::CViewCutPage* CInfoTextCtrl::GetOwnerPage() const { return dynamic_cast<pages::CViewCutPage*>(parentWidget()); }

void CInfoTextCtrl::StartAutoScroll(int step) {
  m_scrollStep = step;
  int interval = 1000;
  if (step != 1 && step != -1) {
    settings::CSysConfig* config = settings::GetSysConfig();
    const int seconds = config != nullptr ? config->GetOptionInt(it::kScrollIntervalOption) : 1;
    interval = seconds > 0 && seconds <= 3600 ? seconds * 1000 : 0;
    if (interval < 1) {
      interval = 1000;
      if (config != nullptr) {
        if (settings::CSysOptionItem* option = config->GetOptionItem(it::kScrollIntervalOption)) option->value = "1";
      }
    }
  }
  m_timer.start(interval);
}

int CInfoTextCtrl::LineHeight() const {
  // The height of a laid-out line of the text, as the scroll bar counts it; the font's line
  // spacing before the text is laid out.
  const QTextBlock first = document()->firstBlock();
  const QTextLayout* layout = first.layout();
  if (layout != nullptr && layout->lineCount() > 0) {
    const int height = static_cast<int>(document()->documentLayout()->blockBoundingRect(first).height() / layout->lineCount());
    if (height > 0) return height;
  }
  return std::max(1, fontMetrics().lineSpacing());
}

int CInfoTextCtrl::FirstVisibleLine() const { return verticalScrollBar()->value() / LineHeight(); }

int CInfoTextCtrl::LinesPerPage() const {
  const int lines = viewport()->height() / LineHeight();
  return lines > 0 ? lines + 1 : kLinesWithoutPage;
}

bool CInfoTextCtrl::IsAtEnd(bool top) const {
  if (top) return verticalScrollBar()->value() == 0;
  const int rest = static_cast<int>(document()->size().height()) - verticalScrollBar()->value();
  return rest < viewport()->height() || verticalScrollBar()->value() >= verticalScrollBar()->maximum();
}

void CInfoTextCtrl::ScrollTick() {
  if (!isVisible()) return;
  QScrollBar* bar = verticalScrollBar();
  bar->setValue(bar->value() + m_scrollStep * LineHeight());
  if (m_scrollStep == 0 || (m_scrollStep < 0 && IsAtEnd(true)) || (m_scrollStep > 0 && IsAtEnd(false))) {
    m_scrollStep = 0;
    m_timer.stop();
  }
}

bool CInfoTextCtrl::IsCommandEnabled(std::uint32_t command) const {
  switch (command) {
    case it::kCopy: return textCursor().hasSelection();
    case it::kLineUp:
    case it::kPageUp: return !IsAtEnd(true);
    case it::kLineDown:
    case it::kPageDown: return !IsAtEnd(false);
    default: return true;
  }
}

bool CInfoTextCtrl::RunCommand(std::uint32_t command) {
  switch (command) {
    case it::kBack: Back(); return true;
    case it::kSelectAll: selectAll(); return true;
    case it::kCopy: copy(); return true;
    case it::kTextColours: SetTextAttributes(false); return true;
    case it::kBackColour: SetBackColor(false); return true;
    case it::kStopScroll: m_scrollStep = 0; m_timer.stop(); return true;
    case it::kLineUp: StartAutoScroll(-1); return true;
    case it::kLineDown: StartAutoScroll(1); return true;
    case it::kPageUp: StartAutoScroll(-LinesPerPage()); return true;
    case it::kPageDown: StartAutoScroll(LinesPerPage()); return true;
    case it::kMemo: OpenMemo(); return true;
    case it::kFind: {
      bool ok = false;
      const QString text = QInputDialog::getText(this, QStringLiteral("查找"), QStringLiteral("查找内容:"), QLineEdit::Normal,
                                                 m_lastFind, &ok);
      if (ok && !text.isEmpty()) {
        m_lastFind = text;
        // From the caret on, then once more from the start.
        if (!find(text)) {
          moveCursor(QTextCursor::Start);
          find(text);
        }
      }
      return true;
    }
    case it::kPrint: {
      QPrinter printer;
      QPrintDialog dialog(&printer, this);
      if (dialog.exec() == QDialog::Accepted) PrintText(printer, false);
      return true;
    }
    case it::kPrintDirect: {
      QPrinter printer;
      PrintText(printer, false);
      return true;
    }
    case it::kPrintPreview: {
      QPrintPreviewDialog preview(this);
      connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* printer) { PrintText(*printer, true); });
      preview.exec();
      return true;
    }
    case it::kFullScreen: SendToActiveFrame(platform::kMsgCommand, it::kFullScreen, 0); return true;
    default: break;
  }
  if (command >= it::kIndexPagesFirst && command <= it::kIndexPagesLast) {
    OpenIndexPage(command);
    return true;
  }
  if ((command >= it::kPageOperationsFirst && command <= it::kPageOperationsLast) ||
      (command >= it::kUnitCommandsFirst && command <= it::kUnitCommandsLast)) {
    RunPageOperation(command);
    return true;
  }
  return false;
}

void CInfoTextCtrl::OpenIndexPage(std::uint32_t command) {
  childframe::CZQChildFrame* frame = pages::OpenPageByCommand(-1, true, 0, nullptr);
  if (frame == nullptr) return;
  platform::SendMessage(frame->Handle(), platform::kMsgCommand, command, 0);
  if (QWidget* view = platform::Window::FromHandle(frame->ActiveView())) view->setFocus();
}

void CInfoTextCtrl::RunPageOperation(std::uint32_t command) {
  // The frame the pane lies in acts for the pane's page: that page becomes its current view first.
  childframe::CZQChildFrame* frame = OwnerFrame(this);
  if (frame == nullptr) frame = childframe::GetActiveChildFrame();
  if (frame == nullptr) return;
  if (pages::CViewCutPage* owner = GetOwnerPage()) frame->SetCurrentView(owner);
  platform::SendMessage(frame->Handle(), platform::kMsgCommand, command, 0);
}

void CInfoTextCtrl::PageKey(QKeyEvent* event) {
  pages::CViewCutPage* owner = GetOwnerPage();
  const foundation::CStockRecord* stock = owner != nullptr ? owner->GetStockForMode() : nullptr;
  if (event->key() == Qt::Key_F5 && stock != nullptr) {
    // The page the user keeps for the intraday chart of the instrument's market, when there is one.
    const std::string name = pages::FindPageNameForCommand(stock->Code(), it::kMinuteTrendCommand);
    pages::CZQDocManager* manager = pages::GetDocManager();
    childframe::CZQChildFrame* frame = nullptr;
    if (!name.empty() && manager != nullptr && manager->OpenPageByName(name, &frame) && frame != nullptr) {
      if (pages::CViewCutPage* page = pages::FramePageView(*frame)) page->ChangeStock(stock, 1, nullptr);
      return;
    }
  }
  // The terminal's page keys act on the default page, with the pane's instrument.
  childframe::CZQChildFrame* frame = pages::OpenPageByCommand(-1, true, 0, nullptr);
  pages::CViewCutPage* page = frame != nullptr ? pages::FramePageView(*frame) : nullptr;
  if (page == nullptr) return;
  if (stock != nullptr) page->ChangeStock(stock, 1, nullptr);
  if (event->key() == Qt::Key_F5) return;
  QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->text());
  QCoreApplication::sendEvent(page, &copy);
}

QMenu* CInfoTextCtrl::BuildMenu(QWidget* parent) {
  auto* menu = new QMenu(QStringLiteral("__RICHEDIT__"), parent);
  QMenu* into = menu;
  for (const RichEditMenuRow& row : kRichEditMenu) {
    if (row.command == kMenuSeparator) {
      menu->addSeparator();
      continue;
    }
    if (row.command == kMenuScrollStart) {
      into = menu->addMenu(QString::fromUtf8(row.text));
      continue;
    }
    if (row.command == kMenuScrollEnd) {
      into = menu;
      continue;
    }
    QAction* action = into->addAction(QString::fromUtf8(row.text));
    const std::uint32_t command = row.command;
    action->setData(command);
    action->setEnabled(IsCommandEnabled(command));
  }
  return menu;
}

bool CInfoTextCtrl::TrackMenu(QMenu& menu, QPoint screenPoint) {
  pages::CZQSplitViewBase* unit = pages::UnitOfView(this);
  if (unit != nullptr) {
    menu.addSeparator();
    pages::AppendUnitWindowItems(*unit, menu);
  }
  const std::uint32_t chosen = platform::RunPopupMenu(menu, screenPoint);
  if (chosen == 0) return false;
  if (unit != nullptr && pages::RunUnitWindowItem(*unit, chosen)) return true;
  return RunCommand(chosen);
}

void CInfoTextCtrl::contextMenuEvent(QContextMenuEvent* event) {
  std::unique_ptr<QMenu> menu(BuildMenu(this));
  TrackMenu(*menu, event->globalPos());
}

int CInfoTextCtrl::TakeAnswer(std::span<const std::byte> answer, int state) {
  if (state != it::kAnswerComplete || answer.size() < it::kTextAt) return 0;
  if (foundation::PacketTagOf(answer) != childframe::AdvanceRequestTag(0)) return 0;
  platform::ByteReader reader(answer);
  std::uint32_t length = 0;
  if (!reader.Seek(it::kTextLengthAt) || !reader.ReadU32LE(length)) return 0;
  const std::size_t available = answer.size() - it::kTextAt;
  const std::span<const std::byte> bytes = answer.subspan(it::kTextAt, std::min<std::size_t>(length, available));
  const std::string text = platform::GbkToUtf8(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  const std::uint16_t type = foundation::PacketTypeOf(answer);
  const std::uint32_t key = foundation::PacketKeyOf(answer);
  // Without its information view the pane shows what it can show itself.
  if ((type == it::kTitleAnswer && key == it::kTextKey) || type == it::kPlainAnswer ||
      (type == it::kContentAnswer && key == 0 && GetOwnerPage() == nullptr)) {
    SetText(text);
  }
  return 0;
}

int CInfoTextCtrl::OnPageMessage(std::uintptr_t wParam, const void* lParam) {
  if (wParam == it::kPageMessage) {
    SetText("");
    return 0;
  }
  if (lParam == nullptr || wParam == it::kPageInstrument) return 0;
  m_caption = static_cast<const char*>(lParam);
  return 1;
}

void CInfoTextCtrl::PrintText(QPrinter& printer, bool preview) {
  printer.setFullPage(true);
  QPainter painter;
  if (!painter.begin(&printer)) return;
  const int dpi = printer.resolution();
  const QRect paper = printer.pageLayout().fullRectPixels(dpi);
  const auto device = [dpi](int twips) { return static_cast<int>(static_cast<long long>(twips) * dpi / kTwipsPerInch); };
  const QRect body(device(m_margins.left), device(m_margins.top),
                   std::max(1, paper.width() - device(m_margins.left) - device(m_margins.right)),
                   std::max(1, paper.height() - device(m_margins.top) - device(m_margins.bottom)));
  std::unique_ptr<QTextDocument> copy(document()->clone());
  copy->documentLayout()->setPaintDevice(&printer);
  copy->setDefaultFont(font());
  copy->setPageSize(body.size());
  const int pages = std::max(1, copy->pageCount());
  for (int page = 0; page < pages; ++page) {
    if (page > 0) printer.newPage();
    painter.save();
    painter.translate(body.left(), body.top() - page * body.height());
    copy->drawContents(&painter, QRectF(0, page * body.height(), body.width(), body.height()));
    painter.restore();
    if (preview) DrawMarginLines(painter, m_margins, paper.size(), dpi, palette().color(QPalette::Text));
  }
  painter.end();
}

void CInfoTextCtrl::DrawMarginLines(QPainter& painter, const PageMargins& margins, QSize paper, int dpi, const QColor& colour) {
  const auto device = [dpi](int twips) { return static_cast<int>(static_cast<long long>(twips) * dpi / kTwipsPerInch); };
  painter.save();
  painter.setPen(QPen(colour, 0, Qt::DotLine));
  const int left = device(margins.left);
  const int right = paper.width() - device(margins.right);
  const int top = device(margins.top);
  const int bottom = paper.height() - device(margins.bottom);
  painter.drawLine(left, 0, left, kMarginLineLength);
  painter.drawLine(right, 0, right, kMarginLineLength);
  painter.drawLine(0, top, kMarginLineLength, top);
  painter.drawLine(0, bottom, kMarginLineLength, bottom);
  painter.restore();
}

bool CInfoTextCtrl::event(QEvent* event) {
  // Tab is the page's key: a read-only text would otherwise pass the focus on with it.
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Tab && (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == 0) {
      keyPressEvent(key);
      return true;
    }
  }
  return QTextEdit::event(event);
}

void CInfoTextCtrl::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  const bool control = (event->modifiers() & Qt::ControlModifier) != 0;
  if (control && (key == Qt::Key_A || key == Qt::Key_C || key == Qt::Key_1 || key == Qt::Key_3)) {
    QTextEdit::keyPressEvent(event);
    return;
  }
  switch (key) {
    case Qt::Key_F12:
      SendToActiveFrame(platform::kMsgCommand, it::kF12Command, 0);
      return;
    case Qt::Key_Escape:
      Back();
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (parentWidget() != nullptr) {
        QKeyEvent copy(event->type(), key, event->modifiers(), event->text());
        QCoreApplication::sendEvent(parentWidget(), &copy);
      }
      return;
    case Qt::Key_F1: case Qt::Key_F2: case Qt::Key_F3: case Qt::Key_F4: case Qt::Key_F5: case Qt::Key_F6:
      PageKey(event);
      return;
    case Qt::Key_Tab:
      // Tab moves on within the page.
      if (pages::CViewCutPage* owner = GetOwnerPage()) owner->OnViewChar(U'\t');
      return;
    default:
      break;
  }
  // Characters go to the page frame (the keyboard entry); the pane itself never types.
  if (!event->text().isEmpty() && event->text().front().isPrint() && !control) {
    if (childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame()) {
      QKeyEvent copy(event->type(), key, event->modifiers(), event->text());
      QCoreApplication::sendEvent(frame, &copy);
    }
    return;
  }
  QTextEdit::keyPressEvent(event);
}

bool CInfoTextCtrl::canInsertFromMimeData(const QMimeData*) const { return false; }

void CInfoTextCtrl::insertFromMimeData(const QMimeData*) {}

void CInfoTextCtrl::resizeEvent(QResizeEvent* event) {
  QTextEdit::resizeEvent(event);
  setViewportMargins(10, 5, 0, 0);
}

void CInfoTextCtrl::mousePressEvent(QMouseEvent* event) {
  // A click makes the pane's page the current view of its frame.
  if (event->button() == Qt::LeftButton) {
    pages::CViewCutPage* owner = GetOwnerPage();
    childframe::CZQChildFrame* frame = OwnerFrame(this);
    if (owner != nullptr && frame != nullptr) {
      frame->SetCurrentView(owner);
      // The text keeps the focus, as its own click gives it.
      setFocus(Qt::MouseFocusReason);
    }
  }
  QTextEdit::mousePressEvent(event);
}

void CInfoTextCtrl::Back() {
  QWidget* parent = parentWidget();
  auto* dialog = dynamic_cast<controls::COrvBaseDialog*>(parent != nullptr ? parent->parentWidget() : nullptr);
  if (dialog != nullptr && platform::SendMessage(dialog->Handle(), kMsgDialogQuery, kKeepOpen, 0) !=
                               static_cast<platform::LResult>(kKeepOpen)) {
    dialog->close();
    return;
  }
  if (parent != nullptr) {
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(parent, &escape);
  }
}

void CInfoTextCtrl::OpenMemo() {
  pages::CViewCutPage* owner = GetOwnerPage();
  const foundation::CStockRecord* stock = owner != nullptr ? owner->GetStockForMode() : nullptr;
  if (stock == nullptr) return;
  const QString selected = textCursor().selectedText().replace(QChar::ParagraphSeparator, u'\n');
  CMemoInfoDataBrowseDlg* book = OpenMemoBook(window(), &stock->Code(), false, false);
  if (book != nullptr && !selected.isEmpty()) book->AddMemo("", selected.toStdString());
}

void CInfoTextCtrl::SendToActiveFrame(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
  childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
  if (frame != nullptr) platform::SendMessage(frame->Handle(), message, wParam, lParam);
}

}  // namespace info
