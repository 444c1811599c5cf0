#include "dialogs/tools/TradeCodeInfo.h"

#include <QtCore/QPointer>
#include <QtGui/QStandardItemModel>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QTreeView>
#include <QtWidgets/QHeaderView>
#include <algorithm>
#include <bit>
#include <cstring>
#include <mutex>

#include "foundation/ProgramPaths.h"
#include "frame/TradingClients.h"
#include "marketdata/CMarketTable.h"
#include "marketdata/MarketTables.h"
#include "marketdata/StockLookup.h"
#include "platform/AtomicFile.h"
#include "platform/FileBytes.h"
#include "platform/Gbk.h"
#include "platform/Threads.h"

namespace dialogs {
namespace {

// Both tables with the lock that guards them: the picker's loader reads the code list on a worker.
struct TradeTables {
  std::mutex lock;
  std::map<std::string, std::unique_ptr<TradeCodeInfo>> codeInfo;
  std::map<std::string, std::unique_ptr<TradeCodeInfo>> fees;
};

TradeTables& TradeTablesOfRun() {
  static TradeTables tables;
  return tables;
}

std::string TradeKeyOf(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

std::string TradeListKeyOf(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t\r\n");
  std::string out(text.substr(first, last - first + 1));
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

std::string ReadRecordsFile(const std::string& path, bool* ok) {
  std::string bytes;
  *ok = platform::ReadWholeFile(path, bytes) == platform::FileReadResult::kOk;
  return bytes;
}

// The instruments of a market class, from the code tables.
std::vector<TradeCodeItem> MarketClassItems(std::uint16_t marketClass) {
  std::vector<TradeCodeItem> items;
  for (const marketdata::CMarketTable* table : marketdata::GetMarketTableMap().Tables()) {
    for (int i = 0; i < table->GetStockCount(); ++i) {
      const foundation::CStockRecord* stock = table->GetStockAt(i);
      if (stock == nullptr || foundation::GetMarketClass(stock->Code().marketType) != marketClass) continue;
      items.push_back({TradeListKeyOf(stock->GetCodeText()), stock->GetName(), stock->Code().marketType});
    }
  }
  return items;
}

// Records of a code-information table keyed by lower-case code; a later record of a key wins.
void KeyRecords(std::vector<TradeCodeInfo> records, std::map<std::string, std::unique_ptr<TradeCodeInfo>>& table) {
  for (TradeCodeInfo& record : records) {
    const std::string key = TradeKeyOf(record.Code());
    table[key] = std::make_unique<TradeCodeInfo>(record);
  }
}

int LoadFeeTableLocked(TradeTables& tables) {
  if (!tables.fees.empty()) return static_cast<int>(tables.fees.size());
  bool ok = false;
  const std::string bytes = ReadRecordsFile(TradeSettingFolder() + "SelfCodeData.dat", &ok);
  if (!ok) return 0;
  KeyRecords(ParseTradeCodeRecords(bytes), tables.fees);
  return static_cast<int>(tables.fees.size());
}

int SaveFeeTableLocked(TradeTables& tables) {
  std::string bytes;
  bytes.reserve(tables.fees.size() * kTradeCodeInfoSize);
  for (const auto& [key, record] : tables.fees) {
    bytes.append(reinterpret_cast<const char*>(record->Bytes().data()), kTradeCodeInfoSize);
  }
  // Written to a temporary file and renamed, so a failed write never leaves half a table.
  if (!platform::WriteFileAtomically(TradeSettingFolder() + "SelfCodeData.dat", std::string_view(bytes))) return 0;
  return static_cast<int>(tables.fees.size());
}

}  // namespace

TradeCodeInfo TradeCodeInfo::FromBytes(std::span<const std::byte> bytes) {
  TradeCodeInfo record;
  std::memcpy(record.m_bytes.data(), bytes.data(), std::min(bytes.size(), kTradeCodeInfoSize));
  return record;
}

std::int32_t TradeCodeInfo::Int(std::size_t offset) const {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(m_bytes[offset + i]) << (8 * i);
  return static_cast<std::int32_t>(value);
}

void TradeCodeInfo::SetInt(std::size_t offset, std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  for (std::size_t i = 0; i < 4; ++i) m_bytes[offset + i] = static_cast<std::byte>((bits >> (8 * i)) & 0xFF);
}

double TradeCodeInfo::Real(std::size_t offset) const {
  std::uint64_t bits = 0;
  for (std::size_t i = 0; i < 8; ++i) bits |= static_cast<std::uint64_t>(m_bytes[offset + i]) << (8 * i);
  return std::bit_cast<double>(bits);
}

void TradeCodeInfo::SetReal(std::size_t offset, double value) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  for (std::size_t i = 0; i < 8; ++i) m_bytes[offset + i] = static_cast<std::byte>((bits >> (8 * i)) & 0xFF);
}

std::string TradeCodeInfo::Text(std::size_t offset, std::size_t width) const {
  const char* begin = reinterpret_cast<const char*>(m_bytes.data() + offset);
  const std::size_t length = std::find(begin, begin + width, '\0') - begin;
  return platform::GbkToUtf8(std::string_view(begin, length));
}

void TradeCodeInfo::SetText(std::size_t offset, std::size_t width, std::string_view utf8) {
  // One byte is kept for the terminator.
  const std::string gbk = platform::Utf8ToGbkField(utf8, width - 1);
  std::fill(m_bytes.begin() + static_cast<std::ptrdiff_t>(offset),
            m_bytes.begin() + static_cast<std::ptrdiff_t>(offset + width), std::byte{0});
  std::memcpy(m_bytes.data() + offset, gbk.data(), std::min(gbk.size(), width - 1));
}

std::string TradeCodeText(const foundation::StockCode& code) {
  std::string text = code.GetCodeText();
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::vector<TradeCodeInfo> ParseTradeCodeRecords(std::string_view bytes) {
  std::vector<TradeCodeInfo> records;
  if (bytes.empty() || bytes.size() % kTradeCodeInfoSize != 0) return records;
  records.reserve(bytes.size() / kTradeCodeInfoSize);
  for (std::size_t at = 0; at + kTradeCodeInfoSize <= bytes.size(); at += kTradeCodeInfoSize) {
    records.push_back(TradeCodeInfo::FromBytes(
        std::span<const std::byte>(reinterpret_cast<const std::byte*>(bytes.data() + at), kTradeCodeInfoSize)));
  }
  return records;
}

std::string TradeSettingFolder() { return foundation::GetAppDirectory() + "Exchange/JySetting/"; }

std::string CodeInfoPath(std::string_view key, int kind) {
  const std::string folder = TradeSettingFolder();
  if (kind != 0) return folder + "CodeInfo" + std::to_string(kind) + ".dat";
  if (frame::IsTradingClientActive()) return folder + "MoniCodeData.dat";
  if (const auto client = frame::FindTradingClient(key)) {
    return client->kind != 0 ? folder + "CodeInfo" + std::to_string(client->kind) + ".dat" : folder + "CodeInfo.dat";
  }
  return folder + "MoniCodeData.dat";
}

std::uint16_t ClientMarketType(int clientKind) {
  switch (clientKind) {
    case 0:
    case 1:
    case 2:
    case 3: return 0x4000;
    case 5: return 0x4640;
    case 6: return 0x5000;
    default: return 0;
  }
}

std::uint16_t ClientMarketTypeOfKey(std::string_view key) {
  const auto client = frame::FindTradingClient(key);
  return ClientMarketType(client ? client->kind : 0);
}

std::uint16_t FindClientStockType(std::string_view code, std::string_view key) {
  const foundation::CStockRecord* stock = marketdata::FindStockByText(
      code, ClientMarketTypeOfKey(key), marketdata::kFindByCode | marketdata::kFindWholeClass, false);
  return stock != nullptr ? stock->Code().marketType : 0;
}

std::vector<TradeCodeItem> CollectTradeCodeItems(std::string_view key, std::map<std::string, std::string>* map) {
  std::vector<TradeCodeItem> items;
  const auto seen = [&items](const std::string& code) {
    return std::any_of(items.begin(), items.end(), [&code](const TradeCodeItem& item) { return item.code == code; });
  };
  if (frame::IsTradingClientActive()) {
    const auto client = frame::FindTradingClient("");
    if (!client) return items;
    for (TradeCodeItem& item : MarketClassItems(ClientMarketType(client->kind))) {
      if (map != nullptr) (*map)[item.code] = item.code;
      if (!seen(item.code)) items.push_back(std::move(item));
    }
    return items;
  }
  bool ok = false;
  const std::string bytes = ReadRecordsFile(CodeInfoPath(key, 0), &ok);
  if (!ok) return items;
  const std::uint16_t type = ClientMarketTypeOfKey(key);
  for (const TradeCodeInfo& record : ParseTradeCodeRecords(bytes)) {
    const std::string code = record.ClientCode();
    if (map != nullptr) (*map)[TradeListKeyOf(code)] = code;
    if (!seen(code)) items.push_back({code, record.Name(), type});
  }
  return items;
}

void SetUpTradeCodeCombo(QComboBox* combo) {
  if (combo == nullptr) return;
  auto* model = new QStandardItemModel(0, 2, combo);
  combo->setModel(model);
  auto* view = new QTreeView(combo);
  view->setRootIsDecorated(false);
  view->setHeaderHidden(true);
  view->setItemsExpandable(false);
  view->setAllColumnsShowFocus(true);
  combo->setView(view);
  view->setColumnWidth(0, 60);
  view->setColumnWidth(1, 30);
  view->header()->setStretchLastSection(true);
  view->setMinimumWidth(200);
}

int FindExactComboItem(const QComboBox* combo, std::string_view text) {
  if (combo == nullptr) return -1;
  return combo->findText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), Qt::MatchExactly);
}

void AddTradeCodeItem(QComboBox* combo, const TradeCodeItem& item) {
  if (combo == nullptr || FindExactComboItem(combo, item.code) >= 0) return;
  combo->addItem(QString::fromStdString(item.code), static_cast<int>(item.marketType));
  if (auto* model = qobject_cast<QStandardItemModel*>(combo->model()); model != nullptr && model->columnCount() > 1) {
    model->setItem(combo->count() - 1, 1, new QStandardItem(QString::fromStdString(item.name)));
  }
}

int LoadTradeCodeList(QComboBox* combo, std::string_view key, std::map<std::string, std::string>* map) {
  std::vector<TradeCodeItem> items = CollectTradeCodeItems(key, map);
  if (combo == nullptr) return 0;
  if (platform::IsUiThread()) {
    for (const TradeCodeItem& item : items) AddTradeCodeItem(combo, item);
    return 0;
  }
  // The combo box may be gone by the time the items arrive: the guard lets them fall away then.
  platform::PostToUiThread([guard = QPointer<QComboBox>(combo), items = std::move(items)] {
    if (guard.isNull()) return;
    for (const TradeCodeItem& item : items) AddTradeCodeItem(guard.data(), item);
  });
  return 0;
}

int LoadTradeCodeInfo() {
  TradeTables& tables = TradeTablesOfRun();
  const std::lock_guard hold(tables.lock);
  if (!tables.codeInfo.empty()) return static_cast<int>(tables.codeInfo.size());
  if (frame::IsTradingClientActive()) {
    const auto client = frame::FindTradingClient("");
    if (!client) return 0;
    for (const TradeCodeItem& item : MarketClassItems(ClientMarketType(client->kind))) {
      auto record = std::make_unique<TradeCodeInfo>();
      record->SetCode(item.code);
      tables.codeInfo[TradeKeyOf(item.code)] = std::move(record);
    }
    bool ok = false;
    const std::string bytes = ReadRecordsFile(CodeInfoPath("", client->kind), &ok);
    if (ok) {
      for (const TradeCodeInfo& record : ParseTradeCodeRecords(bytes)) {
        const auto found = tables.codeInfo.find(TradeKeyOf(record.Code()));
        if (found != tables.codeInfo.end()) *found->second = record;
      }
    }
    return static_cast<int>(tables.codeInfo.size());
  }
  bool ok = false;
  const std::string bytes = ReadRecordsFile(CodeInfoPath("", 0), &ok);
  if (ok) KeyRecords(ParseTradeCodeRecords(bytes), tables.codeInfo);
  return static_cast<int>(tables.codeInfo.size());
}

const TradeCodeInfo* GetTradeCodeInfo(std::string_view code, bool fromFeeTable) {
  if (fromFeeTable) return FindFeeRecord(code);
  LoadTradeCodeInfo();
  TradeTables& tables = TradeTablesOfRun();
  const std::lock_guard hold(tables.lock);
  const auto found = tables.codeInfo.find(TradeKeyOf(std::string(code)));
  return found != tables.codeInfo.end() ? found->second.get() : nullptr;
}

int LoadFeeTable() {
  TradeTables& tables = TradeTablesOfRun();
  const std::lock_guard hold(tables.lock);
  return LoadFeeTableLocked(tables);
}

const TradeCodeInfo* FindFeeRecord(std::string_view code) {
  TradeTables& tables = TradeTablesOfRun();
  const std::lock_guard hold(tables.lock);
  LoadFeeTableLocked(tables);
  const auto found = tables.fees.find(TradeKeyOf(std::string(code)));
  return found != tables.fees.end() ? found->second.get() : nullptr;
}

void StoreFeeRecord(const TradeCodeInfo& record) {
  const std::string key = TradeKeyOf(record.Code());
  if (key.empty()) return;
  TradeTables& tables = TradeTablesOfRun();
  const std::lock_guard hold(tables.lock);
  LoadFeeTableLocked(tables);
  const auto found = tables.fees.find(key);
  if (found != tables.fees.end()) {
    *found->second = record;
  } else {
    tables.fees[key] = std::make_unique<TradeCodeInfo>(record);
  }
  SaveFeeTableLocked(tables);
}

int SaveFeeTable() {
  TradeTables& tables = TradeTablesOfRun();
  const std::lock_guard hold(tables.lock);
  return SaveFeeTableLocked(tables);
}

std::vector<const TradeCodeInfo*> FeeTableRecords() {
  TradeTables& tables = TradeTablesOfRun();
  const std::lock_guard hold(tables.lock);
  std::vector<const TradeCodeInfo*> out;
  for (const auto& [key, record] : tables.fees) out.push_back(record.get());
  return out;
}

void ResetTradeTables() {
  TradeTables& tables = TradeTablesOfRun();
  const std::lock_guard hold(tables.lock);
  tables.codeInfo.clear();
  tables.fees.clear();
}

double ComputeFee(const TradeCodeInfo* record, char orderKind, double price, double lots) {
  if (record == nullptr) return 0.0;
  std::size_t rate = 0;
  std::size_t fixed = 0;
  switch (orderKind) {
    case '0': rate = TradeCodeInfo::kOpenRateOffset; fixed = TradeCodeInfo::kOpenFixedOffset; break;
    case '1':
    case '2':
    case '4': rate = TradeCodeInfo::kCloseRateOffset; fixed = TradeCodeInfo::kCloseFixedOffset; break;
    case '3': rate = TradeCodeInfo::kTodayRateOffset; fixed = TradeCodeInfo::kTodayFixedOffset; break;
    default: return 0.0;
  }
  const double perLot = record->Real(fixed);
  if (perLot > 0.0) return perLot * lots;
  return lots * price * record->Multiplier() * record->Real(rate);
}

double ComputeMargin(const TradeCodeInfo* record, double price, char direction) {
  if (record == nullptr) return 1.0;
  if (record->Multiplier() != 0) price *= record->Multiplier();
  const double ratio =
      record->Real(direction == '0' ? TradeCodeInfo::kBuyMarginOffset : TradeCodeInfo::kSellMarginOffset);
  return price * (ratio != 0.0 ? ratio : 1.0);
}

}  // namespace dialogs
