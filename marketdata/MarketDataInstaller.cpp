#include "marketdata/MarketDataInstaller.h"

#include <minizip/unzip.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <exception>

#include "foundation/AsciiText.h"
#include "foundation/CStockRecord.h"
#include "foundation/DirectoryOps.h"
#include "foundation/ProgramPaths.h"
#include "marketdata/CDadFileReader.h"
#include "marketdata/CDfxFileReader.h"
#include "marketdata/DataFolders.h"
#include "marketdata/LocalDataPaths.h"
#include "marketdata/StockLookup.h"
#include "marketdata/TradingSessions.h"

namespace marketdata {

namespace {

constexpr std::uint32_t kZipSignature = 0x04034B50;
// Bounds of what an archive may unpack to.
constexpr std::uint64_t kMaxEntryBytes = std::uint64_t{1} << 30;
constexpr int kMaxEntries = 20000;


std::string WithTrailingSlash(std::string path) {
  if (!path.empty() && path.back() != '/' && path.back() != '\\') path += '/';
  return path;
}

// The extension of the path's file name (after its last '.'), or nothing when it has none.
bool FileExtension(std::string_view path, std::string& out) {
  const std::size_t slash = path.find_last_of("/\\");
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return false;
  std::string_view ext = name.substr(dot + 1);
  while (!ext.empty() && ext.front() == ' ') ext.remove_prefix(1);
  while (!ext.empty() && ext.back() == ' ') ext.remove_suffix(1);
  out = std::string(ext);
  return true;
}

// The market group whose bars a listed folder holds, from the exchange folder names of an
// installation's "DATA" folder; 0 for any.
foundation::MarketType GroupOfFolder(const std::string& folder) {
  const std::string lower = foundation::AsciiLower(folder);
  if (lower.size() >= 10 && lower.compare(lower.size() - 10, 10, "shase/day/") == 0) return 0x1100;
  if (lower.size() >= 10 && lower.compare(lower.size() - 10, 10, "sznse/day/") == 0) return 0x1200;
  return 0;
}

bool UnpackCurrentEntry(unzFile zip, const std::string& target, std::uint64_t size) {
  if (unzOpenCurrentFile(zip) != UNZ_OK) return false;
  QFile out(QString::fromStdString(target));
  bool ok = out.open(QIODevice::WriteOnly | QIODevice::Truncate);
  std::vector<char> buffer(64 * 1024);
  std::uint64_t written = 0;
  while (ok) {
    const int n = unzReadCurrentFile(zip, buffer.data(), static_cast<unsigned>(buffer.size()));
    if (n < 0) ok = false;
    if (n <= 0) break;
    written += static_cast<std::uint64_t>(n);
    // The sizes in the archive's directory are not trusted: stop at the bound whatever it says.
    if (written > size || written > kMaxEntryBytes) ok = false;
    if (ok && out.write(buffer.data(), n) != n) ok = false;
  }
  if (unzCloseCurrentFile(zip) != UNZ_OK) ok = false;  // also reports a CRC mismatch
  out.close();
  if (!ok) QFile::remove(QString::fromStdString(target));
  return ok;
}

// One instrument's bars staged in a temporary file beside its bar file.
struct StagedFile {
  std::string target;
  std::string temporary;
};

void DiscardStaged(std::vector<StagedFile>& staged) {
  for (const StagedFile& file : staged) QFile::remove(QString::fromStdString(file.temporary));
  staged.clear();
}

bool StageBars(const foundation::StockCode& code, const std::vector<DayRecord>& bars, StagedFile& staged) {
  staged.target = GetDataFilePath(&code, kKindDayBars);
  if (staged.target.empty()) return false;
  staged.temporary = staged.target + ".installing";
  foundation::EnsureFileDirectory(staged.target);
  QFile file(QString::fromStdString(staged.temporary));
  const std::string bytes = SerializeBarRecords(bars);
  const bool ok = file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                  file.write(bytes.data(), static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size()) &&
                  file.flush();
  file.close();
  if (!ok) QFile::remove(QString::fromStdString(staged.temporary));
  return ok;
}

bool CommitStaged(std::vector<StagedFile>& staged) {
  bool ok = true;
  for (const StagedFile& file : staged) {
    if (std::rename(file.temporary.c_str(), file.target.c_str()) != 0) ok = false;
  }
  DiscardStaged(staged);  // removes what could not be renamed
  return ok;
}

}  // namespace

bool HasExtension(std::string_view path, std::string_view extension) {
  std::string ext;
  return FileExtension(path, ext) && foundation::AsciiLower(ext) == foundation::AsciiLower(extension);
}

bool IsZipFile(const std::string& path) {
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::ReadOnly)) return false;
  unsigned char head[4] = {};
  if (file.read(reinterpret_cast<char*>(head), 4) != 4) return false;
  const std::uint32_t word = head[0] | (head[1] << 8) | (head[2] << 16) | (std::uint32_t{head[3]} << 24);
  return word == kZipSignature;
}

