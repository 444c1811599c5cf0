// The sample plug-in: a page of its own drawn by a plug-in library, written against the C
// interface pages/PluginInterface.h. Its view shows a heading and, given the page's services, the
// terminal's small quote page above its small day-bar page, both following the page's instrument.

#include <QtGui/QPalette>
#include <QtGui/QResizeEvent>
#include <QtWidgets/QLabel>
#include <QtWidgets/QWidget>

#include <algorithm>

#include "pages/PluginInterface.h"

namespace {

constexpr int kHeadingHeight = 28;
constexpr int kDayBarHeight = 32;

class SampleView : public QWidget {
 public:
  explicit SampleView(QWidget* parent) : QWidget(parent), m_heading(new QLabel(this)) {
    setObjectName(QStringLiteral("SamplePluginView"));
    // The view covers the page it sits in: its own light background with dark text.
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(236, 233, 216));
    colours.setColor(QPalette::WindowText, QColor(0, 0, 0));
    setPalette(colours);
    setAutoFillBackground(true);
    m_heading->setObjectName(QStringLiteral("SamplePluginHeading"));
    m_heading->setText(QStringLiteral("插件示例"));
    m_heading->setIndent(8);
  }

  void SetHost(const PQN_Host* host) { m_host = host; }

  void SetStock(const PQN_StockInfo& stock) {
    m_heading->setText(QStringLiteral("插件示例  %1 %2").arg(QString::fromUtf8(stock.code), QString::fromUtf8(stock.name)));
    if (m_host == nullptr) return;
    if (m_quotePage == 0) m_quotePage = m_host->CreateSmallPage(m_host->page, PQN_SMALL_QUOTE_PAGE, 0, 0, 0, 0);
    if (m_dayBarPage == 0) m_dayBarPage = m_host->CreateSmallPage(m_host->page, PQN_SMALL_DAY_BAR_PAGE, 0, 0, 0, 0);
    Place();
    m_host->SetSmallPageStock(m_host->page, m_quotePage, &stock);
    m_host->SetSmallPageStock(m_host->page, m_dayBarPage, &stock);
  }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    Place();
  }

 private:
  // The heading on top, the day-bar page at the bottom, the quote card between them.
  void Place() {
    m_heading->setGeometry(0, 0, width(), kHeadingHeight);
    if (m_host == nullptr) return;
    const int quoteHeight = std::max(0, height() - kHeadingHeight - kDayBarHeight);
    if (m_quotePage != 0) m_host->MoveSmallPage(m_host->page, m_quotePage, 0, kHeadingHeight, width(), quoteHeight);
    if (m_dayBarPage != 0) {
      m_host->MoveSmallPage(m_host->page, m_dayBarPage, 0, kHeadingHeight + quoteHeight, width(), kDayBarHeight);
    }
  }

  QLabel* m_heading;
  const PQN_Host* m_host = nullptr;
  int32_t m_quotePage = 0;
  int32_t m_dayBarPage = 0;
};

}  // namespace

extern "C" {

__attribute__((visibility("default"))) void* PQN_CreateView(void* pageWindow, void* /*reserved*/) {
  return new SampleView(static_cast<QWidget*>(pageWindow));
}

__attribute__((visibility("default"))) void PQN_SetHost(void* view, const PQN_Host* host) {
  if (view != nullptr && host != nullptr && host->size >= sizeof(PQN_Host)) static_cast<SampleView*>(view)->SetHost(host);
}

__attribute__((visibility("default"))) void PQN_SetStockInfo(void* view, const PQN_StockInfo* stock, uint32_t /*flags*/,
                                                             int32_t /*value*/) {
  if (view != nullptr && stock != nullptr) static_cast<SampleView*>(view)->SetStock(*stock);
}

__attribute__((visibility("default"))) void PQN_Delete(void* view) { delete static_cast<SampleView*>(view); }
}
