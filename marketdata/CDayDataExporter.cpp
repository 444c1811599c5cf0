#include "marketdata/CDayDataExporter.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "foundation/DateCode.h"
#include "marketdata/CDfxFileReader.h"
#include "marketdata/LocalDataPaths.h"
#include "platform/ByteWriter.h"

namespace marketdata {

namespace {

constexpr foundation::MarketType kShanghai = 0x1100;
constexpr foundation::MarketType kShenzhen = 0x1200;

const char kTellMeText[] = "^_^ 请您告诉我您要将结果输出到何处?\r\n\r\n或者您指定的日期为无效日期\r\n\r\n";

std::string Format(const char* pattern, const std::string& path) {
  std::string text(pattern);
  const std::size_t at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, path);
  return text;
}

std::uint32_t NextDay(std::uint32_t date) {
  const QDate day(static_cast<int>(date / 10000), static_cast<int>(date / 100 % 100), static_cast<int>(date % 100));
  const QDate next = day.addDays(1);
  return static_cast<std::uint32_t>(next.year() * 10000 + next.month() * 100 + next.day());
}

// The folder of a market's bars in the store for the period choice.
std::string BarFolder(foundation::MarketType market, int period) {
  std::string folder = GetMarketDataDirectory(market) + (period == 0 ? "day" : "min");
  return folder;
}

std::string BarExtension(int period) { return period == 0 ? ".day" : ".nmn"; }

// The day a bar belongs to: minute bars carry their year and time in the date word.
std::uint32_t DayOfBar(const DayRecord& bar, int period) { return period == 0 ? bar.date : DayOfDateKey(bar.date); }

void WriteBlock(platform::ByteWriter& writer, foundation::MarketType market, const std::string& code,
                const std::vector<const DayRecord*>& bars) {
  writer.WriteI32LE(kBlockMarker);
  writer.WriteU16LE(market);
  std::string six = code.substr(0, 6);
  six.resize(6, '\0');
  writer.WriteBytes(six);
  writer.WriteZeros(12);
  writer.WriteU32LE(static_cast<std::uint32_t>(bars.size() * kDfxRecordBytes));
  for (const DayRecord* bar : bars) {
    writer.WriteU32LE(bar->date);
    writer.WriteI32LE(bar->open);
    writer.WriteI32LE(bar->high);
    writer.WriteI32LE(bar->low);
    writer.WriteI32LE(bar->close);
    writer.WriteI32LE(bar->amount);
    writer.WriteU32LE(bar->volume);
    writer.WriteU16LE(static_cast<std::uint16_t>(bar->reference & 0xFFFF));
  }
}

// The code of a source file: its name after the last separator, cut before its last '.', at
// most 6 characters.
std::string CodeOfFile(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.rfind('.');
  if (dot != std::string::npos) name.resize(dot);
  if (name.size() > 6) name.resize(6);
  return name;
}

}  // namespace

CDayDataExporter::CDayDataExporter() = default;
CDayDataExporter::~CDayDataExporter() = default;

void CDayDataExporter::SetNotify(DataTaskProgressSink sink, const std::atomic<int>* keepRunning) {
  m_sink = std::move(sink);
  m_keepRunning = keepRunning;
}

void CDayDataExporter::SetStockRange(std::vector<foundation::StockCode> codes) { m_range = std::move(codes); }

bool CDayDataExporter::Stopped() const { return m_keepRunning && m_keepRunning->load() == 0; }

void CDayDataExporter::Notify(int kind) {
  if (!m_sink) return;
  m_progress.kind = kind;
  m_sink(m_progress);
}

int CDayDataExporter::CollectMarket(foundation::MarketType market, int period) {
  const std::string folder = BarFolder(market, period);
  const QDir dir(QString::fromStdString(folder));
  if (!dir.exists()) return 0;
  int added = 0;
  if (!m_range.empty()) {
    for (const foundation::StockCode& code : m_range) {
      if ((code.marketType & 0xFFF0) != market) continue;
      const std::string fileCode = GetFileCode(code);
      if (fileCode.empty()) continue;
      const std::string path = folder + "/" + fileCode + BarExtension(period);
      if (QFileInfo(QString::fromStdString(path)).isFile()) {
        m_files.push_back(path);
        ++added;
      }
    }
    return added;
  }
  const QStringList names = dir.entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
  for (const QString& name : names) {
    m_files.push_back(folder + "/" + name.toStdString());
    ++added;
  }
  return added;
}

void CDayDataExporter::CollectFiles(int period) {
  m_files.clear();
  m_shanghaiCount = CollectMarket(kShanghai, period);
  m_shenzhenCount = CollectMarket(kShenzhen, period);
}

