#include "pages/CViewExternDllPage.h"

#include <QtGui/QPainter>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>

#include "childframe/CommDataWindows.h"
#include "childframe/RequestBatch.h"
#include "childframe/RequestTag.h"
#include "foundation/ProgramPaths.h"
#include "pages/CChildFrameSplit.h"
#include "pages/CViewPQNSmall.h"
#include "pages/CViewTuvSmall.h"
#include "platform/Archive.h"
#include "platform/FilePicker.h"
#include "platform/Messages.h"
#include "settings/CurrentStock.h"

namespace pages {

const platform::CRuntimeClass CViewExternDllPage::kRuntimeClass =
    platform::MakeRuntimeClass<CViewExternDllPage>("CViewExternDllPage", &views::CZQBaseView::kRuntimeClass);

namespace {

constexpr const char* kPluginPrompt = "插件文件无效：[%1] \r\n鼠标单击重新加入...";
constexpr int kMaxSmallPageSide = 4096;

// The folder plug-in libraries load from.
std::string PluginFolder() { return foundation::GetPathByKind(foundation::path_kind::kExternDll); }

// The page a plug-in names by its number, or null.
CViewExternDllPage* HostPage(std::int32_t page) {
  platform::Window* window = platform::Window::FromHandle(static_cast<platform::WindowHandle>(page));
  return dynamic_cast<CViewExternDllPage*>(window);
}

QRect SmallPageRect(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
  const auto side = [](std::int32_t value) { return std::clamp(value, 0, kMaxSmallPageSide); };
  return QRect(std::clamp(x, -kMaxSmallPageSide, kMaxSmallPageSide), std::clamp(y, -kMaxSmallPageSide, kMaxSmallPageSide),
               side(width), side(height));
}

// The services handed to a plug-in: each finds its page by number first.
std::int32_t HostCreateSmallPage(std::int32_t page, std::int32_t kind, std::int32_t x, std::int32_t y,
                                 std::int32_t width, std::int32_t height) {
  CViewExternDllPage* host = HostPage(page);
  return host != nullptr ? host->CreateSmallPage(kind, SmallPageRect(x, y, width, height)) : 0;
}

std::int32_t HostMoveSmallPage(std::int32_t page, std::int32_t smallPage, std::int32_t x, std::int32_t y,
                               std::int32_t width, std::int32_t height) {
  CViewExternDllPage* host = HostPage(page);
  return host != nullptr && host->MoveSmallPage(smallPage, SmallPageRect(x, y, width, height)) ? 1 : 0;
}

std::int32_t HostSetSmallPageStock(std::int32_t page, std::int32_t smallPage, const PQN_StockInfo* stock) {
  CViewExternDllPage* host = HostPage(page);
  if (host == nullptr || stock == nullptr) return 0;
  const foundation::StockCode code = PluginStockCode(*stock);
  return !code.IsNull() && host->SetSmallPageStock(smallPage, code) ? 1 : 0;
}

std::int32_t HostDeleteSmallPage(std::int32_t page, std::int32_t smallPage) {
  CViewExternDllPage* host = HostPage(page);
  return host != nullptr && host->DeleteSmallPage(smallPage) ? 1 : 0;
}

void CopyText(char* destination, std::size_t size, const std::string& text) {
  const std::size_t n = std::min(size - 1, text.size());
  std::memcpy(destination, text.data(), n);
  destination[n] = '\0';
}

}  // namespace

foundation::StockCode PluginStockCode(const PQN_StockInfo& stock) {
  const char* end = std::find(stock.code, stock.code + sizeof stock.code, '\0');
  const std::string_view text(stock.code, static_cast<std::size_t>(end - stock.code));
  if (text.empty() || text.size() > foundation::StockCode::kCodeLength ||
      !std::all_of(text.begin(), text.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; })) {
    return {};
  }
  return foundation::StockCode(stock.marketType, text);
}

CViewExternDllPage::CViewExternDllPage(QWidget* parent) : views::CZQBaseView(parent) {
  setObjectName(QStringLiteral("CViewExternDllPage"));
  m_host.size = sizeof m_host;
  m_host.page = static_cast<std::int32_t>(Handle());
  m_host.CreateSmallPage = &HostCreateSmallPage;
  m_host.MoveSmallPage = &HostMoveSmallPage;
  m_host.SetSmallPageStock = &HostSetSmallPageStock;
  m_host.DeleteSmallPage = &HostDeleteSmallPage;
}

