#include "dialogs/tools/Stock2HKDlg.h"

#include <QtCore/QPointer>
#include <QtWidgets/QTreeWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "childframe/AnswerQueue.h"
#include "childframe/CZQChildFrame.h"
#include "childframe/CommDataWindows.h"
#include "childframe/FrameCommands.h"
#include "childframe/RequestBatch.h"
#include "childframe/RequestTag.h"
#include "charts/model/AnswerHelpers.h"
#include "commands/CommandTargets.h"
#include "controls/ListCtrl.h"
#include "foundation/ProgramPaths.h"
#include "frame/CMainFrame.h"
#include "frame/RegisteredMessages.h"
#include "marketdata/RealTimeRows.h"
#include "marketdata/StockLookup.h"
#include "marketdata/TradingSessions.h"
#include "foundation/OutsideRecords.h"
#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"
#include "platform/FileBytes.h"
#include "settings/CurrentStock.h"
#include "settings/StockRange.h"
#include "settings/ValueFormat.h"

namespace dialogs {
namespace {

using controls::DialogTemplate;
using controls::ItemKind;

constexpr std::size_t kHAHeadBytes = 20;
constexpr std::size_t kHARequestTailBytes = 8;
constexpr std::size_t kHAPushedPriceOffset = 8;
constexpr std::size_t kHARowPriceOffset = 44;
constexpr platform::TimerId kHARequestTimer = 1;
constexpr int kHARequestDelayMs = 800;
constexpr int kHAColumnWidth = 72;
// The longest "HACompare.txt" read: far beyond any real list of companies.
constexpr std::size_t kHAMaxFileBytes = 1u << 20;

CStock2HKDlg* g_stock2HK = nullptr;

void RegisterStock2HKTemplate() {
  DialogTemplate t;
  t.id = kStock2HKTemplate;
  t.caption = "HA股价差比较";
  t.size = {340, 200};
  t.style |= controls::dialog_style::kMinimizeBox | controls::dialog_style::kMaximizeBox;
  t.items.push_back({kStock2HKList, ItemKind::ListView, "", {4, 4, 332, 192}});
  controls::RegisterDialogTemplate(std::move(t));
}

std::string_view HATrimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

std::string HAFixed2(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

// The code text of a list cell: the code without the blanks that pad it.
std::string HACodeCell(const foundation::CStockRecord& stock) {
  std::string code = stock.GetCodeText();
  code.erase(code.find_last_not_of(' ') + 1);
  return code;
}

}  // namespace

std::vector<HAPair> ReadHAComparePairs(std::string_view text, const CodeTextLookup& lookup) {
  std::vector<HAPair> pairs;
  while (!text.empty() && pairs.size() < kMaxHAPairs) {
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    const std::size_t comma = line.find(',');
    if (comma == std::string_view::npos) continue;
    const std::string_view rest = line.substr(comma + 1);
    const std::string_view first = HATrimmed(line.substr(0, comma));
    const std::string_view second = HATrimmed(rest.substr(0, rest.find(',')));
    if (first.empty() || second.empty() || !lookup) continue;
    const foundation::CStockRecord* a = lookup(first);
    const foundation::CStockRecord* h = lookup(second);
    if (a == nullptr || h == nullptr) continue;
    HAPair pair;
    pair.a.CopyFrom(a);
    pair.h.CopyFrom(h);
    pairs.push_back(std::move(pair));
  }
  return pairs;
}

std::vector<std::byte> BuildHARequest(std::int8_t tag, std::uint32_t key, const std::vector<HAPair>& pairs, bool hShares) {
  const std::size_t count = std::min(pairs.size(), kMaxHAPairs);
  platform::ByteWriter writer;
  writer.WriteU16LE(kRealTimeRowsType);
  writer.WriteU8(static_cast<std::uint8_t>(tag));
  writer.WriteU8(0);
  writer.WriteU32LE(key);
  writer.WriteZeros(8);
  writer.WriteU16LE(static_cast<std::uint16_t>(count));
  writer.WriteZeros(2);
  for (std::size_t n = 0; n < count; ++n) foundation::WriteStockCode(writer, (hShares ? pairs[n].h : pairs[n].a).Code());
  writer.WriteZeros(kHARequestTailBytes);
  const auto bytes = writer.Bytes();
  return {bytes.begin(), bytes.end()};
}

std::vector<HAPriceUpdate> ReadHAPrices(std::span<const std::byte> answer) {
  std::vector<HAPriceUpdate> updates;
  platform::ByteReader head(answer);
  std::uint16_t type = 0;
  std::int32_t count = 0;
  if (!head.ReadU16LE(type) || !head.Seek(16) || !head.ReadI32LE(count) || count <= 0) return updates;
  if (type == kPushedRowsType) {
    // Never more records than the bytes hold, whatever the count says.
    const std::size_t fit = (answer.size() - kHAHeadBytes) / kPushedRecordBytes;
    const std::size_t records = std::min(static_cast<std::size_t>(count), fit);
    updates.reserve(records);
    for (std::size_t n = 0; n < records; ++n) {
      platform::ByteReader reader(answer.subspan(kHAHeadBytes + n * kPushedRecordBytes, kPushedRecordBytes));
      HAPriceUpdate update;
      if (!foundation::ReadStockCode(reader, update.code) || !reader.Seek(kHAPushedPriceOffset) ||
          !reader.ReadI32LE(update.price)) {
        break;
      }
      updates.push_back(update);
    }
    return updates;
  }
  if (type != kRealTimeRowsType) return updates;
  std::size_t at = kHAHeadBytes;
  for (std::int32_t n = 0; n < count && at < answer.size(); ++n) {
    const std::span<const std::byte> rest = answer.subspan(at);
    const std::size_t length = marketdata::RealTimeRowLength(rest);
    if (length == 0 || length > rest.size()) break;
    platform::ByteReader reader(rest.first(length));
    HAPriceUpdate update;
    if (foundation::ReadStockCode(reader, update.code) && reader.Seek(kHARowPriceOffset) && reader.ReadI32LE(update.price)) {
      updates.push_back(update);
    }
    at += length;
  }
  return updates;
}

std::string HAPriceText(std::int32_t price, const foundation::CStockRecord& stock) {
  char text[settings::kValueTextSize] = {};
  const int unit = marketdata::GetPriceUnit(stock.Code().marketType);
  const std::size_t length = settings::FormatSignedValue(price, stock.PreviousClose(), unit,
                                                         settings::GetPriceDecimals(stock.Code()), text, 0);
  return std::string(text, length);
}

std::string HADifferenceText(const HAPair& pair) {
  if (pair.aPrice == 0 || pair.hPrice == 0) return {};
  return HAFixed2(static_cast<double>(pair.hPrice) - pair.aPrice);
}

std::string HADifferencePercentText(const HAPair& pair) {
  if (pair.aPrice == 0 || pair.hPrice == 0) return {};
  return HAFixed2((static_cast<double>(pair.hPrice) - pair.aPrice) / pair.aPrice * 100.0);
}

HAPriceBook::HAPriceBook(std::vector<HAPair> pairs) : m_pairs(std::move(pairs)), m_seen(m_pairs.size(), 0) {
  for (std::size_t n = 0; n < m_pairs.size(); ++n) {
    m_byA.emplace(m_pairs[n].a.Code(), n);
    m_byH.emplace(m_pairs[n].h.Code(), n);
  }
}

std::vector<std::size_t> HAPriceBook::Apply(const std::vector<HAPriceUpdate>& updates) {
  std::vector<std::size_t> changed;
  for (const HAPriceUpdate& update : updates) {
    const foundation::MarketType marketClass = foundation::GetMarketClass(update.code.marketType);
    const bool aSide = marketClass == foundation::kMarketClassStock;
    if (!aSide && marketClass != foundation::kMarketClassHongKong) continue;
    const auto [first, last] = (aSide ? m_byA : m_byH).equal_range(update.code);
    for (auto it = first; it != last; ++it) {
      HAPair& pair = m_pairs[it->second];
      std::string text = HAPriceText(update.price, aSide ? pair.a : pair.h);
      // The price as the list shows it, without its direction character.
      const float price = text.size() > 1 ? std::strtof(text.c_str() + 1, nullptr) : 0.0f;
      (aSide ? pair.aText : pair.hText) = std::move(text);
      (aSide ? pair.aPrice : pair.hPrice) = price;
      if (m_seen[it->second] == 0) {
        m_seen[it->second] = 1;
        changed.push_back(it->second);
      }
    }
  }
  for (const std::size_t n : changed) m_seen[n] = 0;
  return changed;
}

CStock2HKDlg::CStock2HKDlg(QWidget* parent, OwnerSlot slot) : COrvBaseDialog(kStock2HKTemplate, parent) {
  SetOwnerSlot(std::move(slot));
  if (controls::FindDialogTemplate(kStock2HKTemplate) == nullptr) RegisterStock2HKTemplate();
  Create(kStock2HKTemplate, parent);
  const QRect area = parent != nullptr ? parent->frameGeometry() : QRect();
  if (!area.isEmpty()) move(area.center() - rect().center());
  ShowDialog(controls::sw::kShowNormal);
  if (isHidden()) show();
  childframe::AddCommDataWindow(this);
}

CStock2HKDlg::~CStock2HKDlg() { childframe::RemoveCommDataWindow(this); }

bool CStock2HKDlg::OnInitDialog() {
  COrvBaseDialog::OnInitDialog();
  m_list = qobject_cast<controls::CListCtrl*>(GetDlgItem(kStock2HKList));
  std::vector<HAPair> pairs;
  const std::string path = foundation::GetPathByKind(foundation::path_kind::kSetting) + kHACompareFileName;
  std::string text;
  if (platform::ReadWholeFile(path, text, kHAMaxFileBytes) == platform::FileReadResult::kOk) {
    pairs = ReadHAComparePairs(text, [](std::string_view code) -> const foundation::CStockRecord* {
      return settings::FindStockByCodeText(code, 0, marketdata::kFindByCode, false);
    });
  }
  m_book = HAPriceBook(std::move(pairs));
  if (m_list != nullptr) {
    m_list->SetExtendedStyle(m_list->GetExtendedStyle() | controls::lvs_ex::kFullRowSelect);
    const char* captions[kHAColumnCount] = {"A股", "H股", "公司", "H股(港元)", "A股(港元)", "差價(港元)", "差價(%)"};
    for (int column = 0; column < kHAColumnCount; ++column) m_list->InsertColumn(column, captions[column], kHAColumnWidth);
    for (int column = 0; column < kHAColumnCount; ++column) m_list->headerItem()->setTextAlignment(column, Qt::AlignRight);
    for (HAPair& pair : m_book.Pairs()) {
      pair.row = m_list->InsertItem(m_list->GetItemCount(), HACodeCell(pair.a));
      m_list->SetItemText(pair.row, kHAColumnH, HACodeCell(pair.h));
      m_list->SetItemText(pair.row, kHAColumnName, pair.a.GetName());
      m_list->SetItemData(pair.row, static_cast<std::intptr_t>(&pair - m_book.Pairs().data()));
      if (QTreeWidgetItem* item = m_list->topLevelItem(pair.row)) {
        for (int column = 0; column < kHAColumnCount; ++column) item->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
      }
    }
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item, int column) {
      ShowPairShare(m_list->indexOfTopLevelItem(item), column);
    });
  }
  if (!m_book.Pairs().empty()) SetTimer(kHARequestTimer, kHARequestDelayMs);
  return true;
}