std::vector<std::uint32_t> CDayDataExporter::BuildDateList(const ExportParameters& parameters, int period) {
  std::vector<std::uint32_t> dates;
  const auto start = static_cast<std::uint32_t>(std::max(parameters.startDate, 0));
  if (parameters.dayCountOrEnd == 0) {
    m_allDates = true;
    std::vector<DayRecord> bars;
    if (!m_files.empty() && ReadBarFile(m_files.front(), bars) > 0) {
      std::unordered_set<std::uint32_t> seen;
      for (const DayRecord& bar : bars) {
        const std::uint32_t day = DayOfBar(bar, period);
        if (seen.insert(day).second) dates.push_back(day);
      }
    } else {
      dates.push_back(start);
    }
  } else if (parameters.dayCountOrEnd > 0 && parameters.dayCountOrEnd < 10000000) {
    std::uint32_t date = start;
    for (int i = 0; i < parameters.dayCountOrEnd && foundation::IsValidDateCode(static_cast<int>(date)); ++i) {
      dates.push_back(date);
      date = NextDay(date);
    }
  } else if (parameters.dayCountOrEnd >= 10000000) {
    const auto end = static_cast<std::uint32_t>(parameters.dayCountOrEnd);
    for (std::uint32_t date = start; date <= end && foundation::IsValidDateCode(static_cast<int>(date));
         date = NextDay(date)) {
      dates.push_back(date);
    }
  }
  return dates;
}

std::string CDayDataExporter::Run(const ExportParameters& parameters) {
  m_allDates = false;
  m_progress = DataTaskProgress{};
  const int period = parameters.period == 0 ? 0 : 1;
  CollectFiles(period);
  std::vector<std::uint32_t> dates = BuildDateList(parameters, period);
  if (parameters.outputPath.empty() || (dates.empty() && !m_allDates)) return kTellMeText;
  return Export(parameters.outputPath, dates, period);
}

std::string CDayDataExporter::Export(const std::string& output, std::vector<std::uint32_t>& dates, int period) {
  const bool single = dates.size() == 1;
  if (single && !foundation::IsValidDateCode(static_cast<int>(dates.front()))) return kTellMeText;
  QSaveFile file(QString::fromStdString(output));
  if (!file.open(QIODevice::WriteOnly)) return Format(":-( 操作文件:%s失败\r\n\r\n", output);
  const auto fail = [&] {
    file.cancelWriting();
    return Format(":-( 数据生成过程中出现异常错误,结果文件:%s可能数据不完整!\r\n\r\n", output);
  };
  platform::ByteWriter head;
  head.WriteU32LE(kDfxSignature);
  head.WriteU32LE(static_cast<std::uint32_t>(QDateTime::currentSecsSinceEpoch() & 0xFFFFFFFF));
  head.WriteU32LE(static_cast<std::uint32_t>(m_shanghaiCount + m_shenzhenCount));
  head.WriteU32LE(kDfxMagic);
  const std::string headBytes = head.ToString();
  if (file.write(headBytes.data(), static_cast<qint64>(headBytes.size())) != static_cast<qint64>(headBytes.size())) {
    return fail();
  }
  m_progress.mode = 2;
  m_progress.done = 0;
  m_progress.total = static_cast<std::int32_t>(m_files.size());
  Notify(0);

  std::unordered_set<std::uint32_t> listed(dates.begin(), dates.end());
  bool anyRecords = false;
  std::vector<DayRecord> bars;
  for (std::size_t i = 0; i < m_files.size(); ++i) {
    if (Stopped()) {
      file.cancelWriting();
      return Format("O_O 用户终止生成%s\r\n\r\n", output);
    }
    const std::string& path = m_files[i];
    const foundation::MarketType market = static_cast<int>(i) < m_shanghaiCount ? kShanghai : kShenzhen;
    if (ReadBarFile(path, bars) == 0) bars.clear();
    if (m_allDates && !single) {
      for (const DayRecord& bar : bars) {
        const std::uint32_t day = DayOfBar(bar, period);
        if (listed.insert(day).second) dates.push_back(day);
      }
    }
    // Every bar of a date for minutes, the first one for days, in the order of the date list.
    std::unordered_map<std::uint32_t, std::vector<const DayRecord*>> byDay;
    for (const DayRecord& bar : bars) {
      auto& slot = byDay[DayOfBar(bar, period)];
      if (period != 0 || slot.empty()) slot.push_back(&bar);
    }
    std::vector<const DayRecord*> chosen;
    for (const std::uint32_t date : dates) {
      if (!foundation::IsValidDateCode(static_cast<int>(date))) continue;
      const auto it = byDay.find(date);
      if (it != byDay.end()) chosen.insert(chosen.end(), it->second.begin(), it->second.end());
    }
    if (!chosen.empty()) {
      platform::ByteWriter block;
      WriteBlock(block, market, CodeOfFile(path), chosen);
      const std::string bytes = block.ToString();
      if (file.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size())) {
        return fail();
      }
      anyRecords = true;
    }
    ++m_progress.done;
    Notify(5);
  }
  if (!anyRecords && single) {
    file.cancelWriting();
    return Format(":-( 没有找到任何数据,生成 %s 失败!\r\n\r\n", output);
  }
  if (anyRecords) {
    platform::ByteWriter trailer;
    trailer.WriteI32LE(kBlockMarker);
    trailer.WriteI32LE(0);
    const std::string bytes = trailer.ToString();
    if (file.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size())) return fail();
  }
  if (!file.commit()) return fail();
  if (!anyRecords) return Format(":-( 没有找到任何数据,生成 %s 失败!\r\n\r\n", output);
  if (single) return Format("^_^ 数据生成成功!\r\n\r\n^_^ 结果文件:%s!\r\n\r\n", output);
  return Format("^_^ 数据生成成功,结果文件:%s\r\n\r\n", output);
}

}  // namespace marketdata
