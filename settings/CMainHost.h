#pragma once
// The main host: the part of every page frame that owns the market data of the open page and
// answers for it. GetMainHost finds the host of a view, else the main window's, else the most
// recently constructed host. The host's current page object gives the current stock, which the
// default-stock look-up follows.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "foundation/CStockRecord.h"
#include "platform/Messages.h"
#include "settings/CurrentStock.h"

namespace settings {

// The page object of a host: its current stock and its records by selection kind.
class HostPageObject {
 public:
  virtual ~HostPageObject() = default;
  // The record the page shows now; null when none.
  virtual const foundation::CStockRecord* CurrentRecord() const = 0;
  // Appends the records of a selection kind (5: the stocks a sector change applies to); the count.
  virtual int CollectStocks(int kind, std::vector<foundation::CStockRecord*>& out) { return 0; }
};

class CMainHost {
 public:
  // Becomes the fallback host and installs the current-stock callback of the default stock when
  // none is installed.
  CMainHost();
  // Clears the fallback host.
  virtual ~CMainHost();
  CMainHost(const CMainHost&) = delete;
  CMainHost& operator=(const CMainHost&) = delete;

  // Appends the records of one market type, and none of the records a code table gives for a type
  // it lacks.
  void CollectOneType(foundation::MarketType type, std::vector<foundation::CStockRecord*>& array);

  // The records a code record stands for: a market asked of the server (nothing here), a list of
  // markets, a category over both exchanges, a sector by name or one market type. With an array,
  // appends them and sets count to the array's size; without one, returns the first record of a
  // single market type. A position holding -1 receives the 1-based place of the code record's own
  // code among the records appended by this call.
  virtual foundation::CStockRecord* GetStocksOfCodeRecord(const CodeRecord* record, int& count,
                                                          std::vector<foundation::CStockRecord*>* array,
                                                          int* position);
  // The window told about sector changes; 0 for none.
  virtual platform::WindowHandle NotifyWindow() const { return 0; }
  // The page object of the host; null for none.
  virtual HostPageObject* CurrentObject() { return nullptr; }
  // An information command of the information views (the download of the items its record
  // names); 0 when the host carries none out.
  virtual int OnInfoCommand(std::span<const std::byte> record) { return 0; }

  const CodeRecord& HostCodeRecord() const { return m_codeRecord; }

 protected:
  CodeRecord m_codeRecord;
  CMainHost* m_self = nullptr;
  std::int32_t m_count = 0;
  std::uint32_t m_flags = 0;
};

// A view that keeps the host of its frame.
class MainHostHolder {
 public:
  virtual ~MainHostHolder() = default;
  virtual CMainHost* GetHost() const = 0;
};

// The host of the view; without a view the main window's answer to "ORV_GET_ORVMAIN" (wParam 0),
// else the fallback host; null when there is none.
CMainHost* GetMainHost(const MainHostHolder* view = nullptr);

// The program's main window, which the host look-up and the tips ask; 0 for none.
void SetMainWindowHandle(platform::WindowHandle window);
platform::WindowHandle MainWindowHandle();

// Copies the current stock of the main host's page object over the record; nothing when a step
// finds nothing.
void CurrentStockCallback(foundation::CStockRecord& record, int reason);

}  // namespace settings