std::int32_t CViewExternDllPage::CreateSmallPage(std::int32_t kind, QRect rect) {
  if (m_window == nullptr) return 0;
  std::erase_if(m_smallPages, [](const QPointer<CViewCutPage>& page) { return page == nullptr; });
  if (m_smallPages.size() >= kMaxPluginSmallPages) return 0;
  CViewCutPage* page = nullptr;
  switch (kind) {
    case PQN_SMALL_QUOTE_PAGE: page = new CViewPQNSmall(m_window.data()); break;
    case PQN_SMALL_DAY_BAR_PAGE: page = new CViewTuvSmall(m_window.data()); break;
    default: return 0;
  }
  page->setGeometry(rect);
  page->OnInitialUpdate();
  page->show();
  // The small page takes the answers of its own requests from the answer-window list.
  childframe::AddCommDataWindow(page);
  m_smallPages.emplace_back(page);
  return static_cast<std::int32_t>(page->Handle());
}

CViewCutPage* CViewExternDllPage::FindSmallPage(std::int32_t number) const {
  if (number == 0) return nullptr;
  for (const QPointer<CViewCutPage>& page : m_smallPages) {
    if (page != nullptr && !page->IsDestroyed() && static_cast<std::int32_t>(page->Handle()) == number) return page.data();
  }
  return nullptr;
}

std::vector<CViewCutPage*> CViewExternDllPage::SmallPages() const {
  std::vector<CViewCutPage*> pages;
  for (const QPointer<CViewCutPage>& page : m_smallPages) {
    if (page != nullptr && !page->IsDestroyed()) pages.push_back(page.data());
  }
  return pages;
}

bool CViewExternDllPage::MoveSmallPage(std::int32_t number, QRect rect) {
  CViewCutPage* page = FindSmallPage(number);
  if (page == nullptr) return false;
  page->setGeometry(rect);
  return true;
}

bool CViewExternDllPage::SetSmallPageStock(std::int32_t number, const foundation::StockCode& code) {
  CViewCutPage* page = FindSmallPage(number);
  if (page == nullptr) return false;
  foundation::CStockRecord* stock = settings::GetStockInfo(&code, false);
  if (stock == nullptr || page->SetPageStock(stock, 0) == 0) return false;
  const std::int8_t tag = childframe::AdvanceRequestTag(1);
  childframe::StockItemList items;
  childframe::RequestList batch;
  childframe::RequestBuffer request = page->BuildRequest(tag, 0, items);
  if (!request.empty()) {
    batch.push_back(std::move(request));
    childframe::SendRequestBatch(tag, batch, items, 0, page);
  }
  return true;
}

bool CViewExternDllPage::DeleteSmallPage(std::int32_t number) {
  CViewCutPage* page = FindSmallPage(number);
  if (page == nullptr) return false;
  childframe::RemoveCommDataWindow(page);
  std::erase_if(m_smallPages, [page](const QPointer<CViewCutPage>& kept) { return kept == page || kept == nullptr; });
  delete page;
  return true;
}

CViewExternDllPage::~CViewExternDllPage() {
  ReleasePlugin();
  // The plug-in's widget runs code of the library: it must go before the library is unloaded.
  delete m_window.data();
}

bool CViewExternDllPage::SetPluginFile(const std::string& fileName) {
  if (!fileName.empty() && platform::Library::FileNameFor(fileName).empty()) return false;
  m_file = fileName;
  return true;
}

bool CViewExternDllPage::LoadPlugin() {
  if (m_file.empty()) return false;
  if (m_library.IsLoaded()) return true;
  if (m_failedFile == m_file) return false;
  if (!m_library.Load(m_file, PluginFolder())) {
    m_failedFile = m_file;
    m_loadError = m_library.ErrorText();
    return false;
  }
  m_failedFile.clear();
  m_loadError.clear();
  m_create = m_library.Bind<void*(void*, void*)>("PQN_CreateView");
  m_setStock = m_library.Bind<void(void*, const PQN_StockInfo*, uint32_t, int32_t)>("PQN_SetStockInfo");
  m_delete = m_library.Bind<void(void*)>("PQN_Delete");
  m_getRequest = m_library.Bind<int32_t(void*, void*, int32_t)>("PQN_GetRequestData");
  m_onDraw = m_library.Bind<void(void*)>("PQN_OnDraw");
  m_setNews = m_library.Bind<void(void*, const void*, int32_t)>("PQN_SetNewsData");
  m_setHost = m_library.Bind<void(void*, const PQN_Host*)>("PQN_SetHost");
  return true;
}

void CViewExternDllPage::ReleasePlugin() {
  if (m_delete != nullptr) {
    PQN_DeleteFunction remove = m_delete;
    m_delete = nullptr;
    remove(m_handle);
  }
}

