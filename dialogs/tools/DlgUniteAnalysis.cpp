#include "dialogs/tools/DlgUniteAnalysis.h"

#include <QtCore/QPointer>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QMenu>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <optional>

#include "childframe/AnswerQueue.h"
#include "childframe/CZQChildFrame.h"
#include "childframe/CommDataWindows.h"
#include "childframe/RequestTag.h"
#include "commands/CommandTargets.h"
#include "controls/ListCtrl.h"
#include "dialogs/tools/Stock2HKDlg.h"
#include "foundation/CStockRecord.h"
#include "foundation/ProgramPaths.h"
#include "frame/CMainFrame.h"
#include "frame/RegisteredMessages.h"
#include "marketdata/FinanceData.h"
#include "marketdata/StockLookup.h"
#include "marketdata/TradingSessions.h"
#include "foundation/OutsideRecords.h"
#include "platform/Archive.h"
#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"
#include "platform/FileBytes.h"
#include "platform/Gbk.h"
#include "platform/MessageBox.h"
#include "platform/PopupMenu.h"
#include "platform/Profile.h"
#include "settings/CurrentStock.h"
#include "settings/ValueFormat.h"

namespace dialogs {
namespace {

using controls::DialogTemplate;
using controls::ItemKind;

constexpr std::uint16_t kUniteRowsType = 0x0201;
constexpr std::size_t kUniteTailBytes = 8;
constexpr std::uint32_t kUniteRequestFlags = 1;
constexpr int kUniteRequestKind = 0;
constexpr int kUniteColumnWidth = 70;
// Finance fields.
constexpr int kUniteTotalShares = 11151;
constexpr int kUniteBShares = 11155;
constexpr int kUniteHShares = 11156;
constexpr int kUniteTradableAShares = 11157;
// Column ids with a meaning of their own.
constexpr std::uint16_t kUniteColumnTotal = 11267;
constexpr std::uint16_t kUniteColumnARatio = 11228;
constexpr std::uint16_t kUniteColumnBRatio = 11242;
constexpr std::uint16_t kUniteColumnHRatio = 11256;
constexpr std::uint16_t kUniteColumnAOverB = 11265;
constexpr std::uint16_t kUniteColumnAOverH = 11266;
// "Compile Data" code of a column command for the current column.
constexpr platform::WParam kUniteColumnCommandCode = 10;
// A column file's bytes at most, and the columns of one at most.
constexpr std::size_t kUniteMaxColumnFileBytes = 1u << 20;
// The columns the window fills, as its header menu offers them, with their captions.
constexpr std::pair<std::uint16_t, const char*> kUniteMenuColumns[] = {
    {11223, "A股代码"}, {11224, "A股名称"}, {11225, "A股最新价"}, {11228, "A股流通盘比例"},
    {11237, "B股代码"}, {11238, "B股名称"}, {11239, "B股最新价"}, {11242, "B股流通盘比例"},
    {11251, "H股代码"}, {11252, "H股名称"}, {11253, "H股最新价"}, {11256, "H股流通盘比例"},
    {11265, "A股/B股价格"}, {11266, "A股/H股价格"}, {11267, "总股本"},
};
// The pairs read at most: the request's count of 3 x pairs is a 16-bit field.
constexpr std::size_t kUniteMaxPairs = 0x7FFF / 3;

CDlgUniteAnalysis* g_unite = nullptr;

void RegisterUniteTemplate() {
  DialogTemplate t;
  t.id = kUniteAnalysisTemplate;
  t.caption = "联动分析";
  t.size = {420, 220};
  t.style |= controls::dialog_style::kMinimizeBox | controls::dialog_style::kMaximizeBox;
  t.items.push_back({kUniteList, ItemKind::ListView, "", {0, 0, 420, 220}});
  controls::RegisterDialogTemplate(std::move(t));
}

std::string UniteLeftTrimmed(std::string text) {
  const std::size_t start = text.find_first_not_of(' ');
  return start == std::string::npos ? std::string() : text.substr(start);
}

bool IsMissingUniteValue(double value) {
  if (!std::isfinite(value)) return true;
  return std::trunc(value) == static_cast<double>(kMissingFinanceValue);
}

std::string UniteFormat(const char* format, double value) {
  char text[128];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

const foundation::CStockRecord* UniteMember(const UniteStockPair& pair, int member) {
  switch (member) {
    case 0: return pair.A;
    case 1: return pair.B;
    case 2: return pair.H;
    default: return nullptr;
  }
}

}  // namespace

std::vector<UniteStockPair> ReadUnitePairs(const UniteProfileRead& read, const UniteLookup& lookup,
                                           std::vector<std::string>* unknown) {
  std::vector<UniteStockPair> pairs;
  if (!read) return pairs;
  static const char* const kTypeKeys[] = {"A-Type", "B-Type", "H-Type"};
  static const char* const kCodeKeys[] = {"A-Code", "B-Code", "H-Code"};
  for (std::size_t n = 0; n < kUniteMaxPairs; ++n) {
    const std::string section = std::to_string(n);
    UniteStockPair pair;
    bool any = false;
    for (int member = 0; member < 3; ++member) {
      const std::string type = UniteLeftTrimmed(read(section, kTypeKeys[member]));
      std::string code = UniteLeftTrimmed(read(section, kCodeKeys[member]));
      if (type.empty() || code.empty()) continue;
      any = true;
      if (code.size() > foundation::StockCode::kCodeLength) code.resize(foundation::StockCode::kCodeLength);
      const foundation::StockCode key(static_cast<foundation::MarketType>(platform::ParseProfileInt(type)), code);
      const foundation::CStockRecord* stock = lookup ? lookup(key) : nullptr;
      if (stock == nullptr && unknown != nullptr) unknown->push_back(code);
      (member == 0 ? pair.A : member == 1 ? pair.B : pair.H) = stock;
    }
    if (!any) break;
    if (pair.A != nullptr || pair.B != nullptr || pair.H != nullptr) pairs.push_back(pair);
  }
  return pairs;
}

std::string UniteUnknownCodesText(const std::vector<std::string>& codes) {
  std::string list;
  for (const std::string& code : codes) list += (list.empty() ? "" : "、") + code;
  return "代码" + list + "不存在!";
}

std::string UniteColumnCaption(std::uint16_t id) {
  for (const auto& [column, caption] : kUniteMenuColumns) {
    if (column == id) return caption;
  }
  return {};
}

std::vector<UniteColumn> DefaultUniteColumns() {
  return {{11224, "A股名称"}, {11225, "A股价"}, {11228, "A比例"}, {11238, "B股名称"},
          {11239, "B股价"},   {11242, "B比例"}, {11252, "H股名称"}, {11253, "H股价"},
          {11256, "H比例"},   {11265, "A/B"},   {11266, "A/H"},    {11267, "总股本"}};
}

std::vector<std::byte> WriteUniteColumns(const std::vector<UniteColumn>& columns) {
  platform::Archive archive;
  archive.WriteLong(static_cast<std::int32_t>(columns.size()));
  for (const UniteColumn& column : columns) {
    archive.WriteWord(column.id);
    archive.WriteString(column.caption);
  }
  const auto bytes = archive.Bytes();
  return {bytes.begin(), bytes.end()};
}

bool ReadUniteColumns(std::span<const std::byte> bytes, std::vector<UniteColumn>& columns) {
  if (bytes.empty()) return false;
  platform::Archive archive(std::vector<std::byte>(bytes.begin(), bytes.end()));
  std::int32_t count = 0;
  if (!archive.ReadLong(count) || count < 0) return false;
  // Every column takes at least its id and a one-byte length: a count the bytes cannot hold is
  // refused before anything is made for it.
  if (static_cast<std::uint64_t>(count) > archive.Remaining() / 3) return false;
  std::vector<UniteColumn> read;
  read.reserve(static_cast<std::size_t>(count));
  for (std::int32_t n = 0; n < count; ++n) {
    UniteColumn column;
    if (!archive.ReadWord(column.id) || !archive.ReadString(column.caption)) return false;
    read.push_back(std::move(column));
  }
  columns = std::move(read);
  return true;
}

int UniteColumnMember(std::uint16_t id) {
  if (id >= 11223 && id <= 11236) return 0;
  if (id >= 11237 && id <= 11250) return 1;
  if (id >= 11251 && id <= 11264) return 2;
  return -1;
}

bool UniteCellText(const UniteStockPair& pair, std::uint16_t id, const UniteFinance& finance, std::string& text) {
  const int member = UniteColumnMember(id);
  const std::uint16_t offset = member >= 0 ? static_cast<std::uint16_t>(id - 11223 - 14 * member) : 0;
  if (member >= 0 && (offset == 0 || offset == 1)) {
    const foundation::CStockRecord* stock = UniteMember(pair, member);
    if (stock == nullptr) return false;
    if (offset == 0) {
      text = stock->GetCodeText();
    } else {
      // The name as stored: at most 16 characters.
      std::string name = stock->Name().substr(0, stock->Name().find('\0'));
      text = name;
    }
    return true;
  }
  if (id != kUniteColumnTotal && id != kUniteColumnARatio && id != kUniteColumnBRatio && id != kUniteColumnHRatio) return false;
  double total = 0;
  if (pair.A == nullptr || !finance || !finance(*pair.A, kUniteTotalShares, total)) return false;
  const bool missing = IsMissingUniteValue(total);
  if (id == kUniteColumnTotal) {
    text = UniteFormat("%f", missing ? 0.0 : total);
    return true;
  }
  const int field = id == kUniteColumnARatio ? kUniteTradableAShares : id == kUniteColumnBRatio ? kUniteBShares : kUniteHShares;
  double part = 0;
  double ratio = 0;
  // A total of zero counts as missing too: no ratio rather than a division by zero.
  if (!missing && total != 0 && finance(*pair.A, field, part) && !IsMissingUniteValue(part)) ratio = part / total;
  text = UniteFormat("%2.2f%%", ratio * 100.0);
  return true;
}

std::vector<std::byte> BuildUniteRequest(std::int8_t tag, const std::vector<UniteStockPair>& pairs) {
  const std::size_t count = std::min(pairs.size(), kUniteMaxPairs);
  platform::ByteWriter writer;
  writer.WriteU16LE(kUniteRowsType);
  writer.WriteU8(static_cast<std::uint8_t>(tag));
  writer.WriteZeros(13);
  writer.WriteU16LE(static_cast<std::uint16_t>(3 * count));
  writer.WriteZeros(2);
  for (std::size_t n = 0; n < count; ++n) {
    for (int member = 0; member < 3; ++member) {
      const foundation::CStockRecord* stock = UniteMember(pairs[n], member);
      foundation::WriteStockCode(writer, stock != nullptr ? stock->Code() : foundation::StockCode());
    }
  }
  writer.WriteZeros(kUniteTailBytes);
  const auto bytes = writer.Bytes();
  return {bytes.begin(), bytes.end()};
}

namespace {

// The value of a cell that is a number as a whole, a trailing "%" allowed.
std::optional<double> UniteCellNumber(const std::string& text) {
  std::string digits = text;
  if (!digits.empty() && digits.back() == '%') digits.pop_back();
  if (digits.empty()) return std::nullopt;
  char* end = nullptr;
  const double value = std::strtod(digits.c_str(), &end);
  if (end != digits.c_str() + digits.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace

bool UniteCellBefore(const std::string& left, const std::string& right, bool descending) {
  const std::optional<double> x = UniteCellNumber(left);
  const std::optional<double> y = UniteCellNumber(right);
  if (x && y) return descending ? *x > *y : *x < *y;
  const std::string a = platform::Utf8ToGbk(left);
  const std::string b = platform::Utf8ToGbk(right);
  const int order = a.compare(b);
  return descending ? order > 0 : order < 0;
}

CDlgUniteAnalysis::CDlgUniteAnalysis(QWidget* parent) : COrvBaseDialog(kUniteAnalysisTemplate, parent) {
  const std::string folder = foundation::GetPathByKind(foundation::path_kind::kSetting);
  m_pairPath = folder + kUnitePairFileName;
  m_columnPath = folder + kUniteColumnFileName;
  if (controls::FindDialogTemplate(kUniteAnalysisTemplate) == nullptr) RegisterUniteTemplate();
  Create(kUniteAnalysisTemplate, parent);
}

CDlgUniteAnalysis::~CDlgUniteAnalysis() {
  if (childframe::GetAnswerWindow(childframe::AnswerWindow::kUniteAnalysis) == Handle()) {
    childframe::SetAnswerWindow(childframe::AnswerWindow::kUniteAnalysis, 0);
  }
}

bool CDlgUniteAnalysis::OnInitDialog() {
  COrvBaseDialog::OnInitDialog();
  m_list = qobject_cast<controls::CListCtrl*>(GetDlgItem(kUniteList));
  if (m_list != nullptr) {
    m_list->SetExtendedStyle(m_list->GetExtendedStyle() | controls::lvs_ex::kFullRowSelect);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->header()->setSectionsClickable(true);
    connect(m_list->header(), &QHeaderView::sectionClicked, this, [this](int column) { SortByColumn(column); });
    m_list->header()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_list->header(), &QHeaderView::customContextMenuRequested, this, [this](QPoint at) {
      const int column = m_list->header()->logicalIndexAt(at);
      ShowColumnMenu(m_list->header()->viewport()->mapToGlobal(at), column);
    });
  }
  LoadPairs();
  // The columns the user kept in the column file; the defaults, written to it, without one.
  m_columns = DefaultUniteColumns();
  if (!ReadColumnFile()) {
    WriteColumnFile();
    ReadColumnFile();
  }
  PutColumns();
  // The window takes answers from now on; its request goes out once it is shown (ShowWindowOnTop),
  // since answers reach it only while it is visible.
  childframe::SetAnswerWindow(childframe::AnswerWindow::kUniteAnalysis, Handle());
  for (std::size_t c = 0; c < m_columns.size(); ++c) FillColumn(c);
  FillList();
  return true;
}

void CDlgUniteAnalysis::LoadPairs() {
  m_pairs.clear();
  if (!platform::IsRegularFile(m_pairPath)) {
    platform::MessageBox(this, "文件" + m_pairPath + "不存在!");
    return;
  }
  const std::string path = m_pairPath;
  std::vector<std::string> unknown;
  m_pairs = ReadUnitePairs(
      [&path](const std::string& section, const char* key) { return platform::ReadProfileString(path, section, key, ""); },
      [](const foundation::StockCode& code) -> const foundation::CStockRecord* { return marketdata::FindStock(&code, false); },
      &unknown);
  // A code the tables do not hold is refused: it would show another instrument in its place.
  if (!unknown.empty()) platform::MessageBox(this, UniteUnknownCodesText(unknown));
}

void CDlgUniteAnalysis::WriteColumnFile() {
  const std::vector<std::byte> bytes = WriteUniteColumns(m_columns);
  platform::Archive archive;
  archive.WriteBytes(bytes);
  archive.SaveToFile(m_columnPath);
}

bool CDlgUniteAnalysis::ReadColumnFile() {
  std::string bytes;
  if (platform::ReadWholeFile(m_columnPath, bytes, kUniteMaxColumnFileBytes) != platform::FileReadResult::kOk || bytes.empty()) {
    return false;
  }
  // A file that cannot be read whole leaves the columns as they are.
  if (!ReadUniteColumns(std::as_bytes(std::span(bytes.data(), bytes.size())), m_columns)) return false;
  m_rows.clear();
  for (std::size_t n = 0; n < m_pairs.size(); ++n) {
    UniteRow row;
    row.cells.assign(m_columns.size(), std::string());
    row.pair = n;
    row.row = static_cast<int>(n);
    m_rows.push_back(std::move(row));
  }
  return true;
}

void CDlgUniteAnalysis::PutColumns() {
  if (m_list == nullptr) return;
  m_list->DeleteAllItems();
  m_list->setColumnCount(0);
  for (std::size_t c = 0; c < m_columns.size(); ++c) {
    m_list->InsertColumn(static_cast<int>(c), m_columns[c].caption, kUniteColumnWidth);
    m_list->headerItem()->setTextAlignment(static_cast<int>(c), Qt::AlignCenter);
  }
}

std::string CDlgUniteAnalysis::PriceCell(std::uint16_t id, const UniteStockPair& pair) const {
  const auto priceOf = [this](const foundation::CStockRecord* stock) -> double {
    if (stock == nullptr) return 0;
    const auto found = m_prices.find(stock->Code());
    return found != m_prices.end() ? found->second : 0;
  };
  if (id == kUniteColumnAOverB || id == kUniteColumnAOverH) {
    const double a = priceOf(pair.A);
    const double other = priceOf(id == kUniteColumnAOverB ? pair.B : pair.H);
    return a > 0 && other > 0 ? UniteFormat("%.2f", a / other) : std::string();
  }
  const int member = UniteColumnMember(id);
  if (member < 0 || id - 11223 - 14 * member != 2) return {};
  const foundation::CStockRecord* stock = UniteMember(pair, member);
  if (stock == nullptr) return {};
  const auto found = m_priceTexts.find(stock->Code());
  return found != m_priceTexts.end() ? found->second : std::string();
}

void CDlgUniteAnalysis::FillColumn(std::size_t index) {
  if (index >= m_columns.size()) return;
  const std::uint16_t id = m_columns[index].id;
  const UniteFinance finance = [](const foundation::CStockRecord& a, int field, double& value) {
    const marketdata::FinanceRecord* record = marketdata::FindFinanceRecord(&a.Code());
    if (record == nullptr) return false;
    value = marketdata::GetFinanceFloat(record, field);
    return true;
  };
  for (UniteRow& row : m_rows) {
    if (row.pair >= m_pairs.size() || index >= row.cells.size()) continue;
    const UniteStockPair& pair = m_pairs[row.pair];
    std::string text;
    if (UniteCellText(pair, id, finance, text)) {
      row.cells[index] = std::move(text);
    } else if (std::string price = PriceCell(id, pair); !price.empty()) {
      row.cells[index] = std::move(price);
    }
  }
}

void CDlgUniteAnalysis::FillList() {
  if (m_list == nullptr) return;
  m_list->DeleteAllItems();
  for (const UniteRow& row : m_rows) {
    const int item = m_list->InsertItem(m_list->GetItemCount(), row.cells.empty() ? std::string() : row.cells[0]);
    m_list->SetItemData(item, row.row);
    for (std::size_t c = 1; c < row.cells.size(); ++c) m_list->SetItemText(item, static_cast<int>(c), row.cells[c]);
  }
}

void CDlgUniteAnalysis::SendQuoteRequest() {
  // The tag is kept before the request goes: the local store answers within the send.
  const std::int8_t tag = childframe::AdvanceRequestTag(1);
  m_tag = static_cast<std::uint8_t>(tag);
  m_lastRequest = BuildUniteRequest(tag, m_pairs);
  if (m_pairs.empty()) return;
  if (childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame()) {
    // Kind 0: the frame takes the connection from the packet.
    frame->SendRequestAutoKind(m_lastRequest, kUniteRequestFlags, kUniteRequestKind);
  }
}

int CDlgUniteAnalysis::TakeAnswer(const CommEvent* event) {
  if (event == nullptr || event->state != comm_event::kAnswerComplete || event->answer == nullptr) return 0;
  const std::span<const std::byte> answer = childframe::AnswerBytes(*event);
  platform::ByteReader reader(answer);
  std::uint16_t type = 0;
  std::uint8_t tag = 0;
  if (!reader.ReadU16LE(type) || !reader.ReadU8(tag) || type != kUniteRowsType || tag != m_tag) return 0;
  for (const HAPriceUpdate& update : ReadHAPrices(answer)) {
    const foundation::CStockRecord* stock = marketdata::FindStock(&update.code, false);
    if (stock == nullptr) continue;
    const int unit = marketdata::GetPriceUnit(update.code.marketType);
    char text[settings::kValueTextSize] = {};
    const std::size_t length = settings::FormatSignedValue(update.price, 0, unit, settings::GetPriceDecimals(update.code),
                                                           text, settings::value_format::kNoPlus | settings::value_format::kNoMinus);
    m_priceTexts[update.code] = UniteLeftTrimmed(std::string(text, length));
    m_prices[update.code] = unit > 0 && update.price > 0 ? static_cast<double>(update.price) / unit : 0.0;
  }
  RefreshPrices();
  return 1;
}

void CDlgUniteAnalysis::RefreshPrices() {
  for (std::size_t c = 0; c < m_columns.size(); ++c) {
    const std::uint16_t id = m_columns[c].id;
    const int member = UniteColumnMember(id);
    if (id == kUniteColumnAOverB || id == kUniteColumnAOverH || (member >= 0 && id - 11223 - 14 * member == 2)) FillColumn(c);
  }
  FillList();
}

void CDlgUniteAnalysis::SortByColumn(int column) {
  if (column < 0 || static_cast<std::size_t>(column) >= m_columns.size()) return;
  if (m_sortColumn == column) {
    m_sortFlag = m_sortFlag == 0 ? 1 : 0;
  } else {
    m_sortColumn = static_cast<std::uint8_t>(column);
    m_sortFlag = 0;
  }
  const auto at = static_cast<std::size_t>(column);
  const bool descending = m_sortFlag == 0;
  std::stable_sort(m_rows.begin(), m_rows.end(), [at, descending](const UniteRow& left, const UniteRow& right) {
    const std::string empty;
    return UniteCellBefore(at < left.cells.size() ? left.cells[at] : empty,
                           at < right.cells.size() ? right.cells[at] : empty, descending);
  });
  FillList();
}

void CDlgUniteAnalysis::RunColumnCommand(std::uint32_t id) {
  if (id < kFirstUniteColumnCommand || id > kLastUniteColumnCommand) return;
  const bool current = m_currentColumn >= 0 && static_cast<std::size_t>(m_currentColumn) < m_columns.size();
  if (id == kDeleteUniteColumnCommand) {
    if (!current) return;
    const auto at = static_cast<std::size_t>(m_currentColumn);
    m_columns.erase(m_columns.begin() + static_cast<std::ptrdiff_t>(at));
    for (UniteRow& row : m_rows) {
      if (at < row.cells.size()) row.cells.erase(row.cells.begin() + static_cast<std::ptrdiff_t>(at));
    }
  } else {
    const UniteColumn column{static_cast<std::uint16_t>(id), UniteColumnCaption(static_cast<std::uint16_t>(id))};
    std::size_t at = m_columns.size();
    if (current) {
      at = static_cast<std::size_t>(m_currentColumn);
      m_columns[at] = column;
      for (UniteRow& row : m_rows) {
        if (at < row.cells.size()) row.cells[at].clear();
      }
    } else {
      m_columns.push_back(column);
      for (UniteRow& row : m_rows) row.cells.resize(m_columns.size(), "0");
    }
    FillColumn(at);
  }
  PutColumns();
  FillList();
  // The columns are kept at once: a program closed with the window open keeps them too.
  WriteColumnFile();
}

void CDlgUniteAnalysis::ShowColumnMenu(QPoint global, int column) {
  QMenu menu;
  for (const auto& [id, caption] : kUniteMenuColumns) {
    QAction* action = menu.addAction(QString::fromUtf8(caption));
    platform::SetCommandId(action, id);
  }
  menu.addSeparator();
  platform::SetCommandId(menu.addAction(QStringLiteral("删除...")), kDeleteUniteColumnCommand);
  const std::uint32_t chosen = platform::RunPopupMenu(menu, global);
  if (chosen == 0) return;
  m_currentColumn = column >= 0 ? column : static_cast<int>(m_columns.size());
  RunColumnCommand(chosen);
}

void CDlgUniteAnalysis::ShowWindowOnTop() {
  ShowDialog(controls::sw::kShowNormal);
  if (isHidden()) show();
  raise();
  activateWindow();
  // The prices of the listed shares, asked for each time the window is shown.
  SendQuoteRequest();
}

bool CDlgUniteAnalysis::OnCommand(std::uint32_t id) {
  if (id >= kFirstUniteColumnCommand && id <= kLastUniteColumnCommand) {
    RunColumnCommand(id);
    return true;
  }
  return COrvBaseDialog::OnCommand(id);
}

void CDlgUniteAnalysis::OnCancel() {
  WriteColumnFile();
  hide();
}

void CDlgUniteAnalysis::OnSize(int width, int height) {
  COrvBaseDialog::OnSize(width, height);
  if (m_list != nullptr) m_list->setGeometry(rect());
}

void CDlgUniteAnalysis::OnDestroy() {
  if (childframe::GetAnswerWindow(childframe::AnswerWindow::kUniteAnalysis) == Handle()) {
    childframe::SetAnswerWindow(childframe::AnswerWindow::kUniteAnalysis, 0);
  }
  COrvBaseDialog::OnDestroy();
}

platform::LResult CDlgUniteAnalysis::OnMessage(platform::MessageId message, platform::WParam wParam,
                                               platform::LParam lParam) {
  if (message == frame::CommDataMessage()) {
    if (wParam == comm_message::kEvent && isVisible()) TakeAnswer(reinterpret_cast<const CommEvent*>(lParam));
    return 0;
  }
  if (message == frame::CompileDataMessage()) {
    if (wParam == kUniteColumnCommandCode) m_currentColumn = static_cast<int>(lParam);
    return 0;
  }
  return COrvBaseDialog::OnMessage(message, wParam, lParam);
}

CDlgUniteAnalysis* UniteAnalysisWindow() { return g_unite; }

bool OpenUniteAnalysis(childframe::CZQChildFrame& frame, std::uint32_t) {
  if (g_unite == nullptr) {
    QWidget* parent = CMainFrame::Instance();
    g_unite = new CDlgUniteAnalysis(parent != nullptr ? parent : &frame);
  }
  g_unite->ShowWindowOnTop();
  return true;
}

void InstallUniteAnalysis() { commands::InstallCommandTarget(kCommandUniteAnalysis, &OpenUniteAnalysis); }

void RemoveUniteAnalysis() {
  commands::InstallCommandTarget(kCommandUniteAnalysis, {});
  if (g_unite == nullptr) return;
  QPointer<CDlgUniteAnalysis> open = g_unite;
  g_unite = nullptr;
  delete open.data();
}

}  // namespace dialogs