void ScaleAmounts(std::vector<DayRecord>& bars, double divisor) {
  if (divisor == 0.0) return;
  for (DayRecord& bar : bars) bar.amount = TruncateToInt32(bar.amount / divisor);
}

std::string InstallTempFolder() {
  return foundation::GetPathByKind(foundation::path_kind::kTempData) + "InstallTemp/";
}

int UnpackToTemp(const std::string& archive, std::vector<std::string>& list) {
  const std::string folder = InstallTempFolder();
  foundation::DeleteDirectory(folder);
  foundation::CreateDirectoryPath(folder);
  unzFile zip = unzOpen64(archive.c_str());
  if (!zip) return static_cast<int>(list.size());
  std::vector<std::string> unpacked;
  int entries = 0;
  for (int status = unzGoToFirstFile(zip); status == UNZ_OK && entries < kMaxEntries;
       status = unzGoToNextFile(zip), ++entries) {
    unz_file_info64 info{};
    char name[512] = {};
    if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name - 1, nullptr, 0, nullptr, 0) != UNZ_OK) break;
    const std::string entry(name);
    if (entry.empty() || entry.back() == '/' || entry.back() == '\\') continue;  // a folder
    // Only the entry's plain name counts: no entry can reach outside the temporary folder.
    const std::string plain = datafolders::PlainFileName(entry);
    if (plain.empty() || info.uncompressed_size > kMaxEntryBytes) continue;
    const std::string target = folder + plain;
    if (UnpackCurrentEntry(zip, target, info.uncompressed_size) &&
        std::find(unpacked.begin(), unpacked.end(), target) == unpacked.end()) {
      unpacked.push_back(target);
    }
  }
  unzClose(zip);
  std::sort(unpacked.begin(), unpacked.end());
  for (const std::string& path : unpacked) {
    if (QFileInfo(QString::fromStdString(path)).isFile()) list.push_back(path);
  }
  return static_cast<int>(list.size());
}

std::unique_ptr<CBarSource> OpenInstallSource(const std::string& path, std::uint32_t& flags,
                                              std::vector<std::string>* list) {
  flags = kSourceDayBars;
  std::string ext;
  const bool isFolder = QFileInfo(QString::fromStdString(path)).isDir() || !FileExtension(path, ext);
  if (isFolder) {
    if (list) {
      const std::string folder = WithTrailingSlash(path);
      std::string trimmed = path;
      while (!trimmed.empty() && (trimmed.back() == '/' || trimmed.back() == '\\')) trimmed.pop_back();
      if (trimmed.size() >= 4 && foundation::AsciiLower(trimmed.substr(trimmed.size() - 4)) == "data") {
        list->push_back(folder + "shase/DAY/");
        list->push_back(folder + "sznse/DAY/");
      } else {
        list->push_back(folder);
      }
      return nullptr;
    }
    flags |= kSourceFolder;
    return std::make_unique<CFolderBarSource>(GroupOfFolder(WithTrailingSlash(path)));
  }
  const std::string lower = foundation::AsciiLower(ext);
  if (lower == "zip" || IsZipFile(path)) {
    if (list) UnpackToTemp(path, *list);
    return nullptr;
  }
  if (lower == "dad" || lower == "dfx") {
    if (list) {
      list->push_back(path);
      return nullptr;
    }
    if (lower == "dad") return std::make_unique<CDadFileReader>();
    return std::make_unique<CDfxFileReader>();
  }
  if (list) {
    list->push_back(path);
    return nullptr;
  }
  flags |= kSourceFolder | kSourceUnknown;
  return nullptr;
}

