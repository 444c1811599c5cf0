#pragma once
// The featured-information page (特色资料浏览, command 26040): it keeps its whole content area for the
// window of the news library, passes the keys and information requests that window relays on to
// the page and the main frame, and sends the news library its release command when the page is
// released. No news library gives the page a window here, so the page stays empty; a news library in the
// program's "ExternDll/" folder (the only place it loads from) is sent its release command.

#include <QtCore/QPointer>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "pages/CViewCutPage.h"

namespace pages {

// The news library's file and the release command it is sent.
inline constexpr const char* kNewsLibraryFile = "OrvNewsDll.dll";
inline constexpr std::int16_t kNewsReleaseCommand = 2;
// A relayed window message: the message at 6, wParam at 10, lParam at 14.
inline constexpr std::size_t kRelayedMessageBytes = 18;
inline constexpr const char* kInfoRequestMessage = "ORV_ZiXun_Data_Request";

class CViewSpecial : public CViewCutPage {
  Q_OBJECT
 public:
  explicit CViewSpecial(QWidget* parent = nullptr);
  ~CViewSpecial() override;

  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

  // The window the page hosts (laid out only when set) and the string id of its title (-1 none).
  void SetHostedWindow(QWidget* window);
  QWidget* HostedWindow() const { return m_hosted.data(); }
  void SetTitleId(std::int32_t id) { m_titleId = id; }
  // The string of the title id up to its first line break; empty while the id is -1.
  std::string GetPageTitle() const override;
  void RecalcLayout(const QRect& rect, int value) override;
  // Forgets the hosted window and has the news library release itself (loaded only for that and
  // unloaded after); nothing more without the library. Also run when the page is destroyed.
  void ReleasePage();
  // A window message the hosted window relays (18 bytes): Esc and every typed character go to the
  // page (1); "ORV_ZiXun_Data_Request" goes on to the main frame (0); anything else 0. A record of
  // fewer bytes is ignored.
  int OnRelayedMessage(std::span<const std::byte> record);

 protected:
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam,
                              platform::LParam lParam) override;
  void OnSize(int width, int height) override;
  void OnDestroy() override;

 private:
  QPointer<QWidget> m_hosted;
  std::int32_t m_titleId = -1;
};

// Whether the news library is loaded now (between a release's load and its unload).
bool IsNewsLibraryLoaded();

void RegisterFeaturedInformationPageView();

}  // namespace pages
