#pragma once
// The communication manager: one connection per connection kind, opened at start-up, kept
// alive, reconnected and rotated through the server sites when a link breaks; it finds the
// channel on which a request leaves and passes every "ORV Comm Data" event to the receiving
// window's sink. The program has one global manager (GetCommManager); a few dialogs own private
// ones. Every walk over the connections visits them newest first: 6, 5, 4, 2, 3, 1 when all six
// exist, and every rule that takes "the first connection" with a property follows that order.
// User-interface thread only, except where said.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/CommConnection.h"
#include "foundation/CommSink.h"
#include "foundation/StockCode.h"

class QMenu;

namespace foundation {

// Command ids of the connection menu.
inline constexpr int kMenuDisconnectAll = 100;
inline constexpr int kMenuCommSettings = 110;
inline constexpr int kMenuReconnectAll = 200;
inline constexpr std::string_view kMarketSwitchSection = "通讯设置-市场分类开关";
inline constexpr std::uint16_t kSaveMarkerWriteBack = 100;

class CCommManager {
 public:
  // `global`: the manager whose connections write the process-wide kind status.
  explicit CCommManager(bool global = false);
  // Deletes every connection it still holds.
  virtual ~CCommManager();
  CCommManager(const CCommManager&) = delete;
  CCommManager& operator=(const CCommManager&) = delete;

  // The only entry by which "ORV Comm Data" reaches a sink.
  virtual platform::LResult OnCommMessage(CCommSink* sink, platform::WParam wParam,
                                          platform::LParam lParam);

  // What ConnectAll connects. Each market setting: 0 none, 1 when its switch in the profile
  // section is on, 2 without asking the switch (info 2 selects server type 258).
  struct ConnectAllRequest {
    platform::WindowHandle window = 0;  // receives the connections' events
    platform::MessageId message = 0;
    int quotes = 0;
    int info = 0;
    int futures = 0;
    int forex = 0;
    int hongKong = 0;
    int foreign = 0;
    bool relay = false;  // requests go through the relay window
    const CommSiteOverride* siteOverride = nullptr;
    std::uint16_t value = 0;  // handed to every connection
  };
  // Creates the connections whose setting allows them; the number of connections.
  int ConnectAll(const ConnectAllRequest& request);
  // 0 for no window; otherwise 1 (an existing kind keeps its connection).
  int AddConnection(int kind, platform::WindowHandle window, std::int32_t serverType,
                    int prerequisiteKind, const CommSiteOverride* siteOverride,
                    std::uint16_t value);

  CCommChannel* FindByKind(int kind, CCommConnection** outConnection = nullptr) const;
  CCommChannel* FindByServerType(std::int32_t serverType,
                                 CCommConnection** outConnection = nullptr) const;
  // The channel that must carry a request of the kind; null: answer it locally.
  CCommChannel* FindServing(int kind, CCommConnection** outConnection = nullptr) const;
  int FindServingKind(int kind) const;
  int GetServingKindOfStock(const StockCode* code) const;
  int GetRequestKind(std::span<const std::byte> packet) const;
  static void SetRequestKind(std::span<std::byte> packet, std::int32_t serverType);
  CCommChannel* FindByHandle(std::int32_t handle, int* outKind = nullptr,
                             CCommConnection** outConnection = nullptr) const;
  CCommConnection* FindConnection(int kind) const;
  int TakePendingKind();
  bool IsInitialAttempt(int kind) const;
  bool IsInitialAttemptByHandle(std::int32_t handle) const;
  int CountConnected(int* outConfigured = nullptr) const;
  std::string GetStatusText();

  int BuildConnectMenu(QMenu* menu, bool withCommands);
  int BuildSiteMenu(QMenu* menu, int kind, std::string_view currentSite,
                    std::string_view actionWord);
  int ToggleConnection(int kind, std::string_view siteText = {});
  void SetKindTimer(bool start, int kind, bool byServerType);
  int ReloadSiteAndConnect(int kind, bool disconnectAllFirst);
  int SwitchSite(int kind, bool force, const CommSiteOverride* siteOverride,
                 std::int32_t optionBits);
  // A server's redirect: connects the channel to the override's address and port (refused, 0,
  // when the address is not a host or the port not a port) and writes them into the site record
  // once the link reports success.
  int ConnectWithSiteOverride(CCommChannel* channel, const CommSiteOverride& siteOverride);
  // Stores what a login answer reports for the connection of the handle: the server
  // identifier in its parameters, its login flags here and in the process-wide flags.
  bool RecordLogin(std::int32_t handle, std::int16_t serverId, std::int32_t loginFlags);

  // Set when the user asks for a connection: the next failure shows the connection status once.
  void SetStatusTipFlag(bool on) { m_statusTip = on; }
  bool GetStatusTipFlag() const { return m_statusTip; }
  void SetAutoStart(bool on) { m_autoStart = on; }
  bool AutoStart() const { return m_autoStart; }
  bool IsRelayMode() const { return m_relay; }
  bool IsGlobal() const { return m_global; }
  void CloseAll();

  // Full paths of "Communication.ini" and "FennoStar.ini" in the settings folder.
  static std::string CommIniPath();
  static std::string AppIniPath();

  // Connections newest first.
  const std::vector<std::unique_ptr<CCommConnection>>& Connections() const {
    return m_connections;
  }

 private:
  bool PrerequisiteDown(const CCommConnection& connection) const;
  static void ApplyOverride(CommParams& params, const CommSiteOverride& siteOverride);
  // Writes a redirected site back into the site file once its link has answered (CommSites.cpp).
  void CompleteSiteWriteBack(CCommChannel& channel);

  std::vector<std::unique_ptr<CCommConnection>> m_connections;
  std::vector<std::unique_ptr<CCommConnection>> m_released;
  bool m_relay = false;
  bool m_autoStart = true;
  bool m_statusTip = false;
  bool m_global = false;
};

// The global manager, created on the first call.
CCommManager& GetCommManager();

// Whether a server-given address can name a host: an IPv4 or IPv6 address, or a host name of
// letters, digits, '-' and '.' that fits the site record's 128-byte field.
bool IsValidHostAddress(std::string_view address);

// Process-wide kind status and login flags (index = connection kind, 0 to 7).
int SetKindStatus(int kind, int value);
int GetKindStatus(int kind);
int SetKindLoginFlags(int kind, std::int32_t flags);
std::int32_t GetKindLoginFlags(int kind);
bool IsKindServedByOwnLogin(int kind);

}  // namespace foundation