bool CFolderBarSource::Open(const std::string& path, const std::atomic<int>*) {
  m_folder = WithTrailingSlash(path);
  return QFileInfo(QString::fromStdString(m_folder)).isDir();
}

bool CFolderBarSource::ReadBars(const foundation::StockCode& code, int, std::vector<DayRecord>& out) {
  out.clear();
  if (m_group != 0 && (code.marketType & 0xFFF0) != m_group) return false;
  const std::string fileCode = GetFileCode(code);
  if (fileCode.empty()) return false;
  for (const std::string& name : {fileCode, fileCode + ".day"}) {
    if (ReadBarFile(m_folder + name, out) > 0) return true;
  }
  return false;
}

namespace {

class Installation {
 public:
  Installation(const InstallRequest& request, const DataTaskProgressSink& sink, std::atomic<int>* keepRunning)
      : m_request(request), m_sink(sink), m_keepRunning(keepRunning) {}

  std::string Run();

 private:
  void Send(int kind) {
    if (!m_sink) return;
    m_progress.kind = kind;
    m_sink(m_progress);
  }
  bool Stopped() const { return m_keepRunning && m_keepRunning->load() == 0; }
  // false when the run ends early.
  bool InstallFile(const std::string& file, std::uint32_t flags);
  bool InstallBars();

