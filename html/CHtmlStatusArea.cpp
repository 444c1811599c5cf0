#include "html/CHtmlStatusArea.h"

#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPointer>
#include <QStatusBar>
#include <QUrl>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>

#include "childframe/FrameAnswerWindows.h"
#include "childframe/ServerDataUpdates.h"
#include "foundation/CStockRecord.h"
#include "foundation/MarketType.h"
#include "foundation/ProgramPaths.h"
#include "frame/CMainFrame.h"
#include "marketdata/MarketStores.h"
#include "marketdata/QuoteFieldValues.h"
#include "marketdata/StockLookup.h"
#include "marketdata/TradingSessions.h"
#include "platform/ByteReader.h"
#include "platform/FileBytes.h"

namespace html {
namespace {

// The indices of the cell: Shanghai's and Shenzhen's composite.
constexpr int kIndexKinds[] = {18, 27};
constexpr int kAreaHeight = 20;
constexpr int kAreaMinimumWidth = 240;
// How often the index cell looks whether its figures changed.
constexpr int kIndexRefreshMs = 1000;
// The news beside the index cell keeps at least this much room; the cell's padding and a margin
// for the page engine's own glyph widths come on top of the measured text.
constexpr int kNewsMinimumWidth = 16;
constexpr int kIndexCellPadding = 10;
constexpr int kAreaStretch = 6;

// The status page view: tells the area when its page is there.
class StatusPageView : public CZQHtmlView {
 public:
  StatusPageView(QWidget* parent, std::function<void()> loaded) : CZQHtmlView(parent), m_loaded(std::move(loaded)) {}
  void OnDocumentComplete(const std::string& url) override {
    CZQHtmlView::OnDocumentComplete(url);
    if (m_loaded) m_loaded();
  }

