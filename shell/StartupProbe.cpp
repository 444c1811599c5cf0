#include "shell/StartupProbe.h"

#include "shell/CommandUi.h"

#include <optional>

#include "platform/Messages.h"

#include <QtCore/QPointer>
#include <QtCore/QSocketNotifier>
#include <QtCore/QTimer>
#include <QtCore/QStringList>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>

#include <cstdio>
#include <map>
#include <memory>
#include <unistd.h>

#include "charts/cuts/CDrawHorzSplitter.h"
#include "charts/model/CZQBase.h"
#include "charts/kline/CCutTechAnalysis.h"
#include "charts/panels/CCutMulIndex.h"
#include "charts/starfield/CCutStarField.h"
#include "charts/trend/CCutStockTrend.h"
#include "childframe/CZQChildFrame.h"
#include "childframe/RequestBatch.h"
#include "foundation/PacketTypes.h"
#include "childframe/RequestTag.h"
#include "formula/compiler/CExpression.h"
#include "foundation/StockCode.h"
#include "marketdata/RealTimeRows.h"
#include "marketdata/StockLookup.h"
#include "pages/CViewCutPage.h"
#include "pages/CZQDoc.h"
#include "pages/CZQDocManager.h"
#include "pages/CZQSplitViewBase.h"
#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"
#include "platform/ItemDrag.h"
#include "platform/MessageBox.h"
#include "platform/PopupMenu.h"
#include "settings/CSysConfig.h"
#include "settings/CurrentStock.h"
#include "settings/FormulaHostTable.h"
#include "shell/CMainFrame.h"
#include "shell/StartupProbeColumns.h"
#include "shell/StartupProbeDialogs.h"
#include "shell/StartupProbePanelText.h"
#include "shell/StartupProbeTrend.h"
#include "shell/StartupProbeUpdate.h"
#include "shell/StartupProbeWheel.h"
#include "views/CZQBaseView.h"

namespace startup {
namespace {

// The names of the first panes of a K-line page's areas, joined by ",".
std::string KLineAreaNames(const charts::CCutTechAnalysis& cut) {
  std::string names;
  for (const auto& group : cut.PaneAreas()) {
    const auto* first = dynamic_cast<const charts::CDrawTechKLine*>(group->GetFirstObject());
    if (first == nullptr) continue;
    names += names.empty() ? "" : ",";
    names += first->Name();
  }
  return names;
}

constexpr std::uint16_t kRealTimeRowsType = 0x0201;

// The items of a menu joined by "|" (a text up to its tab, "-" for a separator, a submenu as
// "title>[items]", a checked item with a trailing "*").
std::string MenuItemTexts(const QMenu& menu) {
  std::string items;
  for (const QAction* action : menu.actions()) {
    if (!action->isVisible()) continue;
    if (!items.empty()) items += "|";
    if (action->isSeparator()) {
      items += "-";
      continue;
    }
    const QMenu* sub = action->menu();
    const QString text = sub != nullptr ? sub->title() : action->text();
    items += text.section(QLatin1Char('\t'), 0, 0).toStdString();
    if (sub != nullptr) items += ">[" + MenuItemTexts(*sub) + "]";
    if (action->isChecked()) items += "*";
  }
  return items;
}

// The page's own menu as a right click that its main object leaves shows it (the table menu on a
// page without a chart), closed without a choice: "pagemenu -" when none opened.
std::string ProbePageMenu() {
  childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
  pages::CViewCutPage* page = frame != nullptr ? pages::FramePageView(*frame) : nullptr;
  if (page == nullptr) return "pagemenu -";
  std::string items;
  bool opened = false;
  platform::PopupMenuAnswerer previous = platform::SetPopupMenuAnswerer([&items, &opened](const QMenu& menu, QPoint) -> std::uint32_t {
    opened = true;
    items = MenuItemTexts(menu);
    return 0;
  });
  if (page->IsEmptyPage()) {
    page->ShowTableMenu(0, page->rect().center());
  } else {
    QPoint logical = page->rect().center();
    page->DeviceToLogical(logical);
    page->ShowPageMenu(0, logical, 0);
  }
  platform::SetPopupMenuAnswerer(std::move(previous));
  return opened ? "pagemenu " + items : std::string("pagemenu -");
}

std::string Hex(std::span<const std::byte> bytes) {
  static const char* kDigits = "0123456789abcdef";
  std::string text;
  text.reserve(bytes.size() * 2);
  for (std::byte b : bytes) {
    text += kDigits[std::to_integer<int>(b) >> 4];
    text += kDigits[std::to_integer<int>(b) & 0xF];
  }
  return text;
}

// "divider N [DY]": divider N of the active view's main cut, dragged DY pixels down first by mouse
// events sent to the view. The answer gives its top, the end of the panes above it, the top of the
// panes below it (chart coordinates) and its centre on the screen: "divider N top end top x y".
std::string ProbeDivider(int n, int dy) {
  const std::string head = "divider " + std::to_string(n);
  childframe::CZQChildFrame* page = childframe::GetActiveChildFrame();
  auto* view = page != nullptr ? dynamic_cast<views::CZQBaseView*>(platform::Window::FromHandle(page->ActiveView())) : nullptr;
  auto* cut = view != nullptr ? dynamic_cast<charts::CCutBase*>(view->GetMainObject()) : nullptr;
  auto* divider = cut != nullptr ? dynamic_cast<charts::CPaneDivider*>(cut->FindChild(charts::kFirstDividerId + static_cast<std::uint32_t>(n))) : nullptr;
  if (divider == nullptr || !divider->HasPanes()) return head + " -";
  QPoint centre = divider->GetObjectRect().center();
  view->LogicalToDevice(centre);
  if (dy != 0) {
    const auto send = [view](QEvent::Type type, QPoint at, Qt::MouseButtons held) {
      QMouseEvent event(type, QPointF(at), QPointF(view->mapToGlobal(at)), Qt::LeftButton, held, Qt::NoModifier);
      QApplication::sendEvent(view, &event);
    };
    // The first move lets the view select the cut under the pointer, as a hover does.
    send(QEvent::MouseMove, centre + QPoint(0, -1), Qt::NoButton);
    send(QEvent::MouseMove, centre, Qt::NoButton);
    send(QEvent::MouseButtonPress, centre, Qt::LeftButton);
    send(QEvent::MouseMove, centre + QPoint(0, dy), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, centre + QPoint(0, dy), Qt::NoButton);
    centre = divider->GetObjectRect().center();
    view->LogicalToDevice(centre);
  }
  const auto* upper = cut->FindChild(static_cast<std::uint32_t>(divider->GetFirstPane(true)));
  const auto* lower = cut->FindChild(static_cast<std::uint32_t>(divider->GetFirstPane(false)));
  const QRect up = upper != nullptr ? upper->GetObjectRect() : QRect();
  const QRect down = lower != nullptr ? lower->GetObjectRect() : QRect();
  const QPoint screen = view->mapToGlobal(centre);
  return head + " " + std::to_string(divider->GetObjectRect().top()) + " " + std::to_string(up.y() + up.height()) + " " +
         std::to_string(down.y()) + " " + std::to_string(screen.x()) + " " + std::to_string(screen.y());
}

}  // namespace

// A quote list of a few instruments on the page: it asks their real-time rows (and, through the
// batch, their code list) and prints the rows of the answers that are its own.
class CProbeRowsObject : public charts::CZQBase {
 public:

