#pragma once
// A page whose content a plug-in library draws: the page loads the library named by the page
// from the plug-in folder "ExternDll/" of the program folder, lets it make a child window in the page, tells it every instrument the
// page shows, keeps the window sized to the page and has the plug-in delete its view once when
// the page closes. Without a plug-in the page shows a prompt, and a click picks a library.
// A plug-in that takes the page's services (PQN_SetHost) may place small pages (the quote card
// page, the day-bar page) inside its own view; the page keeps them by number and feeds them.

#include <QtCore/QPointer>

#include <string>
#include <vector>

#include "pages/PluginInterface.h"
#include "platform/Library.h"
#include "views/CZQBaseView.h"

namespace pages {

// Asks the page to become the active view of its frame (wParam of "DLL MSG NOTIFY").
inline constexpr platform::WParam kPluginActivate = 110026;
// Sent to pages that must give up their resources.
inline constexpr platform::MessageId kReleaseResourcesMessage = 1802;
inline constexpr const char* kPluginNotifyMessage = "DLL MSG NOTIFY";

class CViewCutPage;

// Small pages one plug-in view may hold at once.
inline constexpr std::size_t kMaxPluginSmallPages = 16;

class CViewExternDllPage : public views::CZQBaseView {
  Q_OBJECT
 public:
  explicit CViewExternDllPage(QWidget* parent = nullptr);
  ~CViewExternDllPage() override;

  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

  // The plug-in's file name (a plain name in the plug-in folder); empty for none.
  const std::string& PluginFile() const { return m_file; }
  // Sets the plug-in file; a name with a folder in it is refused (false).
  bool SetPluginFile(const std::string& fileName);
  // Loads the library when it is not loaded yet; false when there is none or it does not load.
  bool LoadPlugin();
  // Has the plug-in delete its view (once).
  void ReleasePlugin();
  QWidget* PluginWindow() const { return m_window.data(); }
  const std::string& LoadError() const { return m_loadError; }

  // --- The small pages of the plug-in's view (the services of PQN_Host) ---
  // A small page of the kind (PQN_SMALL_QUOTE_PAGE, PQN_SMALL_DAY_BAR_PAGE) inside the plug-in's
  // view at the rectangle (pixels of that view, sizes kept within 0 to 4096): its number, or 0
  // without a plug-in view, for another kind or when the view holds kMaxPluginSmallPages.
  std::int32_t CreateSmallPage(std::int32_t kind, QRect rect);
  bool MoveSmallPage(std::int32_t number, QRect rect);
  // Looks the instrument up, hands it to the small page and sends the page's request: false when
  // the number or the instrument is unknown.
  bool SetSmallPageStock(std::int32_t number, const foundation::StockCode& code);
  bool DeleteSmallPage(std::int32_t number);
  // The live small page of the number, or null.
  CViewCutPage* FindSmallPage(std::int32_t number) const;
  std::vector<CViewCutPage*> SmallPages() const;
  const PQN_Host& Host() const { return m_host; }

  void ChangeCode(const settings::CodeRecord& record, bool lookup, bool notify, int value,
                  bool forceIntraday) override;
  // Passes an instrument to the plug-in; 0 for a null record.
  int PassStock(const foundation::CStockRecord* stock, std::uint32_t flags, std::int32_t value);
  bool Serialize(platform::Archive& archive) override;
  void OnPreDraw(QPainter& painter) override;
  void OnLButtonDown(std::uint32_t flags, QPoint point) override;

 protected:
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam,
                              platform::LParam lParam) override;
  void OnSize(int width, int height) override;
  void OnDestroy() override;

 private:
  void PlaceWindow();

  std::string m_file;
  platform::Library m_library;
  // The file a load last failed for: it is not tried again until the file changes.
  std::string m_failedFile;
  std::string m_loadError;
  QPointer<QWidget> m_window;
  void* m_handle = nullptr;
  PQN_CreateViewFunction m_create = nullptr;
  PQN_SetStockInfoFunction m_setStock = nullptr;
  PQN_DeleteFunction m_delete = nullptr;
  PQN_GetRequestDataFunction m_getRequest = nullptr;
  PQN_OnDrawFunction m_onDraw = nullptr;
  PQN_SetNewsDataFunction m_setNews = nullptr;
  PQN_SetHostFunction m_setHost = nullptr;
  PQN_Host m_host{};
  std::vector<QPointer<CViewCutPage>> m_smallPages;
};

// The instrument a plug-in names: the market type and the code up to its first zero (at most
// eight bytes, letters and digits only); a null code for anything else.
foundation::StockCode PluginStockCode(const PQN_StockInfo& stock);

}  // namespace pages
