#include "pages/CViewTuvSmall.h"

#include <QtGui/QPainter>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "childframe/CommDataWindows.h"
#include "frame/CMainFrame.h"
#include "pages/CViewPQNSmall.h"
#include "foundation/ProgramPaths.h"
#include "frame/RegisteredMessages.h"
#include "marketdata/TradingSessions.h"
#include "platform/AtomicFile.h"
#include "platform/Messages.h"
#include "settings/CColorItem.h"
#include "settings/CSysConfig.h"
#include "settings/CurrentStock.h"

namespace pages {

const platform::CRuntimeClass CViewTuvSmall::kRuntimeClass =
    platform::MakeRuntimeClass<CViewTuvSmall>("CViewTuvSmall", &CViewCutPage::kRuntimeClass);

namespace {

constexpr int kDialogBackgroundColour = 57;  // "对话框背景"
constexpr std::size_t kAnswerCodeAt = 8;
constexpr std::size_t kAnswerCountAt = 16;
constexpr std::size_t kAnswerRecordsAt = 20;
constexpr std::uint16_t kDayBarRequestType = 0x0402;
constexpr std::uint16_t kBarsWanted = 10;
constexpr std::uint16_t kDayPeriodUnit = 16;
// A cache bigger than this is no cache of day bars.
constexpr std::size_t kMaxCacheBytes = 64u << 20;

template <typename T>
T WordAt(std::span<const std::byte> bytes, std::size_t at) {
  T value{};
  std::memcpy(&value, bytes.data() + at, sizeof value);
  return value;
}

template <typename T>
void Put(std::vector<std::byte>& out, T value) {
  const auto* bytes = reinterpret_cast<const std::byte*>(&value);
  out.insert(out.end(), bytes, bytes + sizeof value);
}

// An answer record as a cache record.
void PutAnswerRecord(std::vector<std::byte>& out, std::span<const std::byte> record, double unit) {
  Put(out, WordAt<std::int32_t>(record, 0));
  for (std::size_t at = 4; at <= 16; at += 4) Put(out, static_cast<float>(WordAt<std::int32_t>(record, at) / unit));
  Put(out, static_cast<float>(WordAt<std::uint32_t>(record, 24)));
  Put(out, static_cast<float>(WordAt<std::int32_t>(record, 20) / 10.0));
}

std::vector<std::byte> ReadWhole(const std::string& path) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec || size > kMaxCacheBytes) return {};
  std::ifstream in(path, std::ios::binary);
  std::vector<std::byte> bytes(static_cast<std::size_t>(size));
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) return {};
  return bytes;
}

}  // namespace

std::string DayCacheFileName(const foundation::StockCode& code) {
  const std::string text = code.GetCodeText();
  if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; })) {
    return {};
  }
  const int m = (code.marketType & 0xF000) == 0x1000 && (code.marketType & 0x0F00) == 0x0100 ? 1 : 0;
  return std::to_string(m) + "-" + text + ".dat";
}

std::vector<std::byte> MergeDayCache(std::span<const std::byte> cache, std::span<const std::byte> answerRecords,
                                     double unit) {
  if (cache.size() % kDayCacheRecordBytes != 0) cache = {};
  const std::size_t cached = cache.size() / kDayCacheRecordBytes;
  const std::size_t answered = answerRecords.size() / kDayAnswerRecordBytes;
  std::vector<std::byte> out;
  out.reserve((cached + answered) * kDayCacheRecordBytes);
  std::size_t next = 0;
  auto cacheRecord = [&](std::size_t i) { return cache.subspan(i * kDayCacheRecordBytes, kDayCacheRecordBytes); };
  for (std::size_t n = answered; n-- > 0;) {
    const std::span<const std::byte> record = answerRecords.subspan(n * kDayAnswerRecordBytes, kDayAnswerRecordBytes);
    const std::int32_t date = WordAt<std::int32_t>(record, 0);
    while (next < cached && WordAt<std::int32_t>(cacheRecord(next), 0) > date) {
      const auto kept = cacheRecord(next++);
      out.insert(out.end(), kept.begin(), kept.end());
    }
    if (next < cached && WordAt<std::int32_t>(cacheRecord(next), 0) == date) ++next;
    PutAnswerRecord(out, record, unit);
  }
  for (; next < cached; ++next) {
    const auto kept = cacheRecord(next);
    out.insert(out.end(), kept.begin(), kept.end());
  }
  return out;
}

std::vector<std::byte> BuildDayBarRequest(const foundation::StockCode& code, std::int8_t tag, std::uint32_t key) {
  std::vector<std::byte> request;
  request.reserve(kDayBarRequestBytes);
  Put(request, kDayBarRequestType);
  Put(request, tag);
  Put(request, std::uint8_t{0});
  Put(request, key);
  std::array<std::byte, 8> codeBytes = code.ToBytes();
  request.insert(request.end(), codeBytes.begin(), codeBytes.end());
  Put(request, std::uint16_t{3});
  Put(request, std::uint16_t{0});
  Put(request, std::int32_t{0});
  Put(request, std::int32_t{1});
  Put(request, kBarsWanted);
  Put(request, kDayPeriodUnit);
  request.insert(request.end(), codeBytes.begin(), codeBytes.end());
  Put(request, std::uint32_t{0});
  return request;
}

CViewTuvSmall::CViewTuvSmall(QWidget* parent) : CViewCutPage(parent) { setObjectName(QStringLiteral("CViewTuvSmall")); }

CViewTuvSmall::~CViewTuvSmall() { childframe::RemoveCommDataWindow(this); }

