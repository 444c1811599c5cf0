#include "marketdata/HisFinanceInstall.h"

#include <QtCore/QFile>
#include <QtCore/QString>
#include <cmath>
#include <filesystem>
#include <system_error>
#include <vector>

#include "foundation/DirectoryOps.h"
#include "foundation/ProgramPaths.h"
#include "foundation/RecordSort.h"
#include "marketdata/DataFolders.h"
#include "marketdata/HisFinance.h"
#include "platform/ByteReader.h"
#include "platform/Profile.h"

namespace marketdata {

using namespace foundation;

namespace {

constexpr std::string_view kStampSection = "LastUpdated";
constexpr std::string_view kStampKey = "hisfinance.dat";
constexpr qint64 kRecordBytes = static_cast<qint64>(kHisFinanceRecordBytes);

std::string AppProfilePath() { return GetPathByKind(path_kind::kSetting) + "FennoStar.ini"; }

std::string Format(const char* pattern, int number, const std::string& text) {
  return QString::fromUtf8(pattern).arg(number).arg(QString::fromStdString(text)).toStdString();
}

bool HoldsNoData(std::span<const std::byte> record) {
  platform::ByteReader reader(record);
  reader.Seek(14);
  for (int i = 0; i < kHisFinanceValueCount; ++i) {
    float value = 0;
    reader.ReadF32LE(value);
    if (!(value >= -0.0005f && value <= 0.0005f)) return false;
  }
  return true;
}

std::string WithoutSlash(std::string folder) {
  while (!folder.empty() && folder.back() == '/') folder.pop_back();
  return folder;
}

// Puts the freshly written folder in the store's place; the old store is deleted only once the
// new one stands.
bool CommitFolder(const std::string& staged, const std::string& store) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path target = WithoutSlash(store);
  const fs::path old = WithoutSlash(store) + ".old";
  fs::remove_all(old, error);
  error.clear();
  const bool hadStore = fs::exists(target, error);
  if (hadStore) {
    fs::rename(target, old, error);
    if (error) return false;
  }
  fs::rename(WithoutSlash(staged), target, error);
  if (error) {
    if (hadStore) fs::rename(old, target, error);
    return false;
  }
  fs::remove_all(old, error);
  return true;
}

}  // namespace

CHisFinanceWriter::CHisFinanceWriter(std::string folder) : m_folder(std::move(folder)) {}

CHisFinanceWriter::~CHisFinanceWriter() { CloseHisFinanceFiles(); }

QFile* CHisFinanceWriter::OpenHisFinanceFile(std::string_view code) {
  const std::string key(code);
  if (key.empty() || datafolders::PlainFileName(key) != key) return nullptr;
  const auto it = m_files.find(key);
  if (it != m_files.end()) return it->second.get();
  CreateDirectoryPath(m_folder);
  auto file = std::make_unique<QFile>(QString::fromStdString(m_folder + key + ".dat"));
  if (!file->open(QIODevice::ReadWrite)) return nullptr;
  QFile* result = file.get();
  m_files.emplace(key, std::move(file));
  return result;
}

bool CHisFinanceWriter::CloseHisFinanceFiles() {
  bool ok = true;
  for (auto& [code, file] : m_files) {
    if (!file->flush()) ok = false;
    file->close();
  }
  m_files.clear();
  return ok;
}

bool CHisFinanceWriter::WriteHisFinanceRecords(std::span<const std::byte> records, bool append) {
  if (records.size() < kHisFinanceRecordBytes) return false;
  for (std::size_t at = 0; at + kHisFinanceRecordBytes <= records.size(); at += kHisFinanceRecordBytes) {
    const auto record = records.subspan(at, kHisFinanceRecordBytes);
    if (HoldsNoData(record)) continue;
    QFile* file = OpenHisFinanceFile(HisFinanceCode(record));
    if (!file) continue;
    const std::int32_t date = HisFinanceDate(record);
    const std::int32_t stamp = HisFinanceStamp(record);
    const qint64 whole = file->size() / kRecordBytes * kRecordBytes;
    qint64 position = whole;
    if (append) {
      if (whole >= kRecordBytes) {
        if (!file->seek(whole - kRecordBytes)) return false;
        const QByteArray last = file->read(kRecordBytes);
        if (last.size() != kRecordBytes) return false;
        const std::span<const std::byte> lastView(reinterpret_cast<const std::byte*>(last.constData()),
                                                  kHisFinanceRecordBytes);
        if (HisFinanceDate(lastView) == date) {
          if (HisFinanceStamp(lastView) >= stamp) continue;
          position = whole - kRecordBytes;
        }
      }
    } else if (whole >= kRecordBytes) {
      if (!file->seek(0)) return false;
      QByteArray all = file->read(whole);
      if (all.size() != whole) return false;
      RecordArrayDesc desc;
      desc.base = all.data();
      desc.recordSize = static_cast<std::int16_t>(kHisFinanceRecordBytes);
      desc.keyOffset = 6;
      desc.keyType = kKeyU32Alt;
      desc.first = 0;
      desc.last = static_cast<std::int32_t>(whole / kRecordBytes) - 1;
      const std::uint32_t key = static_cast<std::uint32_t>(date);
      const std::int32_t found = BinarySearchRecords(&desc, &key, true);
      if (found >= 0) position = found * kRecordBytes;
    }
    if (stamp > m_best) m_best = stamp;
    if (!file->seek(position) ||
        file->write(reinterpret_cast<const char*>(record.data()), kRecordBytes) != kRecordBytes) {
      return false;
    }
    ++m_written;
  }
  return true;
}

