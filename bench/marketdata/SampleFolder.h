#pragma once
// The sample program folder of the benchmarks: the folder named by the environment variable
// TERMINAL_SAMPLE_FOLDER (given a sample first when it holds none), else a temporary folder with a
// fresh sample; and the codes of every instrument of the sample once its files are loaded.

#include <QtCore/QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "foundation/StockCode.h"
#include "marketdata/MarketStores.h"
#include "marketdata/PinyinInitials.h"
#include "marketdata/StockFiles.h"
#include "marketdata/StockLookup.h"
#include "platform/ProgramFolder.h"
#include "tools/sampledata/SampleData.h"

namespace benchsupport {

// Makes the sample folder the program folder; the temporary folder it made, if any, to be kept
// while the benchmarks run. A sample that cannot be written ends the process.
inline std::unique_ptr<QTemporaryDir> UseSampleFolder(bool full, bool fromEnvironment) {
  std::unique_ptr<QTemporaryDir> temporary;
  std::string folder;
  if (const char* given = std::getenv("TERMINAL_SAMPLE_FOLDER"); fromEnvironment && given != nullptr) folder = given;
  if (folder.empty()) {
    temporary = std::make_unique<QTemporaryDir>();
    folder = temporary->path().toStdString();
  }
  platform::SetProgramFolder(folder);
  if (!sampledata::HasSampleData()) {
    sampledata::SampleOptions options;
    options.full = full;
    std::string error;
    if (!sampledata::WriteSampleData(options, nullptr, &error)) {
      std::fprintf(stderr, "sample data: %s\n", error.c_str());
      std::exit(1);
    }
  }
  return temporary;
}

// Loads the code files and opens the stores of the program folder; the code of every instrument.
inline std::vector<foundation::StockCode> LoadSampleCodes() {
  marketdata::LoadPinyinAbbreviations();
  marketdata::LoadStockFiles("");
  marketdata::OpenAllMarketStores();
  std::vector<foundation::CStockRecord*> stocks;
  marketdata::GetAllStocks(&stocks, 0);
  std::vector<foundation::StockCode> codes;
  for (const foundation::CStockRecord* stock : stocks) codes.push_back(stock->Code());
  return codes;
}

}  // namespace benchsupport