  void Ask(const std::vector<const foundation::CStockRecord*>& stocks) {
    m_stocks = stocks;
    const std::int8_t tag = childframe::AdvanceRequestTag(1);
    foundation::RequestHeader head;
    head.type = kRealTimeRowsType;
    head.tag = tag;
    head.key = RequestKey();
    head.count = static_cast<std::uint16_t>(stocks.size());
    platform::ByteWriter writer;
    head.Write(writer);
    for (const foundation::CStockRecord* stock : stocks) foundation::WriteStockCode(writer, stock->Code());
    childframe::RequestList requests;
    requests.push_back(writer.TakeBytes());
    childframe::SendRequestBatch(tag, requests, m_stocks, childframe::kBatchSendNow, this);
  }

  void OnCommData(const CommEvent* event, views::CZQView*) override {
    if (!AcceptsAnswer(event) || !IsAnswerForMe({event->answer, static_cast<std::size_t>(event->totalLength)})) return;
    const std::span<const std::byte> answer(event->answer, static_cast<std::size_t>(event->totalLength));
    platform::ByteReader reader(answer);
    std::uint16_t type = 0;
    std::uint16_t count = 0;
    if (!reader.ReadU16LE(type) || type != kRealTimeRowsType || !reader.Seek(16) || !reader.ReadU16LE(count)) return;
    std::string line = "rows " + std::to_string(count);
    std::size_t offset = foundation::RequestHeader::kSize;
    for (std::uint16_t i = 0; i < count && offset < answer.size(); ++i) {
      const std::size_t length = marketdata::RealTimeRowLength(answer.subspan(offset));
      if (length == 0) break;
      const std::span<const std::byte> row = answer.subspan(offset, length);
      foundation::StockCode code;
      platform::ByteReader rowReader(row);
      foundation::ReadStockCode(rowReader, code);
      line += " " + code.GetCodeText() + ":" + Hex(row);
      offset += length;
    }
    CStartupProbe::Print(line);
  }