void CStock2HKDlg::SendRequests() {
  if (m_book.Pairs().empty()) return;
  const std::int8_t tag = childframe::AdvanceRequestTag(1);
  const auto key = static_cast<std::uint32_t>(Handle());
  m_lastA = BuildHARequest(tag, key, m_book.Pairs(), false);
  m_lastH = BuildHARequest(tag, key, m_book.Pairs(), true);
  childframe::RequestList requests{m_lastA, m_lastH};
  childframe::SendRequestBatch(tag, requests, {}, childframe::kBatchSendNow, this);
}

void CStock2HKDlg::OnTimer(std::uintptr_t id) {
  if (id != kHARequestTimer) {
    COrvBaseDialog::OnTimer(id);
    return;
  }
  KillTimer(kHARequestTimer);
  SendRequests();
}

int CStock2HKDlg::TakeAnswer(const CommEvent* event) {
  if (event == nullptr || event->state != comm_event::kAnswerComplete || event->answer == nullptr) return 0;
  const std::span<const std::byte> answer = childframe::AnswerBytes(*event);
  if (!charts::IsCurrentAnswer(answer)) return 0;
  platform::ByteReader reader(answer);
  std::uint16_t type = 0;
  std::uint8_t tag = 0;
  std::uint8_t spare = 0;
  std::uint32_t key = 0;
  if (!reader.ReadU16LE(type)) return 0;
  if (type == kRealTimeRowsType) {
    if (!reader.ReadU8(tag) || !reader.ReadU8(spare) || !reader.ReadU32LE(key) || key != static_cast<std::uint32_t>(Handle())) {
      return 0;
    }
  } else if (type != kPushedRowsType) {
    return 0;
  }
  for (const std::size_t n : m_book.Apply(ReadHAPrices(answer))) FillRow(m_book.Pairs()[n]);
  return 1;
}