 private:
  std::function<void()> m_loaded;
};

QPointer<CHtmlStatusArea>& LastArea() {
  static QPointer<CHtmlStatusArea> area;
  return area;
}

std::int32_t WordAt(std::span<const std::byte> bytes, std::size_t offset) {
  platform::ByteReader reader(bytes);
  std::int32_t value = 0;
  reader.Seek(offset);
  reader.ReadI32LE(value);
  return value;
}

float FloatAt(std::span<const std::byte> bytes, std::size_t offset) {
  platform::ByteReader reader(bytes);
  float value = 0;
  reader.Seek(offset);
  reader.ReadF32LE(value);
  return value;
}

std::string Format(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// The area never takes the keyboard from the pages: none of its widgets, also those the engine
// makes later, accepts the focus.
void RefuseFocus(QWidget* widget) {
  widget->setFocusPolicy(Qt::NoFocus);
  widget->setFocusProxy(nullptr);
  for (QWidget* child : widget->findChildren<QWidget*>()) child->setFocusPolicy(Qt::NoFocus);
}

}  // namespace

std::vector<StatusIndexItem> IndexStatusItems(const std::string& name, std::int32_t last, std::int32_t previousClose,
                                              double amount, int priceUnit) {
  const double unit = priceUnit > 0 ? priceUnit : 1;
  const std::int64_t change = static_cast<std::int64_t>(last) - previousClose;
  const std::string sign = change > 0 ? "+" : change < 0 ? "-" : "";
  const double magnitude = static_cast<double>(change < 0 ? -change : change) / unit;
  const double percent = previousClose > 0 ? magnitude * 100.0 * unit / previousClose : 0.0;
  std::vector<StatusIndexItem> items;
  items.push_back({name + " ", {}});
  items.push_back({sign + Format("%.2f", last / unit), {}});
  items.push_back({sign + Format("%.2f", magnitude), {}});
  items.push_back({sign + Format("%.2f%%", percent), {}});
  // The amount in hundred millions, at most a few digits; a wild value shows as 0.
  const double hundredMillions = std::isfinite(amount) && amount > 0 && amount < 1e18 ? amount / 1e8 : 0.0;
  items.push_back({" " + Format("%.1f", hundredMillions) + "亿 ", {}});
  return items;
}

int StatusAreaMinimumWidth(std::span<const StatusIndexItem> items) {
  // The page draws in a 12 px sans-serif font.
  QFont font(QStringLiteral("sans-serif"));
  font.setPixelSize(12);
  // The cell's visible text: its markup without the tags.
  std::string text;
  bool inTag = false;
  for (const char c : BuildIndexCellText(items)) {
    if (c == '<') inTag = true;
    if (!inTag) text += c;
    if (c == '>') inTag = false;
  }
  const int cell = QFontMetrics(font).horizontalAdvance(QString::fromStdString(text)) + kIndexCellPadding;
  return std::max(kAreaMinimumWidth, cell + kNewsMinimumWidth);
}

std::string StatusPagePath() { return foundation::GetPathByKind(foundation::path_kind::kFace) + "statusbar.htm"; }

CHtmlStatusArea::CHtmlStatusArea(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("CHtmlStatusArea"));
  setFixedHeight(kAreaHeight);
  setMinimumWidth(kAreaMinimumWidth);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  m_view = new StatusPageView(this, [this] { OnPageLoaded(); });
  layout->addWidget(m_view);
  LastArea() = this;
  m_refresh.setInterval(kIndexRefreshMs);
  connect(&m_refresh, &QTimer::timeout, this, &CHtmlStatusArea::RefreshIndexCell);
  m_refresh.start();
}

CHtmlStatusArea::~CHtmlStatusArea() = default;

CHtmlStatusArea* CHtmlStatusArea::Instance() { return LastArea().data(); }

bool CHtmlStatusArea::Open() {
  const std::string path = StatusPagePath();
  if (!platform::IsRegularFile(path)) return false;
  if (!m_view->Create()) return false;
  m_view->SetStartUrl(QUrl::fromLocalFile(QString::fromStdString(path)).toString().toStdString());
  // A bar of its own: no owner, nothing to drag.
  m_view->OnInitialUpdate();
  RefuseFocus(this);
  return true;
}

bool CHtmlStatusArea::event(QEvent* event) {
  // The engine makes its drawing widget when it first shows a page.
  if (event->type() == QEvent::ChildAdded || event->type() == QEvent::LayoutRequest) RefuseFocus(this);
  return QWidget::event(event);
}

void CHtmlStatusArea::OnPageLoaded() {
  RefuseFocus(this);
  ReloadNews();
  FillIndexCell();
}

bool CHtmlStatusArea::ReloadNews() {
  if (!m_view->BuildMarqueeNews()) return false;
  ++m_newsFills;
  return true;
}

void CHtmlStatusArea::UpdateIndexQuotes(std::span<const std::byte> answer) {
  for (const int kind : kIndexKinds) {
    const foundation::CStockRecord* stock = marketdata::GetIndexStock(kind);
    if (stock == nullptr) continue;
    childframe::IndexQuote quote;
    if (!childframe::FindIndexQuote(stock->Code(), quote, answer)) continue;
    PushedQuote& pushed = m_pushed[stock->GetCodeText()];
    pushed.last = static_cast<std::int32_t>(quote.values[0]);
    pushed.amount = std::bit_cast<float>(quote.values[2]);
  }
  FillIndexCell();
}

std::vector<StatusIndexItem> CHtmlStatusArea::IndexItems() const {
  std::vector<StatusIndexItem> items;
  for (const int kind : kIndexKinds) {
    const foundation::CStockRecord* stock = marketdata::GetIndexStock(kind);
    if (stock == nullptr) continue;
    const foundation::StockCode code = stock->Code();
    std::int32_t previousClose = stock->PreviousClose();
    std::int32_t last = 0;
    double amount = 0;
    // The figures of one source go together: a pushed price counts from the code tables' previous
    // close (the server's), the store's last price from the store's.
    if (const auto pushed = m_pushed.find(stock->GetCodeText()); pushed != m_pushed.end()) {
      last = pushed->second.last;
      amount = pushed->second.amount;
    } else if (const marketdata::StockSummary* summary = marketdata::GetStockSummary(code)) {
      const std::span<const std::byte> bytes(summary->bytes);
      if (const std::int32_t close = WordAt(bytes, marketdata::summary_field::kPreviousClose); close > 0) {
        previousClose = close;
      }
      last = WordAt(bytes, marketdata::summary_field::kLast);
      amount = FloatAt(bytes, marketdata::summary_field::kAmount);
    }
    // An index counts its amount in hundreds of yuan, in its quote rows and pushes alike.
    if (foundation::IsIndexOrOtherStock(code.marketType)) amount *= 100.0;
    // Before the first trade the index stands at its previous close.
    if (last <= 0) last = previousClose;
    const std::vector<StatusIndexItem> index =
        IndexStatusItems(stock->GetName(), last, previousClose, amount, marketdata::GetPriceUnit(code.marketType));
    items.insert(items.end(), index.begin(), index.end());
  }
  return items;
}

void CHtmlStatusArea::FillIndexCell() {
  const std::vector<StatusIndexItem> items = IndexItems();
  // The area never gets narrower than its index cell: the bar's other panes give way first.
  setMinimumWidth(StatusAreaMinimumWidth(items));
  if (m_view->Document() == nullptr) return;
  m_view->FillIndexCell(items);
  m_shownCell = BuildIndexCellText(items);
  ++m_indexFills;
}

void CHtmlStatusArea::RefreshIndexCell() {
  if (m_view->Document() == nullptr || BuildIndexCellText(IndexItems()) == m_shownCell) return;
  FillIndexCell();
}

bool InstallStatusHtmlArea(CMainFrame& frame) {
  auto* area = new CHtmlStatusArea(&frame);
  if (!platform::IsRegularFile(StatusPagePath())) {
    delete area;
    return false;
  }
  // Beside the message pane the area takes most of the room that is left, for its news line.
  frame.statusBar()->addWidget(area, kAreaStretch);
  if (!area->Open()) {
    delete area;
    return false;
  }
  // The page frame reaches the area through its answer hooks; hooks that others installed before
  // still run.
  childframe::FrameAnswerWindows windows = childframe::GetFrameAnswerWindows();
  windows.hasMainStatusWindow = [before = std::move(windows.hasMainStatusWindow)] {
    return CHtmlStatusArea::Instance() != nullptr || (before && before());
  };
  windows.updateIndexQuotes = [before = std::move(windows.updateIndexQuotes)](std::span<const std::byte> answer) {
    if (before) before(answer);
    if (CHtmlStatusArea* status = CHtmlStatusArea::Instance()) status->UpdateIndexQuotes(answer);
  };
  windows.reloadNews = [before = std::move(windows.reloadNews)] {
    if (before) before();
    if (CHtmlStatusArea* status = CHtmlStatusArea::Instance()) status->ReloadNews();
  };
  windows.pushCodes = [before = std::move(windows.pushCodes)] {
    childframe::StockItemList codes = before ? before() : childframe::StockItemList{};
    for (const int kind : kIndexKinds) {
      const foundation::CStockRecord* stock = marketdata::GetIndexStock(kind);
      if (stock != nullptr && !childframe::ContainsStockCode(stock, codes)) codes.push_back(stock);
    }
    return codes;
  };
  childframe::InstallFrameAnswerWindows(std::move(windows));
  return true;
}

}  // namespace html
