// The readers of the market-data layer that no other target reaches, one per value of the input's
// first byte: files the servers send and their commentary items, answers kept in the bar cache,
// the code files, the snapshot stores, history finance, pinyin data, the data installer, the
// indexed day file's moves and journals, the memo index, the server address lists and bitmaps. Whatever the
// bytes, no reader may read or write outside them, and an indexed day file must read back the
// days last written to it. The program folder holds a small sample, so the readers find the
// instruments and folders they look for; the seeds are that sample's own files.

#include <QtCore/QDir>
#include <QtCore/QFile>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "foundation/InfoSites.h"
#include "marketdata/BarCache.h"
#include "marketdata/CIndexedDayFile.h"
#include "marketdata/CMarketStore.h"
#include "marketdata/CMarketTable.h"
#include "marketdata/HisFinance.h"
#include "marketdata/HisFinanceInstall.h"
#include "marketdata/MarketDataInstaller.h"
#include "marketdata/MarketStores.h"
#include "marketdata/MarketTables.h"
#include "marketdata/PinyinInitials.h"
#include "marketdata/ReceivedFiles.h"
#include "marketdata/ServerAddressList.h"
#include "marketdata/StartupFiles.h"
#include "marketdata/StockFiles.h"
#include "marketdata/StockLookup.h"
#include "platform/ByteWriter.h"
#include "tests/support/FuzzSupport.h"

using namespace marketdata;