void CViewTuvSmall::SetNotification(platform::WindowHandle window, platform::WParam parameter, bool keepName) {
  m_notifyWindow = window;
  m_notifyParameter = parameter;
  m_keepName = keepName;
}

void CViewTuvSmall::SetNameText(const std::string& text) {
  m_name = text.substr(0, kSmallNameBytes);
  InvalidateObject(nullptr);
}

bool IsInsideMainFrame(const QWidget* page) {
  for (const QWidget* parent = page != nullptr ? page->parentWidget() : nullptr; parent != nullptr;
       parent = parent->parentWidget()) {
    if (qobject_cast<const CMainFrame*>(parent) != nullptr) return true;
  }
  return false;
}

void FillSmallPageBackground(CViewCutPage& page, QPainter& painter, const QRect& rect) {
  QRect area = rect;
  if (area.isEmpty()) page.GetDrawRect(area);
  const settings::CColorItem* colour = settings::GetSysConfig()->FindColorItem(kDialogBackgroundColour);
  painter.fillRect(area, colour != nullptr ? colour->GetQColor() : QColor(212, 208, 200));
}

void CViewTuvSmall::ChangeCode(const settings::CodeRecord& record, bool lookup, bool notify, int value,
                               bool forceIntraday) {
  // Only a page inside the main window looks instruments up; the record itself is not kept.
  if (IsInsideMainFrame(this)) SetPageStock(settings::GetStockInfo(&record.code, false), 0);
}

int CViewTuvSmall::SetPageStock(const foundation::CStockRecord* stock, std::uint32_t flags) {
  if (stock == nullptr) return 0;
  m_record.code = stock->Code();
  InvalidateObject(nullptr);
  return 1;
}

std::uint32_t CViewTuvSmall::RequestKey() const { return static_cast<std::uint32_t>(Handle()); }

childframe::RequestBuffer CViewTuvSmall::BuildRequest(std::int8_t tag, int mode, childframe::StockItemList& items) {
  if (m_record.code.IsNull()) return {};
  return BuildDayBarRequest(m_record.code, tag, RequestKey());
}

int CViewTuvSmall::OnPageCommData(platform::WParam wParam, const CommEvent* event) {
  if (event == nullptr || event->state != comm_event::kAnswerComplete || event->answer == nullptr || event->totalLength <= 0) {
    return 0;
  }
  return TakeAnswer(std::span<const std::byte>(event->answer, static_cast<std::size_t>(event->totalLength)));
}

int CViewTuvSmall::TakeAnswer(std::span<const std::byte> answer) {
  if (answer.size() < kAnswerRecordsAt) return 0;
  const auto type = WordAt<std::uint16_t>(answer, 0);
  if (type != 0x0400 && type != 0x0402 && type != 0x040D) return 0;
  if (WordAt<std::uint32_t>(answer, 4) != RequestKey()) return 0;
  const foundation::StockCode code = foundation::StockCode::FromBytes(answer.subspan(kAnswerCodeAt).first<8>());
  // The count counts only as far as the answer holds records.
  const std::int64_t count = WordAt<std::int32_t>(answer, kAnswerCountAt);
  const std::int64_t held = static_cast<std::int64_t>((answer.size() - kAnswerRecordsAt) / kDayAnswerRecordBytes);
  if (count <= 0 || count > held) return 0;
  const std::string name = DayCacheFileName(code);
  if (name.empty()) return 0;
  double unit = marketdata::GetPriceUnitOfCode(&code);
  if (!(unit > 0)) unit = 1000;
  const std::string folder = foundation::GetAppDirectory() + "LMEDATA/";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  const std::string path = folder + name;
  const std::vector<std::byte> merged = MergeDayCache(
      ReadWhole(path), answer.subspan(kAnswerRecordsAt, static_cast<std::size_t>(count) * kDayAnswerRecordBytes), unit);
  // Written whole (a temporary file renamed into place): a failed write keeps the old cache.
  if (!platform::WriteFileAtomically(path, std::span<const std::byte>(merged))) return 0;
  if (m_keepName) m_name = name.substr(0, kSmallNameBytes);
  platform::PostMessage(m_notifyWindow, frame::CommDataMessage(), m_notifyParameter,
                        m_keepName ? reinterpret_cast<platform::LParam>(m_name.c_str()) : 0);
  return static_cast<int>(merged.size() / kDayCacheRecordBytes);
}

void CViewTuvSmall::FillBackground(QPainter& painter, const QRect& rect, bool printing) {
  FillSmallPageBackground(*this, painter, rect);
}

void CViewTuvSmall::InvalidateObject(views::CViewObject* object) {
  CViewCutPage::InvalidateObject(nullptr);
}

std::string CViewTuvSmall::ShownText() const {
  if (!m_name.empty()) return m_name.substr(0, kSmallNameBytes);
  if (m_record.code.IsNull()) return {};
  return m_record.code.GetCodeText();
}

void CViewTuvSmall::OnPreDraw(QPainter& painter) {
  const std::string text = ShownText();
  if (text.empty()) return;
  painter.save();
  painter.resetTransform();
  painter.drawText(rect(), Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, QString::fromStdString(text));
  painter.restore();
}

void RegisterSmallPageViews() {
  for (const platform::CRuntimeClass* record : {&CViewTuvSmall::kRuntimeClass, &CViewPQNSmall::kRuntimeClass}) {
    if (platform::FindRuntimeClass(record->className) == nullptr) platform::RegisterRuntimeClass(record);
  }
}

}  // namespace pages
