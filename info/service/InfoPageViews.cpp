#include "info/service/InfoPageViews.h"

#include <QtGui/QPainter>
#include <QtWidgets/QLabel>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "childframe/CZQChildFrame.h"
#include "childframe/FrameHooks.h"
#include "foundation/InfoSites.h"
#include "foundation/MarketType.h"
#include "grids/controls/CoolTabHosts.h"
#include "info/service/CViewInfo.h"
#include "platform/ByteReader.h"
#include "platform/RuntimeClass.h"
#include "platform/Window.h"

namespace info {

const platform::CRuntimeClass CInfoTreeDisp::kRuntimeClass =
    platform::MakeRuntimeClass<CInfoTreeDisp>("CInfoTreeDisp", &pages::CViewCutPage::kRuntimeClass);
const platform::CRuntimeClass CViewSearch::kRuntimeClass =
    platform::MakeRuntimeClass<CViewSearch>("CViewSearch", &pages::CViewCutPage::kRuntimeClass);

namespace {

InfoBrowsePanelHooks& BrowsePanelHooks() {
  static InfoBrowsePanelHooks hooks;
  return hooks;
}

// Page kind of the featured columns (key format "%s特色资讯路径").
constexpr int kTitlesFeaturedKind = 101;
constexpr std::size_t kTitlesAnswerStock = 8;
constexpr std::size_t kTitlesAnswerEntry = 32;
constexpr std::size_t kTitlesAnswerEntryBytes = 128;
constexpr std::uint8_t kTitlesStyle = 1;

bool TitleNamesCode(const foundation::InfoRecord& record, const std::string& code) {
  return foundation::InfoRecordTitle(record).find(code) != std::string::npos;
}

void RegisterInfoClass(const platform::CRuntimeClass& record) {
  if (platform::FindRuntimeClass(record.className) == nullptr) platform::RegisterRuntimeClass(&record);
}

}  // namespace

void InstallInfoBrowsePanel(InfoBrowsePanelHooks hooks) { BrowsePanelHooks() = std::move(hooks); }

CInfoTreeDisp::CInfoTreeDisp(QWidget* parent) : pages::CViewCutPage(parent) {
  setObjectName(QStringLiteral("CInfoTreeDisp"));
}

CInfoTreeDisp::~CInfoTreeDisp() { delete m_panel.data(); }

void CInfoTreeDisp::OnInitialUpdate() {
  pages::CViewCutPage::OnInitialUpdate();
  GetBrowsePanel();
}

QWidget* CInfoTreeDisp::GetBrowsePanel() {
  if (m_panel == nullptr) {
    if (BrowsePanelHooks().create) {
      m_panel = BrowsePanelHooks().create(this);
      m_standIn = false;
    }
    if (m_panel == nullptr) {
      auto* label = new QLabel(QStringLiteral("「信息树浏览」暂不可用"), this);
      label->setObjectName(QStringLiteral("InfoBrowsePanel"));
      label->setAlignment(Qt::AlignCenter);
      label->setAutoFillBackground(true);
      m_panel = label;
      m_standIn = true;
    }
    m_panel->show();
  }
  ResizePanel();
  return m_panel.data();
}

void CInfoTreeDisp::ResizePanel() {
  if (m_panel == nullptr) return;
  QRect area;
  GetDrawRect(area);
  if (area.isEmpty()) area = rect();
  m_panel->setGeometry(area);
  m_panel->update();
}

void CInfoTreeDisp::OnSize(int width, int height) {
  pages::CViewCutPage::OnSize(width, height);
  ResizePanel();
}

QWidget* OpenInfoTreePage(const InfoBrowseContent& content) {
  childframe::CZQChildFrame* frame = childframe::OpenPageByCommand(kInfoTreePageCommand);
  if (frame == nullptr) return nullptr;
  auto* view = dynamic_cast<CInfoTreeDisp*>(platform::Window::FromHandle(frame->ActiveView()));
  if (view == nullptr) return nullptr;
  QWidget* panel = view->GetBrowsePanel();
  if (panel == nullptr) return nullptr;
  if (!view->IsPanelStandIn() && BrowsePanelHooks().loadContent) BrowsePanelHooks().loadContent(panel, content);
  frame->activateWindow();
  return panel;
}

bool ReadColumnTitles(std::span<const std::byte> answer, InfoBrowseContent& content) {
  std::vector<foundation::InfoRecord> titles;
  if (foundation::ReadInfoIndexAnswer(kTitlesFeaturedKind, answer, &titles, nullptr) == 0) return false;
  platform::ByteReader reader(answer);
  std::span<const std::byte> codeBytes;
  std::string entry;
  reader.Seek(kTitlesAnswerStock);
  reader.ReadBytes(foundation::StockCode::kSize, codeBytes);
  reader.Seek(kTitlesAnswerEntry);
  reader.ReadGbkText(kTitlesAnswerEntryBytes, entry);
  if (!reader.Ok()) return false;
  const foundation::StockCode stock = foundation::StockCode::FromBytes(codeBytes.first<foundation::StockCode::kSize>());
  // A stock's column keeps only the titles that name the stock.
  if (foundation::GetMarketClass(stock.marketType) == foundation::kMarketClassStock) {
    const std::string code = stock.GetCodeText();
    std::erase_if(titles, [&code](const foundation::InfoRecord& record) { return !TitleNamesCode(record, code); });
  }
  if (titles.empty()) return false;
  const foundation::InfoPathFields fields = foundation::ParseInfoPathEntry(entry);
  content = InfoBrowseContent{};
  content.address = fields.keyFormat;
  content.values[0] = 0;
  content.stock = stock;
  content.titles = std::move(titles);
  content.path = fields.provider;
  content.text1 = fields.key;
  content.text2 = fields.file;
  content.style = kTitlesStyle;
  return true;
}

CViewSearch::CViewSearch(QWidget* parent) : pages::CViewCutPage(parent) { setObjectName(QStringLiteral("CViewSearch")); }

CViewSearch::~CViewSearch() = default;

void CViewSearch::OnInitialUpdate() {
  pages::CViewCutPage::OnInitialUpdate();
  SetScrollExtent(100, 100, 1);
}

void CViewSearch::OnPaint(QPainter& painter, const QRect& dirty) {
  // The page's panes draw themselves; the page draws nothing of its own.
  painter.fillRect(dirty, palette().color(QPalette::Window));
}

void RegisterInfoPageViews() {
  RegisterInfoClass(CViewInfo::kRuntimeClass);
  RegisterInfoClass(CInfoTreeDisp::kRuntimeClass);
  RegisterInfoClass(CViewSearch::kRuntimeClass);
  // A double click on a row of an information page's tab list folds the list away.
  grids::InstallInfoTabListFolder([](QWidget& window) {
    auto* view = qobject_cast<CViewInfo*>(&window);
    if (view == nullptr) return false;
    view->LayoutTabList(1);
    return true;
  });
}

}  // namespace info
