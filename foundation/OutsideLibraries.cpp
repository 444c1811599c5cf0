#include "foundation/OutsideLibraries.h"

#include "foundation/CommChannel.h"

namespace foundation {
namespace {

std::string g_formulaLibraryName;

}  // namespace

const std::string& FormulaLibraryFileName() { return g_formulaLibraryName; }

int CFormulaEditorLibrary::Bind() {
  if (m_library.IsLoaded()) return 1;
  g_formulaLibraryName = "Teskel.dll";
  if (!m_library.Load(g_formulaLibraryName)) {
    ReportEssentialLibraryMissing(g_formulaLibraryName, m_library.ErrorText());
    return 0;
  }
  m_closeCompile = m_library.Bind<OrvCloseCompileFn>("OrvCloseCompile");
  m_openExpress = m_library.Bind<OrvOpenExpressFn>("OrvOpenExpress");
  m_openCompile = m_library.Bind<OrvOpenCompileFn>("OrvOpenCompile");
  m_onMessage = m_library.Bind<OrvOnMessageFn>("OrvOnMessage");
  m_setControlColor = m_library.Bind<OrvFormulaColorFn>("OrvSetControlColor");
  m_showExpression = m_library.Bind<OrvShowExpressionFn>("OrvShowExpression");
  m_findExpression = m_library.Bind<OrvFindExpressionFn>("OrvFindExpression");
  return 1;
}

int CFormulaEditorLibrary::CloseCompile(std::int32_t value) {
  return m_closeCompile ? m_closeCompile(value) : 0;
}

std::intptr_t CFormulaEditorLibrary::OpenExpress(std::intptr_t operation,
                                                 FormulaEditorRequest* request) {
  if (m_openExpress == nullptr) Bind();
  if (m_openExpress == nullptr) return 0;
  CommSendBlock block;
  block.data = request;
  block.length = 0;
  return m_openExpress(operation, &block);
}

int CFormulaEditorLibrary::OpenCompile(std::uint32_t window, std::int32_t value,
                                       std::int32_t mode) {
  return m_openCompile ? m_openCompile(window, value, mode) : 0;
}

int CFormulaEditorLibrary::OnMessage(std::uint32_t message, std::uintptr_t wParam,
                                     std::intptr_t lParam) {
  return m_onMessage ? m_onMessage(message, wParam, lParam) : 0;
}

void CFormulaEditorLibrary::SetControlColor(std::int32_t value, const void* colours) {
  if (m_setControlColor) m_setControlColor(value, colours);
}

void* CFormulaEditorLibrary::FindExpression(const char* name) {
  return m_findExpression ? m_findExpression(name) : nullptr;
}

int CDownloadLibrary::Bind() {
  if (m_library.IsLoaded()) return 1;
  if (!m_library.Load("Vantor.dll")) return 0;
  m_start = m_library.Bind<OrvStartFn>("OrvStart");
  m_end = m_library.Bind<OrvEndFn>("OrvEnd");
  m_runOperation = m_library.Bind<OperatorAFn>("OperatorA");
  m_setOption = m_library.Bind<OrvSetOptionFn>("OrvSetOption");
  return 1;
}

int CDownloadLibrary::RunOperation(const DownloadRequest* request) {
  return m_runOperation ? m_runOperation(request) : 0;
}

int CTradeWindowLibrary::Bind() {
  if (m_library.IsLoaded()) return 1;
  if (!m_library.Load("vivo.dll")) return 0;
  m_createJyWindow = m_library.Bind<CreateJyWindowFn>("CreateJyWindow");
  return 1;
}

std::uint32_t CTradeWindowLibrary::CreateJyWindow(std::uint32_t parent, std::int32_t value) {
  if (m_createJyWindow == nullptr) return 0;
  // The library is always asked with 0 for the value.
  m_window = m_createJyWindow(parent, 0);
  return m_window;
}

int CZipLibrary::Bind() {
  if (m_library.IsLoaded()) return 1;
  if (!m_library.Load("Crumby.dll")) return 0;
  m_zip = m_library.Bind<ZipFn>("Zip");
  m_unZip = m_library.Bind<UnZipFn>("UnZip");
  m_zipMultiFiles = m_library.Bind<ZipMultiFilesFn>("ZipMultiFiles");
  m_zipup = m_library.Symbol("OrvZipup");
  m_unzip = m_library.Symbol("OrvUnzip");
  m_sZipup = m_library.Symbol("OrvSZipup");
  m_sUnzip = m_library.Symbol("OrvSUnzip");
  return 1;
}

int CZipLibrary::UnZip(const std::string& archive, const std::string& folder) {
  return m_unZip ? m_unZip(archive.c_str(), folder.c_str()) : 0;
}

}  // namespace foundation