void CStock2HKDlg::FillRow(const HAPair& pair) {
  if (m_list == nullptr || pair.row < 0) return;
  if (!pair.hText.empty()) m_list->SetItemText(pair.row, kHAColumnHPrice, pair.hText);
  if (!pair.aText.empty()) m_list->SetItemText(pair.row, kHAColumnAPrice, pair.aText);
  if (pair.aPrice != 0 && pair.hPrice != 0) {
    m_list->SetItemText(pair.row, kHAColumnDiff, HADifferenceText(pair));
    m_list->SetItemText(pair.row, kHAColumnDiffPercent, HADifferencePercentText(pair));
  }
}

void CStock2HKDlg::ShowPairShare(int row, int column) {
  if (m_list == nullptr || row < 0 || row >= m_list->GetItemCount() || (column != kHAColumnA && column != kHAColumnH)) return;
  const std::intptr_t index = m_list->GetItemData(row);
  if (index < 0 || static_cast<std::size_t>(index) >= m_book.Pairs().size()) return;
  const HAPair& pair = m_book.Pairs()[static_cast<std::size_t>(index)];
  childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
  if (frame == nullptr) return;
  settings::CodeRecord record;
  record.code = (column == kHAColumnA ? pair.a : pair.h).Code();
  platform::SendMessage(frame->Handle(), frame::CompileDragDataMessage(), childframe::kShowStockCode,
                        reinterpret_cast<platform::LParam>(&record));
}