  const InstallRequest& m_request;
  const DataTaskProgressSink& m_sink;
  std::atomic<int>* m_keepRunning;
  DataTaskProgress m_progress;
  std::vector<foundation::CStockRecord*> m_stocks;
  std::string m_report;
};

bool Installation::InstallFile(const std::string& file, std::uint32_t flags) {
  m_progress.text = file;
  std::uint32_t sourceFlags = flags;
  std::unique_ptr<CBarSource> source = OpenInstallSource(file, sourceFlags, nullptr);
  if (!source) {
    m_report += "打开文件 " + file + " 错误!!!\r\n\r\n";
    return true;
  }
  if (auto* reader = dynamic_cast<CDadFileReader*>(source.get()); reader && m_sink) reader->SetProgressSink(m_sink);
  if (!source->Open(file, m_keepRunning)) {
    m_report += "初始化文件 " + file + " 失败，请您确认磁盘空间是否够用!!!\r\n\r\n";
    Send(install_progress::kCannotPrepare);
    return true;
  }
  if (Stopped()) {
    m_report += "):安装文件 " + file + " 数据开始!!!\r\n\r\n被用户强制终止!!!\r\n\r\n";
    return false;
  }
  if (!source->IsComplete()) {
    // A file cut short or damaged part-way: installing the part before the damage would mix it
    // with the store, so nothing of it is installed.
    m_report += "文件 " + file + " 数据不完整,没有安装!!!\r\n\r\n";
    Send(install_progress::kCannotPrepare);
    return true;
  }
  m_report += "):安装文件 " + file + " 数据开始!!!\r\n\r\n";
  m_progress.total = static_cast<std::int32_t>(m_stocks.size());
  m_progress.done = 0;
  Send(install_progress::kStep);
  const bool isDad = HasExtension(file, "dad");
  std::vector<StagedFile> staged;
  std::string lines;
  int counter = 0;
  std::vector<DayRecord> bars;
  for (foundation::CStockRecord* stock : m_stocks) {
    if (Stopped()) {
      DiscardStaged(staged);
      m_report += "\r\n被用户强制终止!!!\r\n\r\n";
      return false;
    }
    const foundation::StockCode& code = stock->Code();
    const int unit = std::max(1, GetPriceUnitOfCode(&code));
    if (source->ReadBars(code, unit, bars)) {
      if (isDad) ScaleAmounts(bars, 1000.0);
      StagedFile file;
      if (!StageBars(code, bars, file)) {
        DiscardStaged(staged);
        m_report += "写入数据失败,文件 " + file.target + " 不能写入,没有安装任何数据!!!\r\n\r\n";
        return true;
      }
      staged.push_back(file);
      // At least four digits; a larger count is written whole, never cut.
      std::string number = std::to_string(counter++);
      if (number.size() < 4) number.insert(0, 4 - number.size(), '0');
      lines += " " + number + ".股票 " + stock->GetCodeText() + "-" + stock->GetName() + " 数据成功安装!\r\n";
    }
    ++m_progress.done;
    Send(install_progress::kStep);
  }
  if (!CommitStaged(staged)) {
    m_report += "写入数据失败,文件 " + file + " 的数据没有完整安装!!!\r\n\r\n";
  } else {
    m_report += lines;
  }
  m_report += "\r\n):安装文件 " + file + " 数据结束!!!\r\n\r\n";
  return true;
}

bool Installation::InstallBars() {
  std::vector<std::string> list;
  std::uint32_t flags = 0;
  OpenInstallSource(m_request.sourcePath, flags, &list);
  if (list.empty()) {
    m_report += "无法识别的数据格式!!!\r\n\r\n";
    return false;
  }
  for (const std::string& file : list) {
    if (!InstallFile(file, flags)) return false;
  }
  return true;
}

std::string Installation::Run() {
  GetAllStocks(&m_stocks, 0);
  m_report = "提示信息开始\r\n\r\n";
  bool wentThrough = true;
  bool failed = false;
  try {
    if (m_request.flags & kInstallFlagInstall) {
      m_progress.total = -1;
      Send(install_progress::kStart);
      if (m_keepRunning) m_keepRunning->store(1);
      if (m_request.flags & kInstallFlagFinanceReport) {
        m_report += "操作:\r\n安装财务报表分析数据文件\r\n\r\n路径:\r\n" + m_request.sourcePath + "\r\n\r\n信息:\r\n";
        m_report += InstallDataFile(m_request.sourcePath, m_keepRunning, m_sink);
        m_report += "\r\n\r\n";
      } else {
        wentThrough = InstallBars();
      }
    } else if (m_request.flags & kInstallFlagBuild) {
      CDayDataExporter exporter;
      exporter.SetNotify(m_sink, m_keepRunning);
      exporter.SetStockRange(m_request.exportParameters.stockRange);
      m_report += exporter.Run(m_request.exportParameters);
    }
  } catch (const std::exception&) {
    m_report += "处理过程中出现异常错误,不能完整进行!!!\r\n\r\n";
    Send(install_progress::kException);
    failed = true;
  }
  if (!failed) {
    m_progress.total = wentThrough ? 1 : -1;
    Send(install_progress::kEnd);
    m_report += "提示信息终止\r\n\r\n";
  }
  if (m_keepRunning) m_keepRunning->store(0);
  return m_report;
}

}  // namespace

std::string InstallData(const InstallRequest& request, const DataTaskProgressSink& progress,
                        std::atomic<int>* keepRunning) {
  if (request.flags & kInstallFlagReserved) return {};
  Installation installation(request, progress, keepRunning);
  return installation.Run();
}

}  // namespace marketdata
