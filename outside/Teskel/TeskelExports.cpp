// The seven exports of the formula library. Its core is the compile side: OrvOpenCompile in mode
// 2 fetches the formula host table from the owner window (host command 0 of "Compile Data"),
// fills the built-in map with the built-in functions and the formula map with the formulas of
// the source files, and publishes the maps to the compiler. OrvOpenExpress opens the library's
// windows by request code: the formula management window (0x0B00) or the same window at its
// search (0x0D00), the indicator choosers (0x0701 to 0x0731 and 0x0801), the selection window
// (0x0900 to 0x0930, 0x0980), the alarm window over the condition watch (0x0E00), the monitor
// window of 新版预警系统 (0x0990, 0x09B0), 系统测试 (0x0950) and 交易系统优选 (0x0960); 0x0600 opens
// the keyboard entry box and 0x0500 announces or withdraws a page under its hot key there; 0x2000
// keeps the common indicators the program holds now for the next run; 0x09D0, at the main
// window's close, stops the monitors and closes the windows. OrvShowExpression opens the editing
// window of a formula.

#include <QtCore/QPointer>
#include <QtWidgets/QPushButton>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "formula/compiler/BuiltinRegistry.h"
#include "formula/compiler/CExpValue.h"
#include "formula/compiler/CExpression.h"
#include "formula/compiler/CFormulaNameMap.h"
#include "formula/compiler/NameResolution.h"
#include "foundation/ProgramPaths.h"
#include "foundation/RunLog.h"
#include "foundation/OutsideRecords.h"
#include "outside/Teskel/FormulaCatalog.h"
#include "outside/Teskel/FormulaSetFile.h"
#include "outside/Teskel/FormulaWindows.h"
#include "outside/Teskel/IndicatorChooser.h"
#include "outside/Teskel/KeyboardEntryBox.h"
#include "outside/Teskel/MonitorSystemWindow.h"
#include "outside/Teskel/AlarmPanelRows.h"
#include "outside/Teskel/AlarmSystemWindow.h"
#include "outside/Teskel/ConditionListWindow.h"
#include "outside/Teskel/SelectStockWindow.h"
#include "outside/Teskel/SystemTestWindow.h"
#include "platform/AtomicFile.h"
#include "platform/FileBytes.h"
#include "platform/Gbk.h"
#include "platform/MessageBox.h"
#include "platform/Messages.h"
#include "platform/Window.h"
#include "settings/CommonFormulas.h"
#include "settings/FormulaHostTable.h"