void CViewExternDllPage::ChangeCode(const settings::CodeRecord& record, bool lookup, bool notify, int value,
                                    bool forceIntraday) {
  if (&record != GetCodeRecord()) AssignCodeRecord(record);
  if (m_handle == nullptr && LoadPlugin() && m_create != nullptr) {
    m_handle = m_create(static_cast<QWidget*>(this), nullptr);
    // Only a child widget of this page is taken as the plug-in's window.
    m_window = nullptr;
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (static_cast<void*>(child) == m_handle) m_window = child;
    }
    PlaceWindow();
    if (m_setHost != nullptr && m_handle != nullptr) m_setHost(m_handle, &m_host);
  }
  foundation::CStockRecord* stock = settings::GetStockInfo(&GetCodeRecord()->code, false);
  foundation::CStockRecord local;
  if (stock == nullptr) {
    local.SetCode(GetCodeRecord()->code);
    local.SetName(GetCodeRecord()->GetName());
    stock = &local;
  }
  PassStock(stock, 1, 0);
}

int CViewExternDllPage::PassStock(const foundation::CStockRecord* stock, std::uint32_t flags, std::int32_t value) {
  if (stock == nullptr) return 0;
  if (m_setStock != nullptr) {
    PQN_StockInfo info{};
    info.marketType = stock->Code().marketType;
    CopyText(info.code, sizeof info.code, stock->GetCodeText());
    CopyText(info.name, sizeof info.name, stock->Name());
    m_setStock(m_handle, &info, flags & 0xFFFF, value);
  }
  return 1;
}

void CViewExternDllPage::PlaceWindow() {
  if (m_window == nullptr) return;
  m_window->setGeometry(rect());
  m_window->show();
  m_window->update();
}

void CViewExternDllPage::OnSize(int width, int height) {
  views::CZQBaseView::OnSize(width, height);
  PlaceWindow();
}

void CViewExternDllPage::OnDestroy() {
  ReleasePlugin();
  views::CZQBaseView::OnDestroy();
}

platform::LResult CViewExternDllPage::OnMessage(platform::MessageId message, platform::WParam wParam,
                                                platform::LParam lParam) {
  if (message == kReleaseResourcesMessage) {
    ReleasePlugin();
    return 0;
  }
  static const platform::MessageId notify = platform::RegisterMessage(kPluginNotifyMessage);
  if (message == notify) {
    if (wParam == kPluginActivate) {
      for (QWidget* parent = parentWidget(); parent != nullptr; parent = parent->parentWidget()) {
        if (auto* frame = qobject_cast<CChildFrameSplit*>(parent)) {
          if (frame->ActivatePage(static_cast<std::int32_t>(Handle()))) frame->SetActiveView(this);
          break;
        }
      }
    }
    return 0;
  }
  return views::CZQBaseView::OnMessage(message, wParam, lParam);
}

void CViewExternDllPage::OnPreDraw(QPainter& painter) {
  if (m_window != nullptr) return;
  if (!m_file.empty() && m_failedFile != m_file) {
    // A load attempt; a failed one is not retried on every paint.
    ChangeCode(*GetCodeRecord(), false, false, 0, false);
    if (m_window != nullptr) return;
  }
  painter.save();
  painter.resetTransform();
  painter.setPen(QColor(255, 0, 0));
  QRect area = rect();
  area.setTop(area.top() + 20);
  painter.drawText(area, Qt::AlignHCenter | Qt::AlignTop,
                   QString::fromUtf8(kPluginPrompt).arg(QString::fromStdString(m_file)));
  painter.restore();
}

void CViewExternDllPage::OnLButtonDown(std::uint32_t flags, QPoint point) {
  if (m_window != nullptr) {
    views::CZQBaseView::OnLButtonDown(flags, point);
    return;
  }
  platform::FilePickRequest request;
  request.open = true;
  request.folder = PluginFolder();
  request.filter = "动态库文件 (*.so)";
  request.mustExist = true;
  const platform::FilePickReply reply = platform::PickFiles(this, request);
  if (!reply.accepted || reply.paths.empty()) return;
  // Plug-ins load from the plug-in folder only.
  const std::filesystem::path chosen(reply.paths.front());
  std::error_code ec;
  if (!std::filesystem::equivalent(chosen.parent_path(), std::filesystem::path(PluginFolder()), ec)) {
    m_loadError = "插件只能从插件目录 ExternDll 加载：" + reply.paths.front();
    update();
    return;
  }
  if (!SetPluginFile(chosen.filename().string())) return;
  ChangeCode(*GetCodeRecord(), false, false, 0, false);
  update();
}

bool CViewExternDllPage::Serialize(platform::Archive& archive) {
  if (!views::CZQBaseView::Serialize(archive)) return false;
  if (archive.IsStoring()) return archive.WriteString(m_file);
  std::string file;
  if (!archive.ReadString(file)) return false;
  // A name with a folder in it is not loaded.
  if (!SetPluginFile(file)) m_file.clear();
  return true;
}

}  // namespace pages
