#include "dialogs/tools/DrawLineForXiaDanTools.h"

#include <QtCore/QDateTime>
#include <QtWidgets/QPushButton>
#include <unistd.h>

#include <cstdio>

#include "charts/kline/CDrawTechKLine.h"
#include "charts/kline/TechOrderLines.h"
#include "charts/painter/PainterOwner.h"
#include "charts/studies/CDrawLTrade.h"
#include "dialogs/tools/DrawLineForXiaDan.h"
#include "formula/builtins/trading/TradeLink.h"
#include "frame/TradingClients.h"
#include "platform/RuntimeClass.h"
#include "views/CZQView.h"

namespace dialogs {
namespace {

using controls::DialogTemplate;
using controls::ItemKind;
namespace ot = order_tool;

// The timer after which a finished order line goes.
constexpr platform::TimerId kCloseTimer = 0x7A11;
constexpr int kCloseDelayMs = 1000;

std::set<CDrawLineForXiaDanTools*>& ToolSet() {
  static std::set<CDrawLineForXiaDanTools*> tools;
  return tools;
}

std::string& FolderOverride() {
  static std::string folder;
  return folder;
}

void RegisterToolTemplate() {
  DialogTemplate t;
  t.id = kOrderToolTemplate;
  t.caption = "画线交易";
  t.size = {132, 18};
  t.style = 0;
  t.items = {
      {ot::kOpenLong, ItemKind::PushButton, "开多", {2, 2, 30, 14}},
      {ot::kOpenShort, ItemKind::PushButton, "开空", {34, 2, 30, 14}},
      {ot::kCloseShort, ItemKind::PushButton, "平空", {66, 2, 30, 14}},
      {ot::kCloseLong, ItemKind::PushButton, "平多", {98, 2, 30, 14}},
  };
  controls::RegisterDialogTemplate(std::move(t));
}

const char* ActionWord(bool open, std::int32_t direction) {
  if (open) return direction == 1 ? "开空" : "开多";
  return direction == 1 ? "平空" : "平多";
}

std::string StatusText(const OrderLineEntry& entry, bool open, const std::string& tail) {
  const std::int32_t quantity = entry.ElementQuantity(open ? PlanList::A : PlanList::B, 0);
  char buffer[entry_at::kStatusWidth];
  std::snprintf(buffer, sizeof buffer, "在 %.2f 价 %s %i 手（%s）", static_cast<double>(entry.Price()),
                ActionWord(open, entry.Direction()), quantity, tail.c_str());
  return buffer;
}

// The client's process must be the one a notice comes from.
bool FromClient(const OrderLineEntry& entry, std::uint32_t senderProcess) {
  const foundation::ProcessWindowId window = frame::FindTradingClientWindow(entry.AccountKey(), nullptr);
  return window != 0 && static_cast<std::uint32_t>(window >> 32) == senderProcess;
}

}  // namespace

const platform::CRuntimeClass CDrawLineForXiaDanTools::kRuntimeClass{
    "CDrawLineForXiaDanTools", sizeof(CDrawLineForXiaDanTools), 0, &controls::COrvBaseDialog::kRuntimeClass, nullptr};
[[maybe_unused]] static const bool kOrderToolRegistered =
    platform::RegisterRuntimeClass(&CDrawLineForXiaDanTools::kRuntimeClass);

CDrawLineForXiaDanTools::CDrawLineForXiaDanTools(QWidget* parent, COrderLineToolLink** slot, int templateId)
    : COrvBaseDialog(templateId, parent), m_slot(slot) {
  if (controls::FindDialogTemplate(kOrderToolTemplate) == nullptr) RegisterToolTemplate();
  m_entry.NumberSlots();
  ToolSet().insert(this);
  Create(templateId, parent);
}

CDrawLineForXiaDanTools::~CDrawLineForXiaDanTools() {
  ToolSet().erase(this);
  // Deleted with its parent window while the line still lives: the line forgets its tool.
  if (m_slot != nullptr) *m_slot = nullptr;
}

const std::set<CDrawLineForXiaDanTools*>& CDrawLineForXiaDanTools::Tools() { return ToolSet(); }
void CDrawLineForXiaDanTools::SetOrderLineFolder(std::string folder) { FolderOverride() = std::move(folder); }

std::string CDrawLineForXiaDanTools::Folder() const {
  return FolderOverride().empty() ? OrderLineFolder() : FolderOverride();
}

bool CDrawLineForXiaDanTools::OnInitDialog() {
  COrvBaseDialog::OnInitDialog();
  setWindowFlag(Qt::Tool, true);
  m_publisher = std::make_unique<foundation::CWindowRecordPublisher>(this, "CDrawLineForXiaDanTools");
  return true;
}

void CDrawLineForXiaDanTools::Destroy() {
  ToolSet().erase(this);
  if (m_dialog != nullptr) {
    CDrawLineForXiaDan* dialog = m_dialog;
    m_dialog = nullptr;
    platform::SendMessage(dialog->Handle(), platform::kMsgClose, 0, 0);
  }
  m_study = nullptr;
  m_figure = nullptr;
  if (!IsDestroyed()) {
    DestroyWindow();
  } else {
    PostNcDestroy();
  }
}

void CDrawLineForXiaDanTools::PostNcDestroy() {
  m_publisher.reset();
  if (m_slot != nullptr) {
    *m_slot = nullptr;
    m_slot = nullptr;
    deleteLater();
    return;
  }
  COrvBaseDialog::PostNcDestroy();
}

std::string CDrawLineForXiaDanTools::Notify(int kind, const void* data) {
  switch (kind) {
    case 1: MarkPlaced(false); return {};
    case 2:
      if (data != nullptr) {
        if (auto entry = OrderLineEntry::FromBytes(std::span(static_cast<const std::byte*>(data), kOrderLineEntrySize))) {
          m_entry = std::move(*entry);
        }
      }
      MarkPlaced(true);
      return {};
    case 3: SendOrderBlock(); return {};
    default: return m_entry.StatusText();
  }
}

void CDrawLineForXiaDanTools::MarkPlaced(bool force) {
  if (!force) {
    if (m_entry.IsPlaced()) return;
    m_entry.SetPlaced(true);
  }
  if (const QWidget* last = GetDlgItem(ot::kOpenShort)) {
    resize(last->geometry().right() + 1 + 4, height());
  }
  // The two close buttons lie outside the compact form; they take no clicks there.
  for (int id : {ot::kCloseShort, ot::kCloseLong}) {
    if (QWidget* button = GetDlgItem(id)) button->hide();
  }
  SetDlgItemText(ot::kOpenLong, "撤单");
  SetDlgItemText(ot::kOpenShort, "删除");
  update();
}

bool CDrawLineForXiaDanTools::OnCommand(std::uint32_t id) {
  switch (static_cast<int>(id)) {
    case ot::kOpenLong:
    case ot::kOpenShort:
    case ot::kCloseShort:
    case ot::kCloseLong: PressButton(static_cast<int>(id)); return true;
    default: return COrvBaseDialog::OnCommand(id);
  }
}

void CDrawLineForXiaDanTools::PressButton(int id) {
  if (m_entry.IsPlaced()) {
    if (id == ot::kOpenLong) SendOrderLineRecord();
    if (id == ot::kOpenShort) CloseSoon();
    return;
  }
  switch (id) {
    case ot::kOpenLong: RunOrderDialog(kOrderOpenTemplate, false, 0, kPlanOpen); break;
    case ot::kOpenShort: RunOrderDialog(kOrderOpenTemplate, false, 1, kPlanOpen); break;
    case ot::kCloseShort: RunOrderDialog(kOrderCloseTemplate, true, 1, kPlanClose); break;
    case ot::kCloseLong: RunOrderDialog(kOrderCloseTemplate, true, 0, kPlanClose); break;
    default: break;
  }
}

void CDrawLineForXiaDanTools::RunOrderDialog(int templateId, bool parented, int direction, std::int32_t planKind) {
  CDrawLineForXiaDan dialog(parented ? this : nullptr, templateId);
  QPointer<CDrawLineForXiaDanTools> self(this);
  m_dialog = &dialog;
  dialog.SetTool(this);
  dialog.SetView(m_view);
  dialog.SetStudy(m_study);
  dialog.SetEntry(&m_entry);
  dialog.SetDirection(direction);
  m_entry.SetPlanI32(plan_at::kKind, planKind);
  const int result = dialog.DoModal();
  if (self.isNull()) return;
  m_dialog = nullptr;
  if (result != controls::kIdOk) return;
  m_entry.SetStatusText(StatusText(m_entry, templateId == kOrderOpenTemplate, "下单中"));
  if (m_study != nullptr) m_study->AddExtraFlags(charts::studies::kIgnoresKeys);
  hide();
}

void CDrawLineForXiaDanTools::SendOrderLineRecord() {
  frame::TradeClientRecord client;
  const foundation::ProcessWindowId window = frame::FindTradingClientWindow(m_entry.AccountKey(), &client);
  if (window == 0) return;
  foundation::SendWindowRecord(window, record_kind::kOrderLineRecord,
                               BuildTradeOrderLineRecord(m_entry, Handle(), client.accountKey), Handle());
}

void CDrawLineForXiaDanTools::SendOrderBlock() {
  frame::TradeClientRecord client;
  const foundation::ProcessWindowId window = frame::FindTradingClientWindow(m_entry.AccountKey(), &client);
  if (window == 0) return;
  foundation::SendWindowRecord(window, record_kind::kOrderBlockRecord,
                               BuildTradeOrderBlockRecord(m_entry, Handle(), client.accountKey), Handle());
}

void CDrawLineForXiaDanTools::CloseSoon() {
  if (m_study != nullptr) RemoveOrderLineEntries(Folder(), m_entry.CodeText(), m_entry.Serial(), 0);
  m_closing = true;
  KillTimer(kCloseTimer);
  SetTimer(kCloseTimer, kCloseDelayMs);
}

void CDrawLineForXiaDanTools::OnTimer(platform::TimerId id) {
  if (id != kCloseTimer) {
    COrvBaseDialog::OnTimer(id);
    return;
  }
  KillTimer(kCloseTimer);
  OnCancel();
}

void CDrawLineForXiaDanTools::OnOK() { DeleteLine(); }
void CDrawLineForXiaDanTools::OnCancel() { DeleteLine(); }

void CDrawLineForXiaDanTools::DeleteLine() {
  ToolSet().erase(this);
  if (m_figure != nullptr && m_study != nullptr) {
    // Deleting the line destroys this tool through Destroy.
    m_figure->DeleteStudy(m_study, m_view);
    return;
  }
  Destroy();
}

void CDrawLineForXiaDanTools::SaveEntry() {
  if (m_saved) return;
  m_saved = true;
  if (m_study == nullptr) return;
  m_entry.SetAnchors(m_study->GetLineAnchor());
  if (m_entry.CodeText().empty()) return;
  // The creation time stays 0: a placed line is restored on every later day until its order ends.
  MarkPlaced(false);
  if (!AppendOrderLineEntry(Folder(), m_entry)) return;
}

void CDrawLineForXiaDanTools::UpdateStatus(const std::string& noticeText) {
  if (noticeText.empty()) return;
  m_entry.SetStatusText(StatusText(m_entry, m_entry.PlanKind() == kPlanOpen, noticeText));
  if (m_view != nullptr) m_view->Refresh();
}

platform::LResult CDrawLineForXiaDanTools::OnCopyData(const foundation::CopyDataRecord& record) {
  if (record.dataKind != record_kind::kOrderNotice || record.data == nullptr) return 0;
  if (!FromClient(m_entry, record.senderProcess)) return 0;
  const std::optional<TradeOrderNotice> notice = ParseTradeOrderNotice(std::span(record.data, record.size));
  if (!notice || notice->serial != m_entry.Serial()) return 0;
  switch (notice->event) {
    case 1:
      if (notice->state == 1 || notice->state == 4) CloseSoon();
      UpdateStatus(notice->text);
      break;
    case 2:
      if (notice->state == 1) {
        CloseSoon();
        break;
      }
      m_entry.CopyIn(entry_at::kOrderBlock, notice->block);
      UpdateStatus(notice->text);
      SaveEntry();
      break;
    case 3: CloseSoon(); break;
    default: UpdateStatus(notice->text); break;
  }
  return 1;
}

platform::LResult CDrawLineForXiaDanTools::OnMessage(platform::MessageId message, platform::WParam wParam,
                                                     platform::LParam lParam) {
  if (message == foundation::kMsgCopyData) {
    const auto* record = reinterpret_cast<const foundation::CopyDataRecord*>(lParam);
    if (record == nullptr || record->dataKind == record_kind::kOrderBlockRecord) return 0;
    if (record->dataKind == record_kind::kOrderNotice) return OnCopyData(*record);
  }
  return COrvBaseDialog::OnMessage(message, wParam, lParam);
}

void CDrawLineForXiaDanTools::BroadcastCopyData(const foundation::CopyDataRecord& record) {
  const std::set<CDrawLineForXiaDanTools*> tools = ToolSet();
  for (CDrawLineForXiaDanTools* tool : tools) {
    if (ToolSet().count(tool) != 0) tool->OnCopyData(record);
  }
}

CDrawLineForXiaDanTools* RestoreOrderLine(charts::CZQMinuteFigure* figure, const OrderLineEntry& entry) {
  if (figure == nullptr || !figure->CanTradeOnChart() || figure->GetView() == nullptr) return nullptr;
  auto study = std::make_unique<charts::studies::CDrawLTrade>(QRect(), figure);
  study->SetView(figure->GetView());
  study->SetToolId(charts::kToolTradeLine);
  study->SetStudyName(charts::StudyToolName(charts::kToolTradeLine));
  study->SetAnchors(entry.Anchors());
  study->AddExtraFlags(charts::studies::kIgnoresKeys);
  views::CChartOrderPanel* panel = study->EnsurePanel();
  if (panel == nullptr) return nullptr;
  panel->Notify(2, entry.Bytes().data());
  panel->Notify(3, nullptr);
  figure->AdoptStudy(std::move(study), figure->GetView());
  return dynamic_cast<CDrawLineForXiaDanTools*>(panel);
}

void SendTradeCodeFileUpdate(const std::string& path) {
  const foundation::ProcessWindowId window = frame::FindTradingClientWindow("", nullptr);
  if (window == 0) return;
  foundation::SendWindowRecord(window, record_kind::kCodeFileUpdate, BuildTradeCodeFileUpdate(path), 0);
}

void InstallOrderLineTools() {
  views::InstallOrderPanelMaker([](views::CZQView* view, const views::OrderPanelRequest& request) -> views::CChartOrderPanel* {
    auto* host = view != nullptr ? dynamic_cast<QWidget*>(view->ViewWindow()) : nullptr;
    auto* tool = new CDrawLineForXiaDanTools(host, request.reference);
    tool->SetView(view);
    tool->SetFigure(static_cast<charts::CZQMinuteFigure*>(request.figure));
    tool->SetStudy(static_cast<charts::studies::CDrawLTrade*>(request.study));
    return tool;
  });
  charts::InstallOrderLineEntries([](charts::CDrawTechKLine* pane, int, std::span<const std::byte> bytes) {
    const std::optional<OrderLineEntry> entry = OrderLineEntry::FromBytes(bytes);
    if (entry && entry->IsValid()) RestoreOrderLine(pane, *entry);
  });
  charts::InstallOrderLines([](const std::string& code) {
    std::vector<charts::OrderLine> lines;
    for (const CDrawLineForXiaDanTools* tool : CDrawLineForXiaDanTools::Tools()) {
      const OrderLineEntry& entry = tool->Entry();
      if (!entry.IsValid() || entry.CodeText() != code) continue;
      charts::OrderLine line;
      line.code = code;
      line.name = entry.StockRecord().GetName();
      line.price = entry.Price();
      line.upper = entry.PlanF32(plan_at::kCondition1);
      line.lower = entry.PlanF32(plan_at::kCondition2);
      line.label = ActionWord(entry.PlanKind() == kPlanOpen, entry.Direction());
      line.textColour = 0xFFFFFF;
      line.fillColour = 0x800000;
      lines.push_back(std::move(line));
    }
    return lines;
  });
  formula::InstallTradeLink(formula::WindowRecordTradeLink([] { return frame::FindTradingClientWindow("", nullptr); }));
}

void RemoveOrderLineTools() {
  views::InstallOrderPanelMaker({});
  charts::InstallOrderLineEntries({});
  charts::InstallOrderLines({});
  formula::InstallTradeLink({});
}

}  // namespace dialogs
