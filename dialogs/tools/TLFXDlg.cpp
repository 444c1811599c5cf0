#include "dialogs/tools/TLFXDlg.h"

#include <QtWidgets/QComboBox>
#include <cstdio>
#include <cstring>
#include <vector>

#include "childframe/CZQChildFrame.h"
#include "childframe/FrameGlobals.h"
#include "childframe/FrameHooks.h"
#include "commands/CommandTargets.h"
#include "commands/ViewCommands.h"
#include "dialogs/settings/SelectContractDlg.h"
#include "dialogs/tools/CalcExchange.h"
#include "foundation/CStockRecord.h"
#include "foundation/OutsideLibraries.h"
#include "frame/CombinationStore.h"
#include "frame/RegisteredMessages.h"
#include "pages/CViewCutPage.h"
#include "platform/MessageBox.h"
#include "platform/Messages.h"
#include "platform/RuntimeClass.h"
#include "settings/CurrentStock.h"
#include "settings/FormulaHostTable.h"
#include "views/CViewObject.h"
#include "views/FormulaGroup.h"

namespace dialogs {
namespace {

using controls::DialogTemplate;
using controls::ItemKind;
namespace ar = arbitrage;

// "Compile Drag Data" code with which a page takes a list of indicators to show.
constexpr platform::WParam kArbitrageApplyPanes = 0x1009;
// The cut that lays its panes out from such lists.
constexpr const char* kArbitragePaneListCut = "CCutTechAnalysis";
constexpr std::uint8_t kArbitrageFormulaKind = 1;

void RegisterArbitrageTemplate() {
  DialogTemplate t;
  t.id = kArbitrageTemplate;
  t.caption = "套利分析";
  t.size = {232, 150};
  t.items.push_back({-1, ItemKind::Static, "品种1:", {8, 10, 28, 8}});
  t.items.push_back({ar::kFirstEdit, ItemKind::Edit, "", {38, 8, 130, 12}, controls::item_style::kReadOnly});
  t.items.push_back({ar::kChooseFirst, ItemKind::PushButton, "选择品种", {174, 7, 50, 14}});
  t.items.push_back({-1, ItemKind::Static, "品种2:", {8, 28, 28, 8}});
  t.items.push_back({ar::kSecondEdit, ItemKind::Edit, "", {38, 26, 130, 12}, controls::item_style::kReadOnly});
  t.items.push_back({ar::kChooseSecond, ItemKind::PushButton, "选择品种", {174, 25, 50, 14}});
  t.items.push_back({-1, ItemKind::GroupBox, "数据项", {8, 44, 216, 24}});
  t.items.push_back({ar::kOpen, ItemKind::RadioButton, "开盘", {16, 54, 40, 10}});
  t.items.push_back({ar::kClose, ItemKind::RadioButton, "收盘", {66, 54, 40, 10}});
  t.items.push_back({ar::kHigh, ItemKind::RadioButton, "最高", {116, 54, 40, 10}});
  t.items.push_back({ar::kLow, ItemKind::RadioButton, "最低", {166, 54, 40, 10}});
  t.items.push_back({-1, ItemKind::GroupBox, "方式", {8, 70, 216, 24}});
  t.items.push_back({ar::kMethodArbitrage, ItemKind::RadioButton, "套利分析", {16, 80, 60, 10}});
  t.items.push_back({ar::kMethodOverlay, ItemKind::RadioButton, "叠加显示", {86, 80, 60, 10}});
  t.items.push_back({-1, ItemKind::Static, "数据１:", {8, 102, 30, 8}});
  t.items.push_back({ar::kFirstExpression, ItemKind::Edit, "", {38, 100, 70, 12}});
  t.items.push_back({ar::kOperator, ItemKind::ComboBox, "", {112, 100, 30, 60}});
  t.items.push_back({-1, ItemKind::Static, "数据２:", {146, 102, 30, 8}});
  t.items.push_back({ar::kSecondExpression, ItemKind::Edit, "", {176, 100, 48, 12}});
  t.items.push_back({controls::kIdOk, ItemKind::DefPushButton, "确定", {60, 126, 50, 14}});
  t.items.push_back({controls::kIdCancel, ItemKind::PushButton, "取消", {122, 126, 50, 14}});
  controls::RegisterDialogTemplate(std::move(t));
}

void TellArbitrage(QWidget* over, const std::string& text) { platform::MessageBox(over, text); }

std::string ArbitrageInstrumentText(const foundation::CStockRecord* stock) {
  if (stock == nullptr) return {};
  std::string code = stock->GetCodeText();
  code.resize(foundation::StockCode::kCodeLength, ' ');
  return code + " - " + stock->GetName();
}

void ReplaceEvery(std::string& text, const std::string& from, const std::string& to) {
  if (from.empty()) return;
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

// The code as it stands in a quoted reference: its letters and digits.
std::string ArbitrageReferenceCode(const foundation::CStockRecord& stock) {
  std::string code;
  for (const char c : stock.GetCodeText()) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z')) code += c;
  }
  return code;
}

const char* ArbitrageFieldWord(int dataItem) {
  switch (dataItem) {
    case 0: return "open";
    case 2: return "HIGH";
    case 3: return "low";
    default: return "close";
  }
}

bool ArbitrageTakesPaneLists(const views::CViewObject* object) {
  const auto* typed = dynamic_cast<const platform::CObject*>(object);
  if (typed == nullptr) return false;
  for (const platform::CRuntimeClass* record = typed->GetRuntimeClass(); record != nullptr; record = record->base) {
    if (record->className != nullptr && std::strcmp(record->className, kArbitragePaneListCut) == 0) return true;
  }
  return false;
}

}  // namespace

std::string ArbitrageVariableName(const std::string& name) {
  std::string out;
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    // Bytes of multibyte characters stay; of the ASCII ones only letters, digits and "_": a quote,
    // a colon, a semicolon or an operator in a server's name would change the formula's text.
    if (byte >= 0x80 || (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
        byte == '_') {
      out += c;
    }
  }
  return out;
}

int WriteArbitrageFormula(const ArbitrageChoice& choice, std::string& text, std::string* message) {
  text.clear();
  if (choice.first == nullptr || choice.second == nullptr) return -2;
  const std::string name1 = ArbitrageVariableName(choice.first->GetName());
  const std::string name2 = ArbitrageVariableName(choice.second->GetName());
  if (name1.empty() || name2.empty()) return -2;
  const std::string suffix = choice.method == 0 ? "," + std::to_string(kArbitrageStyleNumber) : std::string();
  const char* field = ArbitrageFieldWord(choice.dataItem);
  const std::string line1 = name1 + ":\"" + ArbitrageReferenceCode(*choice.first) + "$" + field + "\"" + suffix + ";\r\n";
  const std::string line2 = name2 + ":\"" + ArbitrageReferenceCode(*choice.second) + "$" + field + "\"" + suffix + ";\r\n";
  if (choice.op.empty()) return -3;
  if (choice.firstExpression.find("d1") == std::string::npos) {
    if (message != nullptr) *message = kUseFirstNameText;
    return -4;
  }
  if (choice.secondExpression.find("d2") == std::string::npos) {
    if (message != nullptr) *message = kUseSecondNameText;
    return -5;
  }
  std::string expression1 = choice.firstExpression;
  std::string expression2 = choice.secondExpression;
  ReplaceEvery(expression1, "d1", name1);
  ReplaceEvery(expression2, "d2", name2);
  std::string result = "计算结果:" + expression1 + choice.op + expression2;
  result += choice.method == 1 ? "," + std::to_string(kArbitrageStyleNumber) + ";\r\n" : std::string(";\r\n");
  text = line1 + line2 + result;
  return 1;
}

CTLFXdlg::CTLFXdlg(QWidget* parent) : COrvBaseDialog(kArbitrageTemplate, parent) {
  if (controls::FindDialogTemplate(kArbitrageTemplate) == nullptr) RegisterArbitrageTemplate();
}

bool CTLFXdlg::OnInitDialog() {
  COrvBaseDialog::OnInitDialog();
  GroupRadioButtons(*this, {ar::kOpen, ar::kClose, ar::kHigh, ar::kLow});
  GroupRadioButtons(*this, {ar::kMethodArbitrage, ar::kMethodOverlay});
  CheckButton(*this, ar::kClose, true);
  CheckButton(*this, ar::kMethodArbitrage, true);
  if (auto* combo = qobject_cast<QComboBox*>(GetDlgItem(ar::kOperator))) {
    combo->clear();
    for (const char* op : {"+", "-", "*", "/"}) combo->addItem(QString::fromLatin1(op));
    combo->setCurrentIndex(1);
  }
  m_currentEdit = ar::kFirstEdit;
  m_currentSecond = false;
  if (childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame()) {
    views::CZQBaseView* view = commands::GetActiveZQView(*frame);
    const foundation::CStockRecord* current = view != nullptr ? view->GetStockForMode() : nullptr;
    if (current != nullptr && !current->Code().IsNull()) {
      SetCurrentInstrument(settings::GetStockInfo(&current->Code(), false));
    }
  }
  SetDlgItemText(ar::kFirstExpression, "d1");
  SetDlgItemText(ar::kSecondExpression, "d2");
  return true;
}

void CTLFXdlg::SetCurrentInstrument(const foundation::CStockRecord* stock) {
  if (m_currentEdit == 0 || stock == nullptr) return;
  (m_currentSecond ? m_second : m_first) = stock;
  SetDlgItemText(m_currentEdit, ArbitrageInstrumentText(stock));
}

void CTLFXdlg::Choose(int editId, bool second) {
  m_currentEdit = editId;
  m_currentSecond = second;
  settings::CodeRecord chosen;
  CSelectContractDlg chooser(this);
  chooser.m_mode = kSelectWriteCode;
  chooser.m_marketType = foundation::kMarketClassFutures;
  chooser.m_pCodeRecord = &chosen;
  if (chooser.DoModal() != controls::kIdOk || chosen.code.IsNull()) return;
  if (childframe::GetActiveChildFrame() == nullptr) return;
  SetCurrentInstrument(settings::GetStockInfo(&chosen.code, false));
}

bool CTLFXdlg::OnCommand(std::uint32_t id) {
  if (id == static_cast<std::uint32_t>(ar::kChooseFirst)) {
    Choose(ar::kFirstEdit, false);
    return true;
  }
  if (id == static_cast<std::uint32_t>(ar::kChooseSecond)) {
    Choose(ar::kSecondEdit, true);
    return true;
  }
  return COrvBaseDialog::OnCommand(id);
}

ArbitrageChoice CTLFXdlg::Choice() const {
  ArbitrageChoice choice;
  choice.first = m_first;
  choice.second = m_second;
  const int items[] = {ar::kOpen, ar::kClose, ar::kHigh, ar::kLow};
  for (int n = 0; n < 4; ++n) {
    if (IsButtonChecked(*this, items[n])) choice.dataItem = n;
  }
  choice.method = IsButtonChecked(*this, ar::kMethodOverlay) ? 1 : 0;
  const auto* combo = qobject_cast<const QComboBox*>(GetDlgItem(ar::kOperator));
  choice.op = combo != nullptr && combo->currentIndex() >= 0 ? combo->currentText().toStdString() : std::string();
  choice.firstExpression = GetDlgItemText(ar::kFirstExpression);
  choice.secondExpression = GetDlgItemText(ar::kSecondExpression);
  return choice;
}

int CTLFXdlg::BuildFormula() {
  std::string text;
  std::string message;
  const int written = WriteArbitrageFormula(Choice(), text, &message);
  if (!message.empty()) TellArbitrage(this, message);
  if (written <= 0) return written;
  foundation::CFormulaEditorLibrary& library = childframe::GetFormulaLibrary();
  if (!library.IsLoaded()) return -6;
  void* formula = settings::FindFormula(kArbitrageFormulaName, kArbitrageFormulaKind);
  return library.OnMessage(frame::CompileDragDataMessage(), reinterpret_cast<std::uintptr_t>(text.c_str()),
                           reinterpret_cast<std::intptr_t>(formula));
}

bool CTLFXdlg::ShowOnPage() {
  childframe::CZQChildFrame* opened = childframe::OpenPageByCommand(static_cast<std::int32_t>(kCommandArbitrage));
  if (opened == nullptr) {
    TellArbitrage(this, kNoArbitragePageText);
    return false;
  }
  auto* page = dynamic_cast<pages::CViewCutPage*>(commands::GetActiveZQView(*opened));
  if (page == nullptr) {
    TellArbitrage(this, kArbitragePageErrorText);
    return false;
  }
  // The page just opened under the modal dialog: it becomes its frame's current view here, since
  // the frame hands pane lists only to that view.
  if (opened->GetCurrentView() != page) opened->SetCurrentView(page);
  std::vector<frame::CombinationEntry> entries;
  if (frame::LoadCombination(kArbitrageCombination, entries) <= 0) entries.assign(1, {kArbitrageFormulaName, {}});
  std::vector<views::FormulaGroup> groups;
  for (const frame::CombinationEntry& entry : entries) groups.push_back({entry.name, entry.further});
  settings::CodeRecord record = *page->GetCodeRecord();
  record.code = m_first->Code();
  page->ChangeCode(record, true, true, 0, false);
  views::CViewObject* main = page->GetMainObject();
  // Only the cut that lays its panes out from lists reads the list; another would take it for a
  // record of its own.
  if (main != nullptr && views::CViewObject::IsLive(main) && ArbitrageTakesPaneLists(main)) {
    platform::SendMessage(page->Handle(), frame::CompileDragDataMessage(), kArbitrageApplyPanes,
                          reinterpret_cast<platform::LParam>(&groups));
  }
  page->RequestData();
  page->RefreshMainTitle();
  page->update();
  return true;
}

void CTLFXdlg::OnOK() {
  if (!UpdateData(true)) return;
  if (m_first == nullptr || m_second == nullptr) {
    TellArbitrage(this, kNoCodeText);
    return;
  }
  if (settings::FindFormula(kArbitrageFormulaName, kArbitrageFormulaKind) == nullptr) {
    TellArbitrage(this, kNoArbitrageFormulaText);
    return;
  }
  const int built = BuildFormula();
  if (built <= 0) {
    char text[64];
    std::snprintf(text, sizeof text, kArbitrageParseErrorText, built);
    TellArbitrage(this, text);
    return;
  }
  if (!ShowOnPage()) return;
  COrvBaseDialog::OnOK();
}

platform::LResult CTLFXdlg::OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) {
  foundation::StockCode code;
  if (message == frame::CompileDragDataMessage() && ReceivedInstrument(message, wParam, lParam, code) == 0) {
    if (m_currentEdit != 0 && !code.IsNull() && childframe::GetActiveChildFrame() != nullptr) {
      SetCurrentInstrument(settings::GetStockInfo(&code, false));
    }
    return 0;
  }
  return COrvBaseDialog::OnMessage(message, wParam, lParam);
}

bool RunArbitrageDialog(childframe::CZQChildFrame& frame, std::uint32_t) {
  CTLFXdlg dialog(&frame);
  // The page opened while the dialog was up; the page the dialog came from takes the focus back
  // when it closes, so the arbitrage page is raised once more.
  if (dialog.DoModal() == controls::kIdOk) childframe::OpenPageByCommand(static_cast<std::int32_t>(kCommandArbitrage));
  return true;
}

}  // namespace dialogs
