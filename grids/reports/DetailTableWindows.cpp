#include "grids/reports/DetailTableWindows.h"

#include <QtGui/QCursor>

#include "controls/OrvMenu.h"
#include "controls/dialogs/MessageBoxes.h"
#include "frame/CMainFrame.h"
#include "frame/CSuperTitle.h"
#include "grids/controls/COrvCoolTab.h"
#include "grids/reports/AnalysisReports.h"
#include "grids/reports/CGridBlockReport.h"
#include "grids/reports/CGridSpread.h"
#include "grids/reports/CGridHisBuySellOrder.h"
#include "grids/reports/CGridMajorIndexDetail.h"
#include "grids/reports/CGridTechDetail.h"
#include "grids/reports/CGridTrendDetail.h"
#include "platform/VirtualKeys.h"
#include "settings/CurrentStock.h"
#include "views/TableWindows.h"

namespace grids {

const platform::CRuntimeClass CTableBaseWndDetail::kRuntimeClass =
    platform::MakeRuntimeClass<CTableBaseWndDetail>("CTableBaseWndDetail", &CTableBaseWnd::kRuntimeClass);
const platform::CRuntimeClass CTableBaseWndReportAnalysis::kRuntimeClass =
    platform::MakeRuntimeClass<CTableBaseWndReportAnalysis>("CTableBaseWndReportAnalysis", &CTableBaseWnd::kRuntimeClass);

namespace {

[[maybe_unused]] const bool kDetailWindowRegistered = platform::RegisterRuntimeClass(&CTableBaseWndDetail::kRuntimeClass);
[[maybe_unused]] const bool kAnalysisWindowRegistered =
    platform::RegisterRuntimeClass(&CTableBaseWndReportAnalysis::kRuntimeClass);

constexpr int kMenuItemId = 1;
// A key-down for the page view (its key data: one press).
constexpr platform::MessageId kMsgKeyDown = 0x0100;
constexpr int kTitleCode = 10058;
constexpr int kTitleRange = 10221;
constexpr int kTitleItemA = 10223;
constexpr int kTitleItemB = 10225;

// The reminder before the first calculation of a report over the stored history, with its
// "下次不再提示!" box; the answer to a ticked box is kept in the profile under the key of the kind.
constexpr const char* kHistoryWarningText =
    "为保证计算结果的正确，请确保历史数据的完整。\n如无完整历史数据，则先用数据下载功能下载历史数据!";
constexpr std::uint32_t kHistoryWarningType = 0x2000030;

const char* HistoryWarningKey(int kind) {
  switch (kind) {
    case 134: return "指标排序报价分析";
    case 135: return "强弱排序报价分析";
    case 136: return "阶段排序报价分析";
    default: return nullptr;
  }
}

// The interval report's command id: the first four bytes of the record's code.
std::int32_t CommandOfRecord(const settings::CodeRecord& record) {
  const auto bytes = record.code.ToBytes();
  std::int32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<std::int32_t>(bytes[static_cast<std::size_t>(i)]);
  return value;
}

bool IsDetailIndex(const foundation::StockCode& code) {
  // NormalizeDetailKind's rule: the index kinds follow the instrument.
  settings::CodeRecord probe;
  probe.code = code;
  probe.kind = views::kKindTickDetail;
  views::NormalizeDetailKind(probe, views::DetailKey::kNone);
  return probe.kind == views::kKindIndexMinuteDetail;
}

// The page's title bar: a title bar among the window's parent's own children.
frame::CSuperTitle* TitleStripOf(const QWidget* window) {
  const QWidget* page = window != nullptr ? window->parentWidget() : nullptr;
  return page != nullptr ? page->findChild<frame::CSuperTitle*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

}  // namespace

std::string DetailTabTitle(int kind) {
  switch (kind) {
    case 97: return "成交明细";
    case 98: return "分价表";
    case 99: return "一分钟成交明细";
    case 101: return "日线成交明细";
    case 102: return "大盘一分钟成交明细";
    case 103: return "大盘五分钟成交明细";
    case 104: return "买卖盘明细";
    default: return "";
  }
}

std::string AnalysisTabTitle(const settings::CodeRecord& record) {
  switch (record.kind) {
    case 134: return "指标排列分析";
    case 135: return "强弱报表分析";
    case 136:
      switch (CommandOfRecord(record)) {
        case 29913: return "区间分析-涨跌幅度";
        case 29914: return "区间分析-换手率排名";
        case 29915: return "区间分析-量比幅度";
        case 29916: return "区间分析-震荡幅度";
        default: return "阶段排序";
      }
    case 137: return "条件选股结果";
    case 144: return "热门板块分析";
    default: return "";
  }
}

bool DetailTabMenuItem(int kind, bool index, std::string& text, int& key) {
  const int f1 = platform::vk::kF1;
  const int f2 = platform::vk::kF1 + 1;
  switch (kind) {
    case 97:
    case 99: text = "分价表"; key = f2; return true;
    case 98: text = "成交明细"; key = f1; return true;
    case 101:
      text = index ? "大盘五分钟成交明细" : "分价表";
      key = f2;
      return true;
    case 102: text = "大盘五分钟成交明细"; key = f2; return true;
    case 103: text = "大盘一分钟成交明细"; key = f1; return true;
    default: return false;
  }
}

// ---- The detail window ----

int CTableBaseWndDetail::OnCreate() {
  if (CTableBaseWnd::OnCreate() != 0) return -1;
  SetStandardTabFlags(0);
  return 0;
}

void CTableBaseWndDetail::GetTabNames(std::string& tabName, const settings::CodeRecord* rec, std::string& title) const {
  tabName.clear();
  title.clear();
  if (rec == nullptr) return;
  settings::CodeRecord normalised = *rec;
  views::NormalizeDetailKind(normalised, views::DetailKey::kNone);
  title = DetailTabTitle(normalised.kind);
  tabName = title;
}

int CTableBaseWndDetail::OpenRecord(const settings::CodeRecord& record) {
  settings::CodeRecord shown = record;
  views::NormalizeDetailKind(shown, views::DetailKey::kNone);
  return ShowSingleTab(DetailTabTitle(shown.kind), shown, nullptr);
}

int CTableBaseWndDetail::ShowSingleTab(const std::string&, const settings::CodeRecord& record, int* index) {
  ClearTabs(false);
  SetMarket(&record, nullptr, false);
  if (index != nullptr) *index = TabStrip() != nullptr ? TabStrip()->GetCurSel() : -1;
  return GetGrid() != nullptr ? 1 : 0;
}

CZQGridTable* CTableBaseWndDetail::CreateTable(const std::string& title, const settings::CodeRecord* rec,
                                               ReportTabRecord* tab, int id, int, int) {
  DeleteTable();
  if (rec == nullptr) return nullptr;
  CGridTableDetailBase* table = nullptr;
  int created = 0;
  switch (rec->kind) {
    case views::kKindTickDetail:
    case views::kKindMinuteDetail: {
      auto* ticks = new CGridTrendDetail(this);
      table = ticks;
      ticks->SetAutoDelete(false);
      created = ticks->CreateTable(QRect(), this, id < 0 ? 0 : id);
      break;
    }
    case views::kKindPriceTable: {
      auto* spread = new CGridSpread(this);
      table = spread;
      spread->SetAutoDelete(false);
      created = spread->CreateSpread(QRect(), this, id < 0 ? 0 : id);
      break;
    }
    case views::kKindDailyDetail: {
      auto* bars = new CGridTechDetail(this);
      table = bars;
      bars->SetAutoDelete(false);
      created = bars->CreateTable(QRect(), this, id < 0 ? 0 : id);
      break;
    }
    case views::kKindIndexMinuteDetail:
    case views::kKindIndexFiveMinuteDetail: {
      auto* minutes = new CGridMajorIndexDetail(this);
      table = minutes;
      minutes->SetAutoDelete(false);
      created = minutes->CreateTable(QRect(), this, id < 0 ? 0 : id);
      break;
    }
    case views::kKindBidAskDetail: {
      auto* book = new CGridHisBuySellOrder();
      table = book;
      book->SetAutoDelete(false);
      created = book->CreateTable(QRect(), this, id < 0 ? 0 : id);
      break;
    }
    default:
      return nullptr;
  }
  if (created == 0) {
    delete table;
    return nullptr;
  }
  table->SetCurrentMarket(*rec);
  table->SetTableKey(title);
  const std::string name(kDefaultColumnSet);
  if (tab != nullptr) {
    tab->SetColumnSet(name);
    tab->code = *rec;
  }
  CTableInitParam param;
  param.columnSetName = name;
  table->InitTable(&param);
  AdoptTable(table);
  UpdateTitleStrip(title, *rec);
  return table;
}

void CTableBaseWndDetail::UpdateTitleStrip(const std::string& caption, const settings::CodeRecord& record) {
  frame::CSuperTitle* strip = TitleStripOf(this);
  if (strip == nullptr) return;
  foundation::StockCode code = record.code;
  const foundation::CStockRecord* stock = settings::GetStockInfo(&code, false);
  std::string text = code.GetCodeText();
  if (stock != nullptr) text += " " + stock->GetName();
  strip->SetTitle(text + " " + caption);
  strip->update();
}

int CTableBaseWndDetail::OnActiveTabRButtonUp(platform::WParam index, CoolTabNotify* notify) {
  const auto n = static_cast<std::int32_t>(static_cast<std::intptr_t>(index));
  COrvCoolTab* strip = TabStrip();
  const std::int32_t current = strip != nullptr ? strip->GetCurSel() : cool_tab::kNotifyMissedRightClick;
  if (n == cool_tab::kNotifyMissedRightClick && current == cool_tab::kNotifyMissedRightClick) return 0;
  (void)notify;
  if (strip == nullptr) return 0;
  strip->SetCurSel(n, 1);
  const CCoolTabItem* item = strip->GetCurSelItem();
  const auto* entry = item != nullptr ? reinterpret_cast<const ReportTabRecord*>(item->data) : nullptr;
  if (entry == nullptr || parentWidget() == nullptr) return 0;
  std::string text;
  int key = 0;
  if (!DetailTabMenuItem(entry->code.kind, IsDetailIndex(entry->code.code), text, key)) return 0;
  if (TrackTabMenu(text, key) != kMenuItemId) return 0;
  auto* page = qobject_cast<platform::Window*>(parentWidget());
  if (page != nullptr) platform::SendMessage(page->Handle(), kMsgKeyDown, static_cast<platform::WParam>(key), 1);
  return 0;
}

int CTableBaseWndDetail::TrackTabMenu(const std::string& text, int key) {
  controls::COrvMenu menu;
  if (!menu.CreatePopupMenu()) return 0;
  menu.AppendMenu(controls::mf::kString, kMenuItemId, text + (key == platform::vk::kF1 ? "\tF1" : "\tF2"));
  const QPoint at = QCursor::pos();
  return menu.TrackPopupMenu(controls::tpm::kReturnCmd | controls::tpm::kNoNotify | controls::tpm::kRightButton,
                             at.x(), at.y(), this);
}

// ---- The analysis window ----

CTableBaseWndReportAnalysis::CTableBaseWndReportAnalysis() { SetStandardTabFlags(m_flags); }

void CTableBaseWndReportAnalysis::GetTabNames(std::string& tabName, const settings::CodeRecord* rec,
                                              std::string& title) const {
  title = rec != nullptr ? AnalysisTabTitle(*rec) : std::string();
  tabName = title;
}

int CTableBaseWndReportAnalysis::OpenRecord(const settings::CodeRecord& record) {
  return ShowSingleTab(AnalysisTabTitle(record), record, nullptr);
}

int CTableBaseWndReportAnalysis::ShowSingleTab(const std::string&, const settings::CodeRecord& record, int* index) {
  ClearTabs(false);
  SetMarket(&record, nullptr, false);
  if (index != nullptr) *index = TabStrip() != nullptr ? TabStrip()->GetCurSel() : -1;
  return TabStrip() != nullptr && TabStrip()->GetCurSel() >= 0 ? 1 : 0;
}

CZQGridTable* CTableBaseWndReportAnalysis::CreateTable(const std::string& title, const settings::CodeRecord* rec,
                                                       ReportTabRecord* tab, int id, int, int) {
  // A report whose calculation runs on (the user would not stop it) stays.
  if (auto* current = dynamic_cast<CGridReportAnalysisBase*>(GetGrid()); current != nullptr && !current->CanClose()) {
    return nullptr;
  }
  DeleteTable();
  if (rec == nullptr) return nullptr;
  if (frame::CSuperTitle* strip = TitleStripOf(this)) {
    strip->SetItemText(kTitleItemA, "");
    strip->SetItemText(kTitleItemB, "");
    strip->SetItemText(kTitleCode, AnalysisTabTitle(*rec));
    strip->SetItemText(kTitleRange, "");
  }
  if (CMainFrame* main = CMainFrame::Instance()) main->UpdateMainTitle("");
  std::unique_ptr<CGridReportAnalysisBase> report = MakeAnalysisReport(rec->kind);
  // The screening result is made elsewhere.
  if (report == nullptr) return nullptr;
  report->SetAutoDelete(false);
  if (report->CreateReport(QRect(), this, id < 0 ? 0 : id) == 0) return nullptr;
  CGridReportAnalysisBase* table = report.release();
  table->SetCurrentMarket(*rec);
  table->SetTableKey(title);
  const std::string name(kDefaultColumnSet);
  if (tab != nullptr) {
    tab->SetColumnSet(name);
    tab->code = *rec;
  }
  CTableInitParam param;
  param.columnSetName = name;
  table->InitTable(&param);
  AdoptTable(table);
  table->SetTitleText(kTitleRange, table->GetRangeText());
  table->ShowPeriodText();
  table->ShowResultLine();
  // The hot-sector report loads its sectors at once; the reports over the history first remind
  // the user that the history must be complete (the caller then starts their calculation).
  if (auto* sectors = dynamic_cast<CGridBlockReport*>(table)) {
    sectors->StartSectorLoad();
  } else if (const char* key = HistoryWarningKey(rec->kind)) {
    controls::MessageBoxDontAskAgain(this, kHistoryWarningText, "提示", kHistoryWarningType, 0, 0, key);
  }
  return table;
}

void CTableBaseWndReportAnalysis::OnRecordOpened(const settings::CodeRecord* rec) {
  if (rec == nullptr) return;
  if ((rec->kind >= 134 && rec->kind <= 137) || rec->kind == views::kKindHotSectorReport) m_flags = 0;
  SetStandardTabFlags(m_flags);
  if (COrvCoolTab* strip = TabStrip()) {
    strip->RemoveStandardTabs();
    strip->AddStandardTabs(m_flags);
  }
}

platform::LResult CTableBaseWndReportAnalysis::OnMessage(platform::MessageId message, platform::WParam wParam,
                                                         platform::LParam lParam) {
  if (message == kMsgStartAnalysis) {
    CZQGridTable* table = GetGrid();
    return table != nullptr && IsTableValid(nullptr) ? platform::SendMessage(table->Handle(), message, wParam, lParam) : 0;
  }
  return CTableBaseWnd::OnMessage(message, wParam, lParam);
}

void InstallDetailTableWindows() {
  RegisterTableWindowOf(views::kDetailTableWindowClass, [] { return std::make_unique<CTableBaseWndDetail>(); });
  RegisterTableWindowOf(views::kAnalysisTableWindowClass,
                        [] { return std::make_unique<CTableBaseWndReportAnalysis>(); });
}

}  // namespace grids
