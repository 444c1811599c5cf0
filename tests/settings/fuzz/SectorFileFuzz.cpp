// Sector member files, server sector sets and shortcut scheme files come from disk and the
// network: reading, appending to and toggling a sector of any bytes, installing a definition file
// of any bytes and loading a scheme of any bytes must never read past the bytes given nor write
// outside the program folder. The first byte chooses what the rest is.

#include <QtCore/QTemporaryDir>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "marketdata/CodeTablePacket.h"
#include "marketdata/MarketTableBuilder.h"
#include "marketdata/MarketTables.h"
#include "marketdata/StockLookup.h"
#include "platform/AtomicFile.h"
#include "platform/ProgramFolder.h"
#include "settings/BlockStore.h"
#include "settings/BlockUpdateThread.h"
#include "settings/CSysConfig.h"
#include "settings/ShortcutTables.h"
#include "tests/support/MemoryFolder.h"

namespace {

constexpr std::size_t kMaxDefinitionBytes = 400;

struct Setup {
  Setup() {
    platform::SetProgramFolder(folder.path().toStdString());
    marketdata::CodeTableMarket market;
    market.name = "上海";
    market.marketType = 0x1100;
    market.date = 20240105;
    market.entries = {marketdata::MakeTypeEntry("指数", 0x1100), marketdata::MakeTypeEntry("Ａ股", 0x1101)};
    for (const char* code : {"600000", "600036"}) {
      marketdata::CodeTableInstrument instrument;
      instrument.code = foundation::StockCode(0x1101, code);
      instrument.name = code;
      market.instruments.push_back(instrument);
    }
    market.FillEntryRanges();
    const std::string record = marketdata::WriteMarketRecord(market);
    marketdata::BuildMarketTables({reinterpret_cast<const std::byte*>(record.data()), record.size()});
    marketdata::CreateBuiltInTables();
    blockFolder = settings::GetBlockFolder();
  }
  QTemporaryDir folder{testsupport::MemoryFolderTemplate(QStringLiteral("sector_file_fuzz"))};
  std::string blockFolder;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Setup setup;
  static settings::CSysConfig config;
  if (size == 0) return 0;
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 3) {
    case 0: {
      platform::WriteFileAtomically(setup.blockFolder + "自选板块.blk", bytes);
      std::vector<foundation::CStockRecord*> members;
      config.ReadBlockMembers(&members, "自选板块", 0);
      const foundation::StockCode code(0, "600000");
      config.ReadBlockMembers(nullptr, "自选板块", 1, &code);
      const foundation::StockCode any(0x1101, "600036");
      const foundation::CStockRecord* record = marketdata::FindStock(&any, false);
      config.ToggleFavourite(record);
      std::vector<const foundation::CStockRecord*> list(members.begin(), members.end());
      config.UpdateBlock("自选板块", settings::BlockOperation::kAddList, list);
      break;
    }
    case 1: {
      // The definitions are the bytes up to the first zero byte (at most 400 of them, so that one
      // input writes a bounded number of member files), the codes the rest.
      const std::size_t split = std::min(bytes.find('\0'), kMaxDefinitionBytes);
      const std::string settingsFolder = platform::ProgramFolder() + "Setting/";
      platform::WriteFileAtomically(settingsFolder + "sysblock.ini", bytes.substr(0, split));
      platform::WriteFileAtomically(settingsFolder + "sysblock.dat", split >= bytes.size() ? std::string() : bytes.substr(split + 1));
      settings::BlockUpdateParams params;
      params.definitionPath = settingsFolder + "sysblock.ini";
      params.codePath = settingsFolder + "sysblock.dat";
      params.blockFolder = setup.blockFolder;
      settings::BlockUpdateThread(params);
      config.GetBlockNames(settings::kBlockKindSystem, nullptr);
      break;
    }
    default: {
      const std::string path = settings::ShortcutSchemePath("fuzz");
      platform::WriteFileAtomically(path, bytes);
      settings::LoadSaveShortcutScheme(path, 1);
      settings::LoadSaveShortcutScheme(path, 0);
      settings::ResetShortcutTables();
      break;
    }
  }
  return 0;
}
