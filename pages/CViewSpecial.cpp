#include "pages/CViewSpecial.h"

#include <cstring>
#include <memory>

#include "foundation/OutDataLibrary.h"
#include "frame/CMainFrame.h"
#include "frame/RegisteredMessages.h"
#include "pages/CViewExternDllPage.h"
#include "platform/Messages.h"
#include "platform/VirtualKeys.h"
#include "settings/StringTable.h"

namespace pages {

const platform::CRuntimeClass CViewSpecial::kRuntimeClass =
    platform::MakeRuntimeClass<CViewSpecial>("CViewSpecial", &CViewCutPage::kRuntimeClass);

namespace {

constexpr std::uint32_t kKeyDownMessage = 0x0100;
constexpr std::uint32_t kCharMessage = 0x0102;
constexpr std::size_t kRelayedMessageAt = 6;
constexpr std::size_t kRelayedWParamAt = 10;
constexpr std::size_t kRelayedLParamAt = 14;

// The one news library of the process, from its load for a release to its unload.
std::unique_ptr<foundation::CGetOutDataLibrary>& NewsLibrary() {
  static std::unique_ptr<foundation::CGetOutDataLibrary> library;
  return library;
}

std::uint32_t WordAt(std::span<const std::byte> record, std::size_t at) {
  std::uint32_t value = 0;
  std::memcpy(&value, record.data() + at, sizeof value);
  return value;
}

}  // namespace

bool IsNewsLibraryLoaded() { return NewsLibrary() != nullptr && NewsLibrary()->IsLoaded(); }

CViewSpecial::CViewSpecial(QWidget* parent) : CViewCutPage(parent) { setObjectName(QStringLiteral("CViewSpecial")); }

CViewSpecial::~CViewSpecial() = default;

void CViewSpecial::SetHostedWindow(QWidget* window) {
  m_hosted = window;
  RecalcLayout(QRect(), 0);
}

std::string CViewSpecial::GetPageTitle() const {
  if (m_titleId == -1) return {};
  const std::string text = settings::LoadStringText(m_titleId).value_or(std::string());
  return text.substr(0, text.find('\n'));
}

void CViewSpecial::RecalcLayout(const QRect& rect, int value) {
  CViewCutPage::RecalcLayout(rect, value);
  if (m_hosted == nullptr) return;
  // The hosted window's border lies outside the page.
  const QRect content = this->rect();
  m_hosted->setGeometry(-4, -4, content.width() + 6, content.height() + 6);
}

void CViewSpecial::OnSize(int width, int height) {
  CViewCutPage::OnSize(width, height);
  RecalcLayout(QRect(), 0);
}

void CViewSpecial::ReleasePage() {
  m_hosted = nullptr;
  std::unique_ptr<foundation::CGetOutDataLibrary>& library = NewsLibrary();
  if (library == nullptr) {
    library = std::make_unique<foundation::CGetOutDataLibrary>();
    // From the program's ExternDll folder only.
    if (!library->Load(kNewsLibraryFile)) {
      library.reset();
      return;
    }
  }
  std::int16_t command = kNewsReleaseCommand;
  {
    foundation::CDataBuffer request(false);
    request.Attach(&command, 0);
    foundation::CDataBuffer* requestPointer = &request;
    library->Call(&request, static_cast<void*>(&requestPointer), 0);
  }
  library.reset();
}

int CViewSpecial::OnRelayedMessage(std::span<const std::byte> record) {
  if (record.size() < kRelayedMessageBytes) return 0;
  const std::uint32_t message = WordAt(record, kRelayedMessageAt);
  const std::uint32_t wParam = WordAt(record, kRelayedWParamAt);
  const std::uint32_t lParam = WordAt(record, kRelayedLParamAt);
  if (message == kKeyDownMessage && wParam == static_cast<std::uint32_t>(platform::vk::kEscape)) {
    OnViewKeyDown(platform::vk::kEscape, 1, 0);
    return 1;
  }
  if (message == kCharMessage) {
    OnViewChar(static_cast<char32_t>(wParam));
    return 1;
  }
  const platform::MessageId infoRequest = frame::InfoDataRequestMessage();
  if (message == infoRequest) {
    if (CMainFrame* main = CMainFrame::Instance()) platform::SendMessage(main->MessageHandle(), infoRequest, wParam, lParam);
  }
  return 0;
}

platform::LResult CViewSpecial::OnMessage(platform::MessageId message, platform::WParam wParam,
                                          platform::LParam lParam) {
  if (message == kReleaseResourcesMessage) {
    ReleasePage();
    return 0;
  }
  // A window message the hosted window relays: the first argument names "ORV Comm Data", the
  // second points at the relayed record.
  if (message == frame::CommDataMessage() && wParam == static_cast<platform::WParam>(frame::CommDataMessage()) &&
      lParam != 0) {
    return OnRelayedMessage(
        std::span<const std::byte>(reinterpret_cast<const std::byte*>(lParam), kRelayedMessageBytes));
  }
  return CViewCutPage::OnMessage(message, wParam, lParam);
}

void CViewSpecial::OnDestroy() {
  ReleasePage();
  CViewCutPage::OnDestroy();
}

void RegisterFeaturedInformationPageView() {
  if (platform::FindRuntimeClass(CViewSpecial::kRuntimeClass.className) == nullptr) {
    platform::RegisterRuntimeClass(&CViewSpecial::kRuntimeClass);
  }
}

}  // namespace pages
