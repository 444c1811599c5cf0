#pragma once
// Holders of the outside libraries loaded by name from the program folder: the formula library
// ("Teskel.dll"), the download library ("Vantor.dll"), the trading-window library ("vivo.dll")
// and the compression library ("Crumby.dll"). A holder loads its library once, keeps the entry
// points, and frees the library when destroyed without calling it. Every wrapper does nothing
// and returns 0 when its entry point is not bound. The formula library is essential: when it
// cannot be loaded the essential-library handler runs (the process ends); the others only
// disable their feature. User-interface thread only.

#include <cstdint>
#include <string>

#include "foundation/OutsideRecords.h"
#include "platform/Library.h"

namespace foundation {

class CFormulaEditorLibrary {
 public:
  virtual ~CFormulaEditorLibrary() = default;
  // 1 when the library is loaded (a second call changes nothing); 0 when it cannot be.
  int Bind();
  int CloseCompile(std::int32_t value);
  // Binds on first use; calls OrvOpenExpress with a send block whose data is the request.
  std::intptr_t OpenExpress(std::intptr_t operation, FormulaEditorRequest* request);
  int OpenCompile(std::uint32_t window, std::int32_t value, std::int32_t mode);
  int OnMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);
  void SetControlColor(std::int32_t value, const void* colours);
  void* FindExpression(const char* name);
  bool IsLoaded() const { return m_library.IsLoaded(); }

 private:
  platform::Library m_library;
  OrvCloseCompileFn* m_closeCompile = nullptr;
  OrvOpenExpressFn* m_openExpress = nullptr;
  OrvOpenCompileFn* m_openCompile = nullptr;
  OrvOnMessageFn* m_onMessage = nullptr;
  OrvFormulaColorFn* m_setControlColor = nullptr;
  OrvShowExpressionFn* m_showExpression = nullptr;
  OrvFindExpressionFn* m_findExpression = nullptr;
};

// The file name of the formula library, set before each load attempt.
const std::string& FormulaLibraryFileName();

class CDownloadLibrary {
 public:
  virtual ~CDownloadLibrary() = default;
  int Bind();
  // Hands an operation record to the library (its export "OperatorA"); 0 when unbound.
  int RunOperation(const DownloadRequest* request);
  bool IsLoaded() const { return m_library.IsLoaded(); }

 private:
  platform::Library m_library;
  OrvStartFn* m_start = nullptr;
  OrvEndFn* m_end = nullptr;
  OperatorAFn* m_runOperation = nullptr;
  OrvSetOptionFn* m_setOption = nullptr;
};

class CTradeWindowLibrary {
 public:
  virtual ~CTradeWindowLibrary() = default;
  int Bind();
  // The library's trading window for the parent (kept as the holder's window); 0 when unbound.
  std::uint32_t CreateJyWindow(std::uint32_t parent, std::int32_t value);
  std::uint32_t TradeWindow() const { return m_window; }

 private:
  platform::Library m_library;
  CreateJyWindowFn* m_createJyWindow = nullptr;
  std::uint32_t m_window = 0;
};

class CZipLibrary {
 public:
  virtual ~CZipLibrary() = default;
  int Bind();
  // Non-zero when the archive was unpacked into the folder.
  int UnZip(const std::string& archive, const std::string& folder);

 private:
  platform::Library m_library;
  ZipFn* m_zip = nullptr;
  UnZipFn* m_unZip = nullptr;
  ZipMultiFilesFn* m_zipMultiFiles = nullptr;
  void* m_zipup = nullptr;
  void* m_unzip = nullptr;
  void* m_sZipup = nullptr;
  void* m_sUnzip = nullptr;
};

}  // namespace foundation