namespace {

// The host table fetched at the last OpenCompile; null while closed.
FormulaHostTable* g_table = nullptr;

formula::CFormulaNameMap* MapOf(FormulaHostTable* table, int index) {
  return table != nullptr && index < table->count ? static_cast<formula::CFormulaNameMap*>(table->entries[index])
                                                  : nullptr;
}

// Requests of OrvOpenExpress that hand over a monitor engine's signal.
constexpr std::int32_t kAlarmSignalTaken = 0x09A0;
constexpr std::int32_t kSelectionSignalTaken = 0x09C0;
// Requests of OrvOpenExpress that open the management window.
constexpr std::int32_t kManageRequest = 0x0B00;
constexpr std::int32_t kSearchRequest = 0x0D00;
// The selection window's further requests: 定制选股, 指标选股 and 智能选股 of the report tables.
constexpr std::int32_t kSelectionRequests[] = {0x0910, 0x0920, 0x0930};
constexpr std::int32_t kIntelligentSelectionRequest = 0x0930;
// Where the owner window stands in the keyboard entry's placement record.
constexpr std::size_t kPlacementOwnerOffset = 16;

// The catalogue of the source files and the one management window, made on first use.
std::unique_ptr<teskel::CFormulaCatalog>& Catalog() {
  static std::unique_ptr<teskel::CFormulaCatalog> catalog;
  return catalog;
}

QPointer<teskel::CFormulaManagerDlg>& ManagerWindow() {
  static QPointer<teskel::CFormulaManagerDlg> window;
  return window;
}

teskel::CFormulaManagerDlg* ShowManager(std::uint32_t owner) {
  if (g_table == nullptr) return nullptr;
  if (!Catalog()) {
    Catalog() = std::make_unique<teskel::CFormulaCatalog>(
        foundation::GetPathByKind(foundation::path_kind::kSelfFunSouces), MapOf(g_table, kHostFormulaMap));
  }
  if (ManagerWindow().isNull()) {
    platform::Window* window = platform::Window::FromHandle(owner);
    auto* made = new teskel::CFormulaManagerDlg(window != nullptr ? window->window() : nullptr, *Catalog());
    made->setAttribute(Qt::WA_DeleteOnClose);
    ManagerWindow() = made;
  }
  teskel::CFormulaManagerDlg* manager = ManagerWindow().data();
  manager->show();
  manager->raise();
  manager->activateWindow();
  return manager;
}

FormulaHostTable* FetchHostTable(std::uint32_t window) {
  static const platform::MessageId message = platform::RegisterMessage("Compile Data");
  auto* table = reinterpret_cast<FormulaHostTable*>(platform::SendMessage(window, message, 0, 0));
  return table != nullptr && table->count == kHostEntryCount ? table : nullptr;
}

// The keyboard entry box for the typed text of the request, owned by the placement's window.
std::intptr_t OpenEntry(const FormulaEditorRequest& request) {
  const auto* text = static_cast<const char*>(request.data1);
  const auto* placement = static_cast<const unsigned char*>(request.data2);
  if (text == nullptr || placement == nullptr) return 0;
  std::uint32_t owner = 0;
  std::memcpy(&owner, placement + kPlacementOwnerOffset, sizeof owner);
  teskel::CKeyboardEntryBox* box = teskel::OpenKeyboardEntryBox(owner, text);
  return box != nullptr ? 1 : 0;
}

// A page announced under its hot key (flag 0) or withdrawn (1).
std::intptr_t TakePageEntry(const FormulaEditorRequest& request) {
  const auto* flag = static_cast<const std::int32_t*>(request.data1);
  const auto* entry = static_cast<const CKeyboardEntry*>(request.data2);
  if (flag == nullptr || entry == nullptr) return 0;
  if (*flag == 1) {
    teskel::WithdrawPageEntry(entry->hotKey, entry->pageName);
  } else {
    teskel::AnnouncePageEntry(entry->hotKey, entry->pageName);
  }
  return 1;
}

// The common indicators kept between runs: their full names (kind character and name) in order,
// one a line, in a file beside the formula sources. Written whole when the program reports a
// change of them (request 0x2000), read after the formulas are compiled.
constexpr const char* kCommonListFile = "CommonIndicators.lst";
constexpr std::int32_t kCommonIndicatorsChanged = 0x2000;

std::string CommonListPath() {
  return foundation::GetPathByKind(foundation::path_kind::kSelfFunSouces) + kCommonListFile;
}

void SaveCommonIndicators() {
  const settings::CommonFormulaMap* common = settings::GetCommonFormulaMap();
  std::string text;
  if (common != nullptr && common->Order().has_value()) {
    for (void* node : *common->Order()) {
      formula::CExpValue* value = formula::AsExpValue(static_cast<formula::FormulaObject*>(node));
      const formula::CExpression* expression = value != nullptr ? value->GetReadyFormula() : nullptr;
      if (expression != nullptr) text += expression->GetFullName() + "\r\n";
    }
  }
  platform::WriteFileAtomically(CommonListPath(), platform::Utf8ToGbk(text));
}

void LoadCommonIndicators(FormulaHostTable* table, formula::CFormulaNameMap& formulas) {
  std::string bytes;
  if (platform::ReadWholeFile(CommonListPath(), bytes) != platform::FileReadResult::kOk) return;
  auto notify = reinterpret_cast<FormulaNotifyFunction>(table->entries[kHostNotify]);
  if (notify == nullptr) return;
  const std::string text = platform::GbkToUtf8(bytes);
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string name = text.substr(start, end - start);
    if (!name.empty() && name.back() == '\r') name.pop_back();
    start = end + 1;
    if (name.empty()) continue;
    if (formula::FormulaObject* node = formulas.Lookup(name)) notify(node, 0, 0, '+');
  }
}

