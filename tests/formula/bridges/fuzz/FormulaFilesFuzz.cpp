// The readers of the formula files, one per value of the input's first byte: formula source files
// (".fml"), condition task files, the help of the built-in functions ("FunctionHelp.cfg") and the
// "DllFile" container of an outside input library. Whatever the bytes, no reader may read or
// write outside them. The seeds are the formula and help files of a prepared program folder.

#include <QtCore/QDir>
#include <QtCore/QFile>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "formula/bridges/CalcRequest.h"
#include "formula/bridges/DllInputLibraries.h"
#include "formula/bridges/TaskFiles.h"
#include "formula/compiler/FunctionHelp.h"
#include "outside/Teskel/FormulaSetFile.h"
#include "platform/Gbk.h"
#include "tests/support/FuzzSupport.h"
#include "tools/sampledata/FunctionHelpTexts.h"

namespace {

enum Reader : std::uint8_t { kFormulaSet, kTaskFile, kFunctionHelp, kDllContainer, kReaderCount };

constexpr char kTaskExtension[] = ".tsk";

const std::string& Folder() { return testsupport::FuzzProgramFolder("formula_files_fuzz"); }

bool Prepare() {
  Folder();
  std::string error;
  return sampledata::WriteFunctionHelp(&error) && sampledata::WriteSettingsFiles(false, &error);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  if (!Prepare()) return 0;
  const testsupport::FuzzSeed seeds[] = {
      {kFormulaSet, "**/*.fml", 2},
      {kFunctionHelp, "**/FunctionHelp.cfg", 1},
  };
  return testsupport::SeedFirstCorpus(Folder(), argc, argv, seeds);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = Prepare();
  const std::optional<testsupport::ReaderInput> input = testsupport::SplitReaderInput(data, size, kReaderCount);
  if (!ready || !input) return 0;
  const std::span<const std::byte> bytes = input->bytes;
  switch (input->reader) {
    case kFormulaSet: {
      std::vector<std::string> problems;
      const std::vector<teskel::FormulaSource> sources = teskel::ParseFormulaSet(
          platform::GbkToUtf8(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())), &problems);
      // What is read is written the same way again.
      teskel::ParseFormulaSet(teskel::FormatFormulaSet(sources), nullptr);
      break;
    }
    case kTaskFile: {
      const std::string path = formula::TaskFilePath("fuzz", kTaskExtension);
      if (path.empty()) break;
      testsupport::WriteFuzzFile(path, bytes);
      formula::TaskHeader header;
      formula::ReadTaskHeader("fuzz", &header, kTaskExtension);
      formula::CalcRequest request;
      std::vector<formula::TaskEntry> entries;
      formula::TransferTaskFile(1, "fuzz", &header, &request, &entries, kTaskExtension);
      std::vector<std::string> names;
      std::vector<std::unique_ptr<formula::TaskHeader>> headers;
      std::vector<std::unique_ptr<formula::CalcRequest>> requests;
      formula::LoadAllTasks(&names, &headers, &requests, kTaskExtension);
      break;
    }
    case kFunctionHelp:
      testsupport::WriteFuzzFile(formula::FunctionHelpPath(), bytes);
      for (const char* section : {"MA", "CROSS", "函数", ""}) {
        for (const char* key : {"说明", "用法", "1", ""}) formula::ReadFunctionHelp(section, key);
      }
      break;
    case kDllContainer: {
      std::span<const std::byte> image;
      formula::UnwrapDllFile(bytes, image);
      break;
    }
    default:
      break;
  }
  return 0;
}