 private:
  childframe::StockItemList m_stocks;
};

CStartupProbe::CStartupProbe(CMainFrame& frame) : m_frame(frame) {
  m_input = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
  connect(m_input, &QSocketNotifier::activated, this, [this] { ReadCommands(); });
  m_frame.SetSourceTextListener([](const QString& text) { Print("source " + text.toStdString()); });
  platform::SetMessageBoxAnswerer([](const platform::MessageBoxRequest& request) {
    Print("box " + request.text);
    return platform::DefaultAnswer(request.style);
  });
  m_entryOpener = childframe::InstallKeyboardEntryOpener([this](platform::Window* frame, char seed) {
    Print(std::string("entry ") + seed);
    return m_entryOpener ? m_entryOpener(frame, seed) : platform::WindowHandle{0};
  });
}

CStartupProbe::~CStartupProbe() {
  childframe::InstallKeyboardEntryOpener(std::move(m_entryOpener));
  platform::SetMessageBoxAnswerer({});
  m_frame.SetSourceTextListener({});
}

void CStartupProbe::Print(const std::string& line) {
  std::fputs(line.c_str(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

void CStartupProbe::ReportStarted(std::int64_t milliseconds) {
  Print("started " + std::to_string(milliseconds));
  Print("source " + m_frame.SourceText().toStdString());
}

void CStartupProbe::ReadCommands() {
  char buffer[4096];
  const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
  if (n <= 0) {
    // The test is gone: stop listening (the program runs on until it is closed).
    m_input->setEnabled(false);
    return;
  }
  m_pending.append(buffer, static_cast<qsizetype>(n));
  qsizetype end = 0;
  while ((end = m_pending.indexOf('\n')) >= 0) {
    const QString command = QString::fromUtf8(m_pending.left(end)).trimmed();
    m_pending.remove(0, end + 1);
    if (!command.isEmpty()) Run(command);
  }
}

void CStartupProbe::Run(const QString& command) {
  const QStringList words = command.split(u' ', Qt::SkipEmptyParts);
  const QString& verb = words.front();
  if (verb == QStringLiteral("source")) {
    Print("source " + m_frame.SourceText().toStdString());
  } else if (verb == QStringLiteral("rows")) {
    std::vector<const foundation::CStockRecord*> stocks;
    for (qsizetype i = 1; i < words.size(); ++i) {
      // "<market type in hex>:<code>", or the code alone (the first market that lists it).
      const QStringList parts = words[i].split(u':');
      const auto type = static_cast<foundation::MarketType>(parts.size() == 2 ? parts[0].toUInt(nullptr, 16) : 0);
      const foundation::CStockRecord* stock = marketdata::FindStockByText(
          parts.back().toStdString(), type, marketdata::kFindByCode | marketdata::kFindNoDefault, false);
      if (stock != nullptr) stocks.push_back(stock);
    }
    childframe::CZQChildFrame* page = childframe::GetActiveChildFrame();
    auto* view = page != nullptr ? dynamic_cast<views::CZQBaseView*>(platform::Window::FromHandle(page->ActiveView())) : nullptr;
    if (stocks.empty() || view == nullptr) {
      Print("rows 0");
      return;
    }
    if (!m_rows) m_rows = std::make_unique<CProbeRowsObject>();
    if (m_rows->OwnView() != view) {
      m_rows->SetView(view);
      view->AddObject(m_rows.get());
      // A page view hands quote answers only to the objects of a page that shows a chart.
      if (view->GetMainObject() == nullptr) view->SetMainObject(m_rows.get());
    }
    m_rows->Ask(stocks);
  } else if (verb == QStringLiteral("color") && words.size() == 2) {
    const settings::CColorItem* item = settings::GetSysConfig()->FindColorItem(words[1].toInt());
    if (item == nullptr) {
      Print("color " + words[1].toStdString() + " -");
      return;
    }
    const settings::ColorRef colour = item->GetColor();
    Print("color " + words[1].toStdString() + " " + std::to_string(settings::ColorRed(colour)) + " " +
          std::to_string(settings::ColorGreen(colour)) + " " + std::to_string(settings::ColorBlue(colour)));
  } else if (verb == QStringLiteral("pinyin") && words.size() == 2) {
    const foundation::CStockRecord* stock = marketdata::FindStockByText(
        words[1].toStdString(), 0, marketdata::kFindByAbbreviation | marketdata::kFindNoDefault, false);
    Print("pinyin " + words[1].toStdString() + " " +
          (stock != nullptr ? stock->GetCodeText() + " " + stock->GetName() : std::string("-")));
  } else if (verb == QStringLiteral("formula") && words.size() == 2) {
    const auto* formula = static_cast<const formula::CExpression*>(settings::FindFormula(words[1].toStdString(), 1));
    const formula::CFormulaNameMap* lines = formula != nullptr ? formula->GetVariables() : nullptr;
    Print("formula " + words[1].toStdString() + " " +
          (formula != nullptr ? std::to_string(lines != nullptr ? lines->Ordered().size() : 0) : std::string("-")));
  } else if (verb == QStringLiteral("type") && words.size() == 2) {
    childframe::CZQChildFrame* page = childframe::GetActiveChildFrame();
    // Keys go where the focus is while a dialog has it, else to the active page.
    QWidget* view = DialogFocus(m_frame);
    if (view == nullptr) view = page != nullptr ? platform::Window::FromHandle(page->ActiveView()) : nullptr;
    for (const QChar character : words[1]) {
      if (view == nullptr) break;
      const int key = character.isLetter() ? character.toUpper().unicode() : character.unicode();
      QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(character));
      QCoreApplication::sendEvent(view, &press);
    }
    Print("typed " + words[1].toStdString());
  } else if (verb == QStringLiteral("key") && words.size() == 2) {
    // A key pressed where the keyboard focus is (the keyboard entry box while it is open, else
    // the page), then the active page's kind, period and instrument.
    static const std::map<QString, int> kKeys = {{QStringLiteral("Return"), Qt::Key_Return},
                                                 {QStringLiteral("Escape"), Qt::Key_Escape},
                                                 {QStringLiteral("F5"), Qt::Key_F5},
                                                 {QStringLiteral("F7"), Qt::Key_F7},
                                                 {QStringLiteral("F8"), Qt::Key_F8},
                                                 {QStringLiteral("Left"), Qt::Key_Left},
                                                 {QStringLiteral("Right"), Qt::Key_Right},
                                                 {QStringLiteral("Up"), Qt::Key_Up},
                                                 {QStringLiteral("Down"), Qt::Key_Down},
                                                 {QStringLiteral("Home"), Qt::Key_Home},
                                                 {QStringLiteral("End"), Qt::Key_End},
                                                 {QStringLiteral("PageUp"), Qt::Key_PageUp},
                                                 {QStringLiteral("PageDown"), Qt::Key_PageDown},
                                                 {QStringLiteral("Delete"), Qt::Key_Delete},
                                                 {QStringLiteral("Slash"), Qt::Key_Slash},
                                                 {QStringLiteral("Tab"), Qt::Key_Tab},
                                                 {QStringLiteral("Space"), Qt::Key_Space},
                                                 {QStringLiteral("CtrlTab"), Qt::Key_Tab}};
    const auto key = kKeys.find(words[1]);
    QWidget* focus = QApplication::focusWidget();
    if (key != kKeys.end() && focus != nullptr) {
      // "/" comes with its character, as the keyboard gives it.
      const QString text = key->second == Qt::Key_Slash ? QStringLiteral("/") : QString();
      // "CtrlTab" turns a property sheet's page; a button takes Space when the key comes up again.
      const Qt::KeyboardModifiers modifiers =
          words[1] == QStringLiteral("CtrlTab") ? Qt::ControlModifier : Qt::NoModifier;
      QKeyEvent press(QEvent::KeyPress, key->second, modifiers, text);
      QCoreApplication::sendEvent(focus, &press);
      if (key->second == Qt::Key_Space) {
        QKeyEvent release(QEvent::KeyRelease, key->second, modifiers, text);
        QCoreApplication::sendEvent(focus, &release);
      }
    }
    childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
    pages::CViewCutPage* page = frame != nullptr ? pages::FramePageView(*frame) : nullptr;
    const settings::CodeRecord* record = page != nullptr ? page->GetCodeRecord() : nullptr;
    Print("key " + words[1].toStdString() +
          (record == nullptr ? std::string(" -")
                             : " " + std::to_string(record->kind) + " " + std::to_string(record->flags & 0xFF) + " " +
                                   (record->code.IsNull() ? std::string("-") : record->code.GetCodeText())));
  } else if (verb == QStringLiteral("savepage") && words.size() == 2) {
    pages::CZQDoc* document = pages::CZQDoc::OfFrame(childframe::GetActiveChildFrame());
    const bool saved = document != nullptr && document->OnSaveDocument(words[1].toStdString());
    Print(saved ? "savepage 1" : "savepage 0 " + (document != nullptr ? document->LastError() : std::string("-")));
  } else if (verb == QStringLiteral("openpage") && words.size() == 2) {
    pages::CZQDocManager* manager = pages::GetDocManager();
    const bool opened = manager != nullptr && manager->OpenDocumentFile(words[1].toStdString()) != nullptr;
    Print(opened ? "openpage 1" : "openpage 0 " + (manager != nullptr ? manager->LastError() : std::string("-")));
  } else if (verb == QStringLiteral("command") && words.size() == 2) {
    // A menu command, chosen as from the menu: the main frame hands it to the active page frame.
    childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
    platform::SendMessage(m_frame.MessageHandle(), platform::kMsgCommand, words[1].toUInt(), 0);
    Print("command " + words[1].toStdString() + (frame != nullptr ? " done" : " -"));
  } else if (verb == QStringLiteral("pagecommand") && words.size() == 2) {
    // A page command of the 系统 menu, chosen as from the menu.
    shell::RunPageCommand(words[1].toUInt(), &m_frame);
    Print("pagecommand " + words[1].toStdString() + " done");
  } else if (verb == QStringLiteral("state") && words.size() == 2) {
    shell::CommandUi ui;
    ui.command = words[1].toUInt();
    shell::UpdateCommandState(ui);
    const auto flag = [](const std::optional<bool>& value) { return value ? (*value ? "1" : "0") : "-"; };
    Print("state " + words[1].toStdString() + " enabled " + flag(ui.enabled) + " checked " + flag(ui.checked) +
          " radio " + flag(ui.radio) + " text " + ui.text.value_or("-"));
  } else if (verb == QStringLiteral("units")) {
    // The analysis units of the active page that show content (units split further do not count).
    int units = 0;
    if (childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame()) {
      for (pages::CZQSplitViewBase* unit : frame->findChildren<pages::CZQSplitViewBase*>()) {
        if (!unit->IsSplit()) ++units;
      }
    }
    Print("units " + std::to_string(units));
  } else if (verb == QStringLiteral("unitroom")) {
    // How many of the active page's analysis units that show content have room on the page (an
    // enlarged unit takes it all), out of how many.
    int units = 0;
    int withRoom = 0;
    if (childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame()) {
      for (pages::CZQSplitViewBase* unit : frame->findChildren<pages::CZQSplitViewBase*>()) {
        if (unit->IsSplit()) continue;
        ++units;
        if (unit->isVisibleTo(frame) && unit->width() > 0 && unit->height() > 0) ++withRoom;
      }
    }
    Print("unitroom " + std::to_string(withRoom) + "/" + std::to_string(units));
  } else if (verb == QStringLiteral("menu") && words.size() == 2 && words[1].contains(u'>')) {
    // A main-menu item chosen by its text.
    Print(ChooseMenuItem(*m_frame.menuBar(), words[1]));
  } else if (verb == QStringLiteral("dialog") && words.size() == 2) {
    ReportDialogWhenShown(words[1], &CStartupProbe::Print);
  } else if (verb == QStringLiteral("listrows") && (words.size() == 2 || words.size() == 3)) {
    ReportListRowsWhenShown(words[1], words.size() == 3 ? words[2] : QString(), &CStartupProbe::Print);
  } else if (verb == QStringLiteral("menu") && words.size() == 2) {
    // A menu built when it pops up, filled at its placeholder as the main window's menus are.
    QMenu menu;
    QAction* place = menu.addAction(QString());
    place->setVisible(false);
    place->setProperty(shell::kMenuPlaceholderProperty, words[1].toUInt());
    shell::FillMenu(words[1].toUInt(), menu);
    std::string items;
    for (const QAction* action : menu.actions()) {
      if (!action->isVisible()) continue;
      if (!items.empty()) items += "|";
      items += action->isSeparator() ? std::string("-") : action->text().toStdString();
    }
    Print("menu " + words[1].toStdString() + " " + items);
  } else if (verb == QStringLiteral("window") && words.size() == 2) {
    // Whether a window with the title is shown (a window the menu opened).
    bool shown = false;
    for (const QWidget* widget : QApplication::topLevelWidgets()) {
      shown = shown || (widget->isVisible() && widget->windowTitle() == words[1]);
    }
    Print("window " + words[1].toStdString() + (shown ? " 1" : " 0"));
  } else if (verb == QStringLiteral("pageview")) {
    // The page view of the active page: its class and its split mode.
    childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
    pages::CViewCutPage* page = frame != nullptr ? pages::FramePageView(*frame) : nullptr;
    Print(page != nullptr ? std::string("pageview ") + page->ClassName() + " " + std::to_string(page->SplitMode()) : std::string("pageview -"));
  } else if (verb == QStringLiteral("pvlink") && words.size() == 1) {
    ShowPageLinks();
  } else if (verb == QStringLiteral("rpanel") && (words.size() == 2 || words.size() == 3)) {
    ShowRightPanel(words);
  } else if (verb == QStringLiteral("panelcells") && words.size() == 1) {
    Print(ProbePanelCells());
  } else if (verb == QStringLiteral("costpane") && (words.size() == 3 || words.size() == 4)) {
    ShowCostPane(words);
  } else if (verb == QStringLiteral("trend") && words.size() == 2) {
    ShowTrend(words[1]);
  } else if (verb == QStringLiteral("trendcursor") && words.size() == 2) {
    Print(ProbeTrendCursor(words[1].toInt()));
  } else if (verb == QStringLiteral("volbutton") && words.size() <= 2) {
    Print(ProbeVolumeButton(words.size() == 2 ? words[1].toUInt() : 0));
  } else if (verb == QStringLiteral("historyday") && words.size() == 3) {
    Print(ProbeHistoryDay(words[1], words[2].toInt()));
  } else if (verb == QStringLiteral("wheel") && words.size() == 3) {
    ProbeWheel(words[1], words[2].toInt(), [](const std::string& line) { Print(line); });
  } else if (verb == QStringLiteral("pointinfo") && words.size() == 1) {
    Print(ProbePointInfo());
  } else if (verb == QStringLiteral("shownday") && words.size() == 1) {
    Print(ProbeShownDay());
  } else if (verb == QStringLiteral("mulindex") && words.size() == 2) {
    ShowMultiIndex(words[1]);
  } else if (verb == QStringLiteral("divider") && (words.size() == 2 || words.size() == 3)) {
    Print(ProbeDivider(words[1].toInt(), words.size() == 3 ? words[2].toInt() : 0));
  } else if (verb == QStringLiteral("klinenav") && words.size() == 1) {
    // The K-line page's zoom level, saved zoom states, cursor bar and window of bars.
    childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
    pages::CViewCutPage* page = frame != nullptr ? pages::FramePageView(*frame) : nullptr;
    auto* cut = page != nullptr ? dynamic_cast<charts::CCutTechAnalysis*>(page->GetMainObject()) : nullptr;
    const charts::CDrawTechKLine* main = cut != nullptr ? cut->GetMainPane() : nullptr;
    Print(main == nullptr ? std::string("klinenav -")
                          : "klinenav " + std::to_string(cut->ZoomLevel()) + " " + std::to_string(cut->ZoomStackDepth()) +
                                " " + std::to_string(cut->GetCursorBar()) + " " + std::to_string(main->GetStartIndex()) +
                                " " + std::to_string(main->GetEndIndex()) + " " + std::to_string(cut->GetBarCount()));
  } else if (verb == QStringLiteral("klinepanes") && words.size() == 1) {
    Print("klinepanes " + ProbeKLinePanes());
  } else if (verb == QStringLiteral("klineenter") && words.size() == 2) {
    // A text the keyboard entry found no instrument for, then Enter on the page: the panes.
    settings::SetCurrentRequestText(words[1].toStdString());
    if (QWidget* focus = QApplication::focusWidget()) {
      QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
      QCoreApplication::sendEvent(focus, &press);
    }
    Print("klineenter " + ProbeKLinePanes());
  } else if (verb == QStringLiteral("klinebar") && words.size() == 1) {
    Print(ProbeKLineBar());
  } else if (verb == QStringLiteral("klinetip") && words.size() == 1) {
    Print(ProbeKLineTip());
  } else if (verb == QStringLiteral("kline") && words.size() == 2) {
    ShowKLine(words[1]);
  } else if (verb == QStringLiteral("klinecmd") && words.size() == 2) {
    RunKLineCommand(words[1].toInt());
  } else if (verb == QStringLiteral("klinelive") && words.size() == 2) {
    WatchKLine(words[1]);
  } else if (verb == QStringLiteral("updatenotice") && words.size() == 1) {
    Print(ProbeUpdateNotice());
  } else if (verb == QStringLiteral("exrightsedit") && words.size() == 2) {
    Print(ProbeExRightsEdit(words[1].toDouble()));
  } else if (verb == QStringLiteral("klinemarks") && words.size() == 2) {
    ShowKLineMarks(words[1]);
  } else if (verb == QStringLiteral("klinepage") && words.size() == 1) {
    ReportKLinePage();
  } else if (verb == QStringLiteral("pageshows") && words.size() == 1) {
    Print(ProbePageShows());
  } else if (verb == QStringLiteral("klineshares") && words.size() == 1) {
    Print(ProbeKLineShares());
  } else if (verb == QStringLiteral("klinedrag") && words.size() == 3) {
    DragFormulaOverKLine(words[1], words[2].toInt());
  } else if (verb == QStringLiteral("klinedrop") && words.size() == 1) {
    DropDraggedItem();
  } else if (verb == QStringLiteral("starfield")) {
    ShowStarField();
  } else if (verb == QStringLiteral("pagemenu")) {
    Print(ProbePageMenu());
  } else if (verb == QStringLiteral("rclick")) {
    Print(ProbeRightClick());
  } else if (verb == QStringLiteral("pages")) {
    Print("pages " + std::to_string(pages::OpenPageFrames().size()));
  } else if (verb == QStringLiteral("panebutton") && words.size() == 2) {
    PressPaneButton(words[1].toInt());
  } else if (verb == QStringLiteral("trendind") && words.size() == 3) {
    ShowTrendIndicator(words[1], words[2]);
  } else if (verb == QStringLiteral("pagetabs")) {
    Print(ProbePageTabs());
  } else if (verb == QStringLiteral("entrylist")) {
    Print(ProbeEntryList());
  } else if (verb == QStringLiteral("klinelines") && words.size() == 2) {
    Print(ProbeKLineLines(words[1].toStdString()));
  } else if (verb == QStringLiteral("columns") && words.size() <= 2) {
    Print(ProbeColumns(words));
  } else if (verb == QStringLiteral("quit")) {
    m_frame.close();
  } else {
    Print("unknown " + command.toStdString());
  }
}

charts::CCutTechAnalysis* ActiveKLinePage() {
  childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
  pages::CViewCutPage* page = frame != nullptr ? pages::FramePageView(*frame) : nullptr;
  return page != nullptr ? dynamic_cast<charts::CCutTechAnalysis*>(page->GetMainObject()) : nullptr;
}

std::string CStartupProbe::ProbeKLinePanes() {
  // The K-line page's areas ("name,name;" per area) and the bar its Enter last opened ("-").
  charts::CCutTechAnalysis* cut = ActiveKLinePage();
  if (cut == nullptr) return "-";
  std::string names;
  cut->GetIndicatorNames(names);
  return names + " " + std::to_string(cut->AnchorDate());
}

std::string CStartupProbe::ProbeKLineTip() {
  // The title of the tip the K-line page shows now ("-" for none).
  charts::CCutTechAnalysis* cut = ActiveKLinePage();
  return std::string("klinetip ") + (cut == nullptr || cut->HoverTip().title.empty() ? "-" : cut->HoverTip().title);
}

std::string CStartupProbe::ProbeKLineBar() {
  // The screen point of the close of the bar before the K-line page's last visible one, and the
  // title of the tip the mouse there shows ("-" for none).
  charts::CCutTechAnalysis* cut = ActiveKLinePage();
  charts::CDrawTechKLine* main = cut != nullptr ? cut->GetMainPane() : nullptr;
  auto* view = cut != nullptr ? dynamic_cast<views::CZQBaseView*>(cut->OwnView()) : nullptr;
  if (main == nullptr || view == nullptr || cut->MainData() == nullptr) return "klinebar -";
  const int bar = std::min(main->GetEndIndex(), cut->GetBarCount()) - 2;
  if (bar < 0) return "klinebar -";
  QPoint point(main->GetBarX(bar), main->ValueToY(cut->MainData()->Bars()[static_cast<std::size_t>(bar)].close));
  view->LogicalToDevice(point);
  const QPoint screen = view->mapToGlobal(point);
  // The mouse moved there as the window gets it.
  QMouseEvent move(QEvent::MouseMove, QPointF(point), QPointF(screen), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(view, &move);
  const std::string title = cut->HoverTip().title.empty() ? std::string("-") : cut->HoverTip().title;
  // The tip goes again: it shows where the mouse itself comes to rest.
  cut->OnMouseOverMarker(0, QPoint(-1, -1), view);
  return "klinebar " + std::to_string(screen.x()) + " " + std::to_string(screen.y()) + " " + title;
}

std::string CStartupProbe::ProbeRightClick() {
  // A right click in the middle of the active page: the items of the menu it opens, which the
  // probe closes without a choice ("rclick -" when no menu opened).
  childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
  pages::CViewCutPage* page = frame != nullptr ? pages::FramePageView(*frame) : nullptr;
  if (page == nullptr) return "rclick -";
  std::string items;
  bool opened = false;
  platform::PopupMenuAnswerer previous =
      platform::SetPopupMenuAnswerer([&items, &opened](const QMenu& menu, QPoint) -> std::uint32_t {
        opened = true;
        for (const QAction* action : menu.actions()) {
          if (!items.empty()) items += "|";
          items += action->isSeparator() ? std::string("-") : action->text().toStdString();
        }
        return 0;
      });
  const QPoint centre = page->rect().center();
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    QMouseEvent event(type, QPointF(centre), QPointF(page->mapToGlobal(centre)), Qt::RightButton,
                      type == QEvent::MouseButtonPress ? Qt::RightButton : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(page, &event);
  }
  platform::SetPopupMenuAnswerer(std::move(previous));
  return opened ? "rclick " + items : std::string("rclick -");
}

void CStartupProbe::ShowStarField() {
  // 星空图 chosen from the menu; reports the stars once the server's values are there, or after ten
  // seconds.
  platform::SendMessage(m_frame.MessageHandle(), platform::kMsgCommand, 30024, 0);
  childframe::CZQChildFrame* page = childframe::GetActiveChildFrame();
  auto* view = page != nullptr ? dynamic_cast<views::CZQBaseView*>(platform::Window::FromHandle(page->ActiveView())) : nullptr;
  ReportWhen(view, [](views::CZQBaseView* shown, bool last) -> std::optional<std::string> {
    const auto* cut = shown != nullptr ? dynamic_cast<const charts::CCutStarField*>(
                                             shown->OwnedPanelObject(views::OwnedPanel::kStarField))
                                       : nullptr;
    const std::size_t stars = cut != nullptr ? cut->Stars().size() : 0;
    if (stars == 0 && !last) return std::nullopt;
    return cut != nullptr ? "starfield " + std::to_string(stars) + " " + cut->GetCategoryName() : std::string("starfield -");
  });
}

// Asks `poll` every 100 ms, for at most ten seconds, whether the view (null once it is gone) shows
// what the report waits for; prints the line it returns and stops.
void CStartupProbe::ReportWhen(views::CZQBaseView* view, ReportPoll poll) {
  QPointer<views::CZQBaseView> guard(view);
  auto* timer = new QTimer(this);
  auto left = std::make_shared<int>(100);
  connect(timer, &QTimer::timeout, this, [guard, timer, left, poll = std::move(poll)] {
    const std::optional<std::string> line = poll(guard.data(), --*left <= 0);
    if (!line) return;
    Print(*line);
    timer->stop();
    timer->deleteLater();
  });
  timer->start(100);
}

views::CZQBaseView* CStartupProbe::ShowCutOf(const QString& word, views::MainCut kind) {
  const QStringList parts = word.split(u':');
  const auto type = static_cast<foundation::MarketType>(parts.size() == 2 ? parts[0].toUInt(nullptr, 16) : 0);
  const foundation::CStockRecord* stock = marketdata::FindStockByText(
      parts.back().toStdString(), type, marketdata::kFindByCode | marketdata::kFindNoDefault, false);
  childframe::CZQChildFrame* page = childframe::GetActiveChildFrame();
  auto* view = page != nullptr ? dynamic_cast<views::CZQBaseView*>(platform::Window::FromHandle(page->ActiveView())) : nullptr;
  if (stock == nullptr || view == nullptr) return nullptr;
  // The page's objects of the cut shown before go, as when the user switches pages.
  view->ResetObjects(1);
  if (!view->ShowMainCut(kind, stock, 0)) return nullptr;
  return view;
}

void CStartupProbe::ShowTrend(const QString& word) {
  views::CZQBaseView* view = ShowCutOf(word, views::MainCut::kTrend);
  const std::string code = word.toStdString();
  if (view == nullptr) {
    Print("trend " + code + " -");
    return;
  }
  if (auto* cut = dynamic_cast<charts::CCutStockTrend*>(view->GetMainObject())) {
    QRect rect;
    view->GetDrawRect(rect);
    cut->SetRectInView(rect, view);
  }
  // Reports once the day's points are there and a push was taken, or after ten seconds.
  ReportWhen(view, [code](views::CZQBaseView* shown, bool last) -> std::optional<std::string> {
    const auto* cut = shown != nullptr ? dynamic_cast<const charts::CCutStockTrend*>(shown->GetMainObject()) : nullptr;
    const int points = cut != nullptr ? cut->Series().Count() : 0;
    const int pushes = cut != nullptr ? cut->UpdatesTaken() : 0;
    if (!(points > 0 && pushes > 0) && !last && cut != nullptr) return std::nullopt;
    return "trend " + code + " " + std::to_string(points) + " " + std::to_string(pushes);
  });
}

void CStartupProbe::ShowMultiIndex(const QString& word) {
  views::CZQBaseView* view = ShowCutOf(word, views::MainCut::kMultiIndexA);
  const std::string code = word.toStdString();
  if (view == nullptr) {
    Print("mulindex " + code + " -");
    return;
  }
  if (auto* cut = dynamic_cast<charts::CCutMulIndex*>(view->GetMainObject())) {
    QRect rect;
    view->GetDrawRect(rect);
    cut->SetRectInView(rect, view);
  }
  ReportWhen(view, [code](views::CZQBaseView* shown, bool last) -> std::optional<std::string> {
    const auto* cut = shown != nullptr ? dynamic_cast<const charts::CCutMulIndex*>(shown->GetMainObject()) : nullptr;
    int indices = 0, filled = 0;
    for (int index = 0; cut != nullptr && index < charts::CCutMulIndex::kPaneCount; ++index) {
      if (cut->IndexRecord(index).Code().IsNull()) continue;
      ++indices;
      filled += cut->Day(index).DataCount() > 0 ? 1 : 0;
    }
    if (filled != indices && !last && cut != nullptr) return std::nullopt;
    return "mulindex " + code + " " + std::to_string(indices) + " " + std::to_string(filled);
  });
}

void CStartupProbe::ShowKLine(const QString& word) {
  views::CZQBaseView* view = ShowCutOf(word, views::MainCut::kKLine);
  const std::string code = word.toStdString();
  auto* cut = view != nullptr ? dynamic_cast<charts::CCutTechAnalysis*>(view->GetMainObject()) : nullptr;
  if (cut == nullptr) {
    Print("kline " + code + " -");
    return;
  }
  QRect rect;
  view->GetDrawRect(rect);
  cut->SetRectInView(rect, view);
  view->Refresh();
  // The bars of the page's own series and the names of its areas' first panes.
  const int bars = cut->MainData() != nullptr ? cut->MainData()->Count() : 0;
  const std::string names = KLineAreaNames(*cut);
  Print("kline " + code + " " + std::to_string(bars) + " " + names);
}

// A command of the K-line page shown in the active page, as its menus give it: "klinecmd ID
// RESULT KIND AREAS" with the main chart's kind and the areas' first panes, "klinecmd ID -" without
// a K-line page.
void CStartupProbe::RunKLineCommand(int command) {
  childframe::CZQChildFrame* page = childframe::GetActiveChildFrame();
  auto* view = page != nullptr ? dynamic_cast<views::CZQBaseView*>(platform::Window::FromHandle(page->ActiveView())) : nullptr;
  auto* cut = view != nullptr ? dynamic_cast<charts::CCutTechAnalysis*>(view->GetMainObject()) : nullptr;
  const std::string head = "klinecmd " + std::to_string(command) + " ";
  if (cut == nullptr) {
    Print(head + "-");
    return;
  }
  const int result = view->GetMainObject()->OnCutCommand(static_cast<std::uint32_t>(command));
  view->Refresh();
  const charts::CTechAnalysisObj* chart = cut->GetMainPane() != nullptr ? cut->GetMainPane()->MainChart() : nullptr;
  const std::string names = KLineAreaNames(*cut);
  Print(head + std::to_string(result) + " " + std::to_string(chart != nullptr ? chart->GetKindId() : -1) + " " + names);
}

// Shows the K-line page of an instrument and reports once bars came from the server (the block's
// start moved) and a pushed row was taken, or after ten seconds: "klinelive CODE BARS START ROWS".
void CStartupProbe::WatchKLine(const QString& word) {
  views::CZQBaseView* view = ShowCutOf(word, views::MainCut::kKLine);
  const std::string code = word.toStdString();
  if (view == nullptr || dynamic_cast<charts::CCutTechAnalysis*>(view->GetMainObject()) == nullptr) {
    Print("klinelive " + code + " -");
    return;
  }
  ReportWhen(view, [code](views::CZQBaseView* shown, bool last) -> std::optional<std::string> {
    const auto* cut = shown != nullptr ? dynamic_cast<const charts::CCutTechAnalysis*>(shown->GetMainObject()) : nullptr;
    const int bars = cut != nullptr && cut->MainData() != nullptr ? cut->MainData()->Count() : 0;
    const int start = cut != nullptr ? cut->GetPeriodBlock().carriedOption : 0;
    const int rows = cut != nullptr ? cut->RowsTaken() : 0;
    if (!(start > 0 && rows > 0) && !last && cut != nullptr) return std::nullopt;
    return "klinelive " + code + " " + std::to_string(bars) + " " + std::to_string(start) + " " + std::to_string(rows);
  });
}

namespace {

// The K-line page of the active page frame's view, or null.
charts::CCutTechAnalysis* ActiveKLinePage(views::CZQBaseView** viewOut) {
  childframe::CZQChildFrame* page = childframe::GetActiveChildFrame();
  auto* view = page != nullptr ? dynamic_cast<views::CZQBaseView*>(platform::Window::FromHandle(page->ActiveView())) : nullptr;
  if (viewOut != nullptr) *viewOut = view;
  return view != nullptr ? dynamic_cast<charts::CCutTechAnalysis*>(view->GetMainObject()) : nullptr;
}

}  // namespace

// "klinepage CODE AREAS": the instrument and the areas of the active page's K-line page, as a page
// file brought them back; "klinepage -" without one.
void CStartupProbe::ReportKLinePage() {
  const charts::CCutTechAnalysis* cut = ActiveKLinePage(nullptr);
  const foundation::CStockRecord* stock = cut != nullptr ? cut->GetStockRecord() : nullptr;
  if (stock == nullptr) {
    Print("klinepage -");
    return;
  }
  Print("klinepage " + stock->Code().GetCodeText() + " " + KLineAreaNames(*cut));
}

// "klinedrag NAME AREA TAKEN OUTLINED": the formula dragged over the middle of the area's first
// pane as from the formula lists; whether the page takes it and outlines that pane.
void CStartupProbe::DragFormulaOverKLine(const QString& name, int area) {
  views::CZQBaseView* view = nullptr;
  charts::CCutTechAnalysis* cut = ActiveKLinePage(&view);
  const std::string head = "klinedrag " + name.toStdString() + " " + std::to_string(area) + " ";
  const charts::CZQBase* first = nullptr;
  if (cut != nullptr && area >= 0 && static_cast<std::size_t>(area) < cut->PaneAreas().size()) {
    first = cut->PaneAreas()[static_cast<std::size_t>(area)]->GetFirstObject();
  }
  if (first == nullptr) {
    Print(head + "-");
    return;
  }
  QRect box = first->GetObjectRect();
  view->LogicalToDeviceRect(box);
  const QPoint global = view->mapToGlobal(box.normalized().center());
  platform::DraggedItem item;
  item.kind = platform::kDraggedFormula;
  item.name = name.toStdString();
  platform::ItemDrag::Begin(nullptr, std::move(item));
  const bool taken = platform::ItemDrag::Move(global);
  const bool outlined = cut->DropOutline() == static_cast<std::int32_t>(first->GetId());
  Print(head + (taken ? "1 " : "0 ") + (outlined ? "1" : "0"));
}

// "klinedrop AREAS": the dragged item let go where it was last moved; the areas after the drop.
void CStartupProbe::DropDraggedItem() {
  if (!platform::ItemDrag::Active()) {
    Print("klinedrop -");
    return;
  }
  platform::ItemDrag::Release(platform::ItemDrag::Point());
  views::CZQBaseView* view = nullptr;
  const charts::CCutTechAnalysis* cut = ActiveKLinePage(&view);
  if (view != nullptr) view->Refresh();
  Print("klinedrop " + (cut != nullptr ? KLineAreaNames(*cut) : std::string("-")));
}

}  // namespace startup