// Formulas that did not load are told to the user once, at the start: without them the chart
// pages show no indicators and nothing else would say why.
void TellMissingFormulas(int loaded, const std::vector<std::string>& barren) {
  std::vector<std::string> shipped;
  for (const std::string& name : barren) {
    if (name != teskel::kUserFormulaFile) shipped.push_back(name);
  }
  if (loaded > 0 && shipped.empty()) return;
  std::string text;
  if (shipped.empty()) {
    text = "没有读入任何指标公式，技术指标不可用。";
  } else {
    std::string names;
    for (const std::string& name : shipped) names += (names.empty() ? "" : "、") + name;
    text = "公式文件 " + names + " 为空或已损坏，其中的指标公式没有读入。";
  }
  platform::MessageBoxStyle style;
  style.icon = platform::MessageBoxIcon::Warning;
  platform::MessageBox(nullptr, text + "详见运行日志 runlog.dat。", style);
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) int OrvOpenCompile(std::uint32_t window, std::int32_t, std::int32_t mode) {
  if (mode != 2) return 0;
  if (g_table != nullptr) return MapOf(g_table, kHostFormulaMap)->GetCount();
  FormulaHostTable* table = FetchHostTable(window);
  formula::CFormulaNameMap* formulas = MapOf(table, kHostFormulaMap);
  formula::CFormulaNameMap* builtins = MapOf(table, kHostBuiltinMap);
  if (formulas == nullptr || builtins == nullptr) {
    foundation::WriteRunLog("公式库：取不到公式主机表，公式不可用");
    return 0;
  }
  g_table = table;
  teskel::SetLibraryHostWindow(window);
  if (builtins->GetCount() == 0) formula::RegisterBuiltins(*builtins);
  formula::SetPublishedMaps({formulas, MapOf(table, kHostSecondMap), builtins});
  std::vector<std::string> problems;
  std::vector<std::string> barren;
  const int loaded = teskel::LoadFormulaFolder(
      foundation::GetPathByKind(foundation::path_kind::kSelfFunSouces), *formulas, &problems, &barren);
  for (const std::string& problem : problems) foundation::WriteRunLog("公式库：" + problem);
  TellMissingFormulas(loaded, barren);
  LoadCommonIndicators(table, *formulas);
  return loaded;
}

__attribute__((visibility("default"))) int OrvCloseCompile(std::int32_t) {
  if (g_table == nullptr) return 0;
  delete ManagerWindow().data();
  teskel::CloseSelectStockWindow();
  teskel::CloseAlarmSystemWindow();
  teskel::CloseMonitorSystemWindow();
  teskel::CloseSystemTestWindows();
  teskel::CloseConditionListWindow();
  Catalog().reset();
  formula::SetPublishedMaps({});
  for (int index : {kHostFormulaMap, kHostSecondMap, kHostBuiltinMap}) {
    formula::FreeNameMapValues(MapOf(g_table, index), false);
  }
  g_table = nullptr;
  return 1;
}

__attribute__((visibility("default"))) std::intptr_t OrvOpenExpress(std::intptr_t, const CommSendBlock* block) {
  // The caller's request: the choosers write their answer back into it.
  auto* request = block != nullptr ? static_cast<FormulaEditorRequest*>(const_cast<void*>(block->data)) : nullptr;
  if (request == nullptr) return 0;
  const std::int32_t code = request->code & 0xFFFF;
  if (teskel::IsChooserRequest(code)) return teskel::OpenIndicatorChooser(*request, MapOf(g_table, kHostFormulaMap));
  if (code == teskel::kMonitorWindowAlarms || code == teskel::kMonitorWindowSelection) {
    return teskel::OpenMonitorSystemWindow(request->window, MapOf(g_table, kHostFormulaMap), code, request->startMode) != nullptr
               ? 1
               : 0;
  }
  if (code == teskel::kSystemTestRequest || code == teskel::kSystemRankingRequest) {
    return teskel::ShowSystemTestWindow(request->window, MapOf(g_table, kHostFormulaMap), code) != nullptr ? 1 : 0;
  }
  if (code == teskel::kLibraryClose) {
    // The main window closes: the monitors stop (through the closing page frame) before the
    // stores they read go, and the windows close.
    teskel::StopMonitorEngines(request->window != 0 ? request->window : teskel::LibraryHostWindow());
    teskel::CloseMonitorSystemWindow();
    teskel::CloseSystemTestWindows();
    teskel::CloseConditionListWindow();
    teskel::CloseSelectStockWindow();
    teskel::CloseAlarmSystemWindow();
    return 1;
  }
  if (std::find(std::begin(kSelectionRequests), std::end(kSelectionRequests), code) != std::end(kSelectionRequests)) {
    teskel::CSelectStockDlg* window = teskel::ShowSelectStockWindow(request->window, MapOf(g_table, kHostFormulaMap));
    if (window == nullptr) return 0;
    if (code == kIntelligentSelectionRequest) window->IntelligentButton()->setFocus();
    return 1;
  }
  if (code == kKeyboardEntryOpen) return OpenEntry(*request);
  if (code == kCommonIndicatorsChanged) {
    SaveCommonIndicators();
    return 1;
  }
  if (code == kKeyboardPageEntry) return TakePageEntry(*request);
  // The alarm and screening panels register their row routine under the operation; a monitor
  // engine's signal (indicator alarms, the screening monitor) becomes a row for them and is taken,
  // so the program prompts, sounds and files it as its settings ask; a block of formula data under
  // the same codes is taken as it is.
  if (code == kAlarmSignalTaken || code == kSelectionSignalTaken) return teskel::TakeAlarmRequest(*request);
  if (code == kAlarmSystemWindowOpen) {
    return teskel::ShowAlarmSystemWindow(request->window, MapOf(g_table, kHostFormulaMap)) != nullptr ? 1 : 0;
  }
  if (code == kSelectionWindowOpen || code == kSelectionWindowOpen2) {
    return teskel::ShowSelectStockWindow(request->window, MapOf(g_table, kHostFormulaMap)) != nullptr ? 1 : 0;
  }
  if (code != kManageRequest && code != kSearchRequest) return 0;
  teskel::CFormulaManagerDlg* manager = ShowManager(request->window);
  if (manager == nullptr) return 0;
  if (code == kSearchRequest) manager->FocusSearch();
  return 1;
}