void CStock2HKDlg::OnSize(int width, int height) {
  COrvBaseDialog::OnSize(width, height);
  if (m_list != nullptr) m_list->setGeometry(rect().adjusted(4, 4, -4, -4));
}

void CStock2HKDlg::OnDestroy() {
  childframe::RemoveCommDataWindow(this);
  COrvBaseDialog::OnDestroy();
}

platform::LResult CStock2HKDlg::OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) {
  if (message == frame::CommDataMessage()) {
    if (wParam == comm_message::kEvent) TakeAnswer(reinterpret_cast<const CommEvent*>(lParam));
    return 0;
  }
  return COrvBaseDialog::OnMessage(message, wParam, lParam);
}

CStock2HKDlg* Stock2HKWindow() { return g_stock2HK; }

bool OpenStock2HK(childframe::CZQChildFrame&, std::uint32_t) {
  if (g_stock2HK != nullptr) {
    g_stock2HK->raise();
    g_stock2HK->activateWindow();
    return true;
  }
  g_stock2HK = new CStock2HKDlg(CMainFrame::Instance(), controls::COrvBaseDialog::OwnerSlot(&g_stock2HK));
  g_stock2HK->raise();
  g_stock2HK->activateWindow();
  return true;
}

void InstallStock2HK() { commands::InstallCommandTarget(kCommandStock2HK, &OpenStock2HK); }

void RemoveStock2HK() {
  commands::InstallCommandTarget(kCommandStock2HK, {});
  if (g_stock2HK == nullptr) return;
  QPointer<CStock2HKDlg> open = g_stock2HK;
  open->DispatchMessage(platform::kMsgCommand, controls::kIdCancel, 0);
  delete open.data();
  g_stock2HK = nullptr;
}

}  // namespace dialogs