namespace {

enum Reader : std::uint8_t {
  kReceivedFile,
  kCommentary,
  kBarCache,
  kCodeFile,
  kStoreFile,
  kHisFinance,
  kPinyin,
  kFinanceInstall,
  kMarketInstall,
  kDayFileMoves,
  kDayFileJournal,
  kMemoIndex,
  kAddressList,
  kBitmapFile,
  kReaderCount
};

const std::string& Folder() { return testsupport::FuzzProgramFolder("store_readers_fuzz"); }

bool Prepare() {
  Folder();
  if (!testsupport::WriteSmallSample(false)) return false;
  LoadPinyinAbbreviations();
  LoadStockFiles("");
  OpenAllMarketStores();
  return true;
}

const foundation::CStockRecord* FirstStock() {
  std::vector<foundation::CStockRecord*> stocks;
  GetStocksOfType(0x1101, stocks);
  return stocks.empty() ? nullptr : stocks.front();
}

void RemoveFolder(const std::string& path) { QDir(QString::fromStdString(path)).removeRecursively(); }

// A file answer (0x0505) that carries a file of the sample under its own name: the start of the
// received-file seeds.
QByteArray FileAnswer(const QString& name, const QByteArray& bytes) {
  platform::ByteWriter writer;
  writer.WriteU16LE(0x0505);
  writer.WriteZeros(30);
  writer.WriteGbkText("", 128, platform::ByteWriter::TextField::kTerminated);
  writer.WriteGbkText("", 64, platform::ByteWriter::TextField::kTerminated);
  writer.WriteGbkText(name.toStdString(), 192, platform::ByteWriter::TextField::kTerminated);
  writer.WriteI32LE(static_cast<std::int32_t>(bytes.size()));
  const std::string head = writer.ToString();
  return QByteArray(head.data(), static_cast<qsizetype>(head.size())) + bytes;
}

// Writes days of growing length into a damaged or whole day file, then reads every day back:
// each must hold what was written last for it (a move must never mix days).
void ExerciseDayFile(std::span<const std::byte> bytes) {
  const std::string path = Folder() + "moves.bso";
  const std::size_t split = bytes.empty() ? 0 : std::to_integer<std::size_t>(bytes[0]) % (bytes.size() + 1);
  testsupport::WriteFuzzFile(path, bytes.subspan(std::min(split, bytes.size())));
  std::map<std::uint32_t, std::vector<std::byte>> written;
  {
    CIndexedDayFile file;
    if (!file.Open(path, kDayFileTagHistoryTrend, 1) || !file.Load()) return;
    for (std::size_t i = 1; i + 1 < std::min<std::size_t>(split, 24); i += 2) {
      const std::uint32_t key = 20240101u + std::to_integer<std::uint32_t>(bytes[i]) % 6;
      const int count = 1 + std::to_integer<int>(bytes[i + 1]) % 40;
      std::vector<std::byte> items(static_cast<std::size_t>(count) * 96, static_cast<std::byte>(i));
      if (file.WriteItems(items, count, {}, key)) written[key] = std::move(items);
    }
  }
  CIndexedDayFile again;
  if (!again.Open(path, kDayFileTagHistoryTrend, 1) || !again.Load()) std::abort();
  const std::vector<std::uint32_t> stored = again.StoredKeys();
  for (const auto& [key, items] : written) {
    // A full file gives its oldest day's place to a new one.
    if (std::find(stored.begin(), stored.end(), key) == stored.end()) continue;
    CByteBlock block;
    if (!again.ReadItems(&block, nullptr, static_cast<int>(key), -1, 0, 0) ||
        static_cast<std::size_t>(block.Length()) != items.size() ||
        !std::equal(items.begin(), items.end(), block.Data())) {
      std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  if (!Prepare()) return 0;
  const auto shapeAnswer = [](const QString& name, const QByteArray& bytes) { return FileAnswer(name, bytes); };
  const testsupport::FuzzSeed seeds[] = {
      {kReceivedFile, "Setting/*.ini", 3, shapeAnswer},
      {kReceivedFile, "Setting/*.dat", 2, shapeAnswer},
      {kCodeFile, "InitDat/*.int", 3},
      {kStoreFile, "**/*.fen", 2},
      {kHisFinance, "**/FinancialData/*.dat", 2},
      {kPinyin, "Setting/pyjc.dat", 1},
      {kFinanceInstall, "**/hisfinance.dat", 1},
      {kMarketInstall, "**/day/*.day", 2},
      {kDayFileMoves, "**/tend/*.bso", 2},
      {kDayFileMoves, "**/TICK/*.tik", 1},
      {kMemoIndex, "**/Memo/*/*.idx", 1},
      {kAddressList, "Setting/*.cfg", 2},
      {kBitmapFile, "**/*.bmp", 2},
  };
  return testsupport::SeedFirstCorpus(Folder(), argc, argv, seeds);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = Prepare();
  const std::optional<testsupport::ReaderInput> input = testsupport::SplitReaderInput(data, size, kReaderCount);
  if (!ready || !input) return 0;
  const std::span<const std::byte> bytes = input->bytes;
  const std::string& folder = Folder();
  const foundation::CStockRecord* stock = FirstStock();
  switch (input->reader) {
    case kReceivedFile: {
      const ReceivedFileResult result = HandleReceivedFile(bytes);
      if (result.written) QFile::remove(QString::fromStdString(result.path));
      // The stamps of the files written go, so that the stamp files do not grow run after run.
      for (const char* sub : {"Setting/", "DownloadDataTemp/"}) QFile::remove(QString::fromStdString(folder + sub + "DownLoadCfg.cfg"));
      RemoveFolder(foundation::GetInfoFolder());
      break;
    }
    case kCommentary:
      StoreCommentaryItems(bytes);
      RemoveFolder(foundation::GetInfoFolder());
      break;
    case kBarCache: {
      StoreBarCacheAnswer(bytes);
      if (stock != nullptr) {
        std::array<std::int32_t, 6> quote{};
        GetLocalDataCache(3).LatestQuote(stock->Code(), quote);
      }
      for (std::int32_t number = 1; number <= 7; ++number) GetLocalDataCache(number).Clear();
      break;
    }
    case kCodeFile: {
      const std::string path = folder + "input.int";
      testsupport::WriteFuzzFile(path, bytes);
      CMarketTable table(0x1100);
      StockFileReport report;
      if (LoadStockFile(table, path, &report) == 1) SerializeStockFile(table);
      break;
    }
    case kStoreFile: {
      const CMarketTable* table = FindMarketTable(0x1100);
      if (table == nullptr) break;
      const std::string path = folder + "input.fen";
      testsupport::WriteFuzzFile(path, bytes);
      std::vector<foundation::StockCode> codes;
      for (int i = 0; i < table->GetStockCount(); ++i) codes.push_back(table->GetStockAt(i)->Code());
      CMarketStore store;
      if (!store.Open(path, false)) break;
      StoreHead head;
      head.date = static_cast<std::uint32_t>(table->Head().date);
      if (store.Init(head, codes, false) != 1) break;
      CByteBlock block;
      int count = 0;
      store.ReadAll(block, count);
      std::array<std::byte, kSnapshotRecordBytes> record{};
      for (const foundation::StockCode& code : codes) {
        store.ReadRecord(code, record);
        store.ReadData(code, block, std::span<std::byte>(record).first(16));
      }
      break;
    }
    case kHisFinance: {
      if (stock == nullptr) break;
      const std::string code = stock->GetCodeText();
      testsupport::WriteFuzzFile(GetFinanceDataPath(code), bytes);
      HisFinanceSet set;
      InitHisFinanceSet(set);
      if (LoadHisFinanceFile(code, set) == 1) {
        for (int i = 0; i < GetHisFinanceCount(set); ++i) {
          const HisFinanceRecordView record = GetHisFinanceRecord(set, i);
          GetHisFinanceValueByIndex(record, i % 40);
          HisFinanceDate(record);
        }
      }
      break;
    }
    case kPinyin:
      testsupport::WriteFuzzFile(folder + "Setting/pyjc.dat", bytes);
      LoadPinyinAbbreviations();
      BuildPinyinAbbreviation("浦发银行股份", 16);
      break;
    case kFinanceInstall: {
      const std::string path = folder + "input.fin";
      testsupport::WriteFuzzFile(path, bytes);
      InstallDataFile(path, nullptr, {});
      RemoveFolder(GetFinanceDataPath(""));
      break;
    }
    case kMarketInstall: {
      // The second byte names what the file claims to be.
      static const char* const kExtensions[] = {".day", ".zip", ".dad", ".dfx"};
      const std::string path =
          folder + "install/input" + kExtensions[bytes.empty() ? 0 : std::to_integer<int>(bytes[0]) % 4];
      testsupport::WriteFuzzFile(path, bytes.empty() ? bytes : bytes.subspan(1));
      InstallRequest request;
      request.flags = kInstallFlagInstall;
      request.sourcePath = path;
      InstallData(request, {}, nullptr);
      RemoveFolder(folder + "install/");
      break;
    }
    case kDayFileMoves:
      ExerciseDayFile(bytes);
      break;
    case kDayFileJournal: {
      // A journal of any bytes beside a file: taken whole or dropped, never half.
      const std::string path = folder + "journal.tik";
      const std::size_t half = bytes.size() / 2;
      testsupport::WriteFuzzFile(path, bytes.first(half));
      testsupport::WriteFuzzFile(path + std::string(kDayFileJournalSuffix), bytes.subspan(half));
      CIndexedDayFile file;
      if (file.Open(path, kDayFileTagTicks, 1) && file.Load()) {
        CByteBlock block;
        for (std::uint32_t key : file.StoredKeys()) file.ReadItems(&block, nullptr, static_cast<int>(key), -1, 0, 0);
      }
      RecoverIndexedDayFileJournal(path + std::string(kDayFileJournalSuffix));
      break;
    }
    case kMemoIndex: {
      if (stock == nullptr) break;
      const std::string code = stock->GetCodeText();
      testsupport::WriteFuzzFile(folder + "Memo/" + code + "/" + code + ".idx", bytes);
      std::vector<MemoIndexRecord> records;
      ReadMemoIndex(&stock->Code(), records);
      break;
    }
    case kAddressList: {
      testsupport::WriteFuzzFile(folder + "Setting/fuzzAddr.cfg", bytes);
      ServerAddressList list("fuzzAddr.cfg");
      std::string address;
      std::string port;
      for (int i = 0; i < 4 && list.GetServerAddress(address, port) == 1; ++i) list.NextServerAddress();
      break;
    }
    case kBitmapFile: {
      const std::string path = folder + "input.bmp";
      testsupport::WriteFuzzFile(path, bytes);
      QImage image;
      std::vector<QRgb> palette;
      LoadBitmapFile(image, path, &palette);
      break;
    }
    default:
      break;
  }
  return 0;
}