// wParam values below this are notice codes of "Compile Drag Data", not addresses.
constexpr std::uintptr_t kFirstTextAddress = 0x10000;

// "Compile Drag Data" with a formula text (wParam, zero-terminated) and a formula of the formula map
// (lParam): the formula takes the text and is compiled again. 1 when it compiled without an error;
// otherwise 0, and the formula keeps the text it had.
__attribute__((visibility("default"))) int OrvOnMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
  if (message != platform::RegisterMessage("Compile Drag Data") || wParam == 0 || lParam == 0) return 0;
  // The same message carries the program's notices (the common-indicator list changed, 4108) with a
  // small code in wParam: a code is never a text's address.
  if (wParam < kFirstTextAddress) return 0;
  const formula::CFormulaNameMap* formulas = MapOf(g_table, kHostFormulaMap);
  if (formulas == nullptr) return 0;
  formula::CExpression* expression = nullptr;
  // The program names the compiled formula of an entry of the map; only such a formula is taken.
  for (const auto& entry : formulas->Entries()) {
    formula::CExpValue* value = formula::AsExpValue(entry.second);
    formula::CExpression* held = value != nullptr ? value->GetFormula() : nullptr;
    if (held != nullptr && static_cast<void*>(held) == reinterpret_cast<void*>(lParam)) {
      expression = held;
      break;
    }
  }
  if (expression == nullptr) return 0;
  const std::string before = expression->GetText();
  if (expression->CompileFormula(reinterpret_cast<const char*>(wParam)) == 0 && expression->GetRoot() != nullptr) return 1;
  expression->CompileFormula(before);
  return 0;
}

__attribute__((visibility("default"))) void OrvSetControlColor(std::int32_t, const void*) {}

// The management window with the formula selected and its editing window open.
__attribute__((visibility("default"))) int OrvShowExpression(void* shown) {
  const auto* expression = static_cast<const formula::CExpression*>(shown);
  if (expression == nullptr) return 0;
  teskel::CFormulaManagerDlg* manager = ShowManager(0);
  if (manager == nullptr || !manager->Select(expression->GetName(), expression->GetKindByte())) return 0;
  manager->ChangeSelected();
  return 1;
}

// The compiled formula of a name (any kind, letter case aside); null when none.
__attribute__((visibility("default"))) void* OrvFindExpression(const char* name) {
  formula::CFormulaNameMap* formulas = MapOf(g_table, kHostFormulaMap);
  if (formulas == nullptr || name == nullptr) return nullptr;
  std::string upper(name);
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  formula::CExpValue* node = formula::AsExpValue(formula::LookupFormulaAnyKind(formulas, upper));
  return node != nullptr ? node->GetReadyFormula() : nullptr;
}

}  // extern "C"