std::int32_t ReadHisFinanceStamp() {
  return platform::ReadProfileInt(AppProfilePath(), kStampSection, kStampKey, 0);
}

std::string InstallDataFile(const std::string& path, const std::atomic<int>* continueFlag,
                            const DataTaskProgressSink& progress) {
  QFile data(QString::fromStdString(path));
  if (!data.open(QIODevice::ReadOnly)) {
    return "无法打开指定的文件，请确定文件是否存在或是否有足够的访问权限！";
  }
  QByteArray head = data.read(static_cast<qint64>(kDataFileHeadBytes));
  head.resize(static_cast<qsizetype>(kDataFileHeadBytes), '\0');
  platform::ByteReader headReader(head.constData(), kDataFileHeadBytes);
  std::int32_t tag = 0, reserved = 0, version = 0;
  headReader.ReadI32LE(tag);
  headReader.ReadI32LE(reserved);
  headReader.ReadI32LE(version);
  if (tag != kDataFileTag || version != kDataFileVersion) {
    return QString::fromUtf8("试图安装错误类型(或版本)的数据文件,\t\t\t\t\t\t\t\t  失败!\r\n文件类型:%1 版本:%2")
        .arg(tag)
        .arg(version)
        .toStdString();
  }
  const qint64 length = data.size() - static_cast<qint64>(kDataFileHeadBytes);
  if (length < kRecordBytes) return "试图安装没有数据的文件,失败!";
  if (length % kRecordBytes != 0) {
    // A file cut off inside a record is damaged: nothing of it is installed.
    return "数据文件不完整(最后一条记录被截断),安装失败!";
  }
  if (length / kRecordBytes > 0x7FFFFFFF / kRecordBytes) return "安装失败！";
  const std::int32_t total = static_cast<std::int32_t>(length);

  const std::string store = GetPathByKind(path_kind::kFinancialData);
  const std::string staged = WithoutSlash(store) + ".installing/";
  DeleteDirectory(staged);
  auto report = [&](std::int32_t done) {
    if (!progress) return;
    DataTaskProgress record;
    record.kind = 5;
    record.total = total;
    record.done = done;
    record.text = path;
    record.mode = 2;
    progress(record);
  };

  CHisFinanceWriter writer(staged);
  int processed = 0;
  for (std::int32_t offset = 0; offset < total; offset += static_cast<std::int32_t>(kRecordBytes)) {
    report(offset);
    if (continueFlag && continueFlag->load() == 0) {
      if (processed == 0) {
        writer.CloseHisFinanceFiles();
        DeleteDirectory(staged);
        return "被用户强制终止, 没有安装任何数据!";
      }
      if (!writer.CloseHisFinanceFiles() || !CommitFolder(staged, store)) {
        DeleteDirectory(staged);
        return "安装失败！";
      }
      platform::WriteProfileString(AppProfilePath(), kStampSection, kStampKey,
                                   std::to_string(writer.BestStamp()));
      return Format("被用户强制终止,但已成功安装了%1个数据,请到%2查看安装结果\r\n\r\n",
                    writer.WrittenCount(), store);
    }
    const QByteArray record = data.read(kRecordBytes);
    if (record.size() != kRecordBytes ||
        !writer.WriteHisFinanceRecords({reinterpret_cast<const std::byte*>(record.constData()),
                                        kHisFinanceRecordBytes},
                                       true)) {
      writer.CloseHisFinanceFiles();
      DeleteDirectory(staged);
      return "安装失败！";
    }
    ++processed;
  }
  if (!writer.CloseHisFinanceFiles() || !CommitFolder(staged, store)) {
    DeleteDirectory(staged);
    return "安装失败！";
  }
  platform::WriteProfileString(AppProfilePath(), kStampSection, kStampKey,
                               std::to_string(writer.BestStamp()));
  report(total);
  return Format("成功安装了%1个数据,请到%2查看安装结果", writer.WrittenCount(), store);
}

}  // namespace marketdata
