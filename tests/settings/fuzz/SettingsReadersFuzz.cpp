// The readers of settings and site files, one per value of the input's first byte: the server
// sites of "Communication.ini" and its public block, the connection-parameter record, the
// information files and index answers, zip archives, the page-style file, the colour and font
// schemes, the help texts and INI text as the profile reader parses it. Whatever the bytes, no
// reader may read or write outside them, nor write outside the program folder. The seeds are the
// settings files of a prepared program folder.

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtGui/QGuiApplication>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "foundation/ArchiveUnpack.h"
#include "foundation/CommParamsFile.h"
#include "foundation/HelpText.h"
#include "foundation/InfoFiles.h"
#include "foundation/InfoSites.h"
#include "foundation/ProgramPaths.h"
#include "foundation/SiteSettings.h"
#include "foundation/WindowStyleFile.h"
#include "platform/ProfileDocument.h"
#include "settings/CPageStyle.h"
#include "settings/CSysConfig.h"
#include "settings/SchemeFiles.h"
#include "tests/support/FuzzSupport.h"

namespace {

enum Reader : std::uint8_t {
  kSiteFile,
  kCommParams,
  kInfoRecords,
  kInfoIndexAnswer,
  kSavedInfoList,
  kZipArchive,
  kWindowStyle,
  kColorScheme,
  kFontScheme,
  kHelpText,
  kProfileText,
  kReaderCount
};

const std::string& Folder() { return testsupport::FuzzProgramFolder("settings_readers_fuzz"); }

bool Prepare() {
  // Fonts and cursors of the configuration need the application of a display.
  static QGuiApplication* application = testsupport::MakeFuzzApplication<QGuiApplication>("settings_readers_fuzz");
  (void)application;
  Folder();
  return testsupport::WriteSmallSample(true);
}

std::string Setting(const char* name) { return foundation::GetPathByKind(foundation::path_kind::kSetting) + name; }

std::string_view Text(std::span<const std::byte> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

void ReadSites(const std::string& file) {
  foundation::CSiteSettings sites;
  foundation::SitePublicBlock block;
  sites.LoadPublic(block, file);
  for (int kind = 1; kind <= 7; ++kind) {
    std::vector<std::string> names;
    sites.ListSites(names, kind, file);
    CommParams site;
    for (const std::string& name : names) sites.ReadSite(name, site, kind, file);
    sites.PickRandomSite(site, kind, file);
    sites.NextSite(names.empty() ? std::string() : names.front(), site, kind, file);
    CommParams params = foundation::MakeCommParams();
    sites.LoadSiteForKind(params, kind, &block, file);
    foundation::CSiteSettings::ApplySite(params, &site, &block);
    foundation::CSiteSettings::GetPublicField(block, kind);
  }
}

}  // namespace

// The font configuration library keeps caches for the life of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\nleak:libdbus\n"; }

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  if (!Prepare()) return 0;
  const testsupport::FuzzSeed seeds[] = {
      {kSiteFile, "Setting/*.ini", 4},
      {kInfoRecords, "**/*.dat", 2},
      {kWindowStyle, "Setting/*.ini", 2},
      {kColorScheme, "Setting/*.cfg", 2},
      {kFontScheme, "Setting/*.cfg", 2},
      {kHelpText, "Setting/*.cfg", 2},
      {kProfileText, "Setting/*.ini", 3},
      {kZipArchive, "**/*.zip", 2},
  };
  return testsupport::SeedFirstCorpus(Folder(), argc, argv, seeds);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = Prepare();
  const std::optional<testsupport::ReaderInput> input = testsupport::SplitReaderInput(data, size, kReaderCount);
  if (!ready || !input) return 0;
  const std::span<const std::byte> bytes = input->bytes;
  switch (input->reader) {
    case kSiteFile: {
      const std::string file = Setting("fuzzSites.ini");
      testsupport::WriteFuzzFile(file, bytes);
      ReadSites(file);
      break;
    }
    case kCommParams: {
      const CommParams params = foundation::ReadCommParams(bytes);
      foundation::WriteCommParams(params);
      break;
    }
    case kInfoRecords: {
      for (const foundation::InfoRecord& record : foundation::ReadInfoRecords(bytes)) {
        foundation::InfoRecordTitle(record);
        foundation::InfoRecordDate(record);
      }
      std::set<std::string> names;
      foundation::ParseNameLines(Text(bytes), names);
      foundation::ParseInfoPathEntry(Text(bytes));
      break;
    }
    case kInfoIndexAnswer: {
      std::vector<foundation::InfoRecord> records;
      std::vector<foundation::InfoRecordGroup> groups;
      for (int command : {80, 96, 101, 105, 130}) foundation::ReadInfoIndexAnswer(command, bytes, &records, &groups);
      if (bytes.size() >= 20) foundation::GetInfoRequestLabel(bytes.subspan(20));
      break;
    }
    case kSavedInfoList: {
      const std::string file = Folder() + "saved.fav";
      testsupport::WriteFuzzFile(file, bytes);
      foundation::LoadFixedRecords520(file);
      foundation::InfoRecord record{};
      foundation::IsEntryInList520(record, file);
      QFile::remove(QString::fromStdString(file));
      break;
    }
    case kZipArchive: {
      const std::string archive = Folder() + "input.zip";
      const std::string target = Folder() + "unpacked/";
      testsupport::WriteFuzzFile(archive, bytes);
      foundation::ArchiveUnpackOptions options;
      options.maxEntries = 64;
      options.maxEntryBytes = 1 << 20;
      options.maxTotalBytes = 4 << 20;
      foundation::UnpackArchive(archive, target, options);
      QDir(QString::fromStdString(target)).removeRecursively();
      break;
    }
    case kWindowStyle: {
      testsupport::WriteFuzzFile(settings::GetWindowStyleIniPath(), bytes);
      foundation::CWindowStyleFile file;
      foundation::PageStyle style;
      file.ReadCurrentStyle(style);
      settings::CSysConfig config;
      config.LoadPageStyle();
      break;
    }
    case kColorScheme:
    case kFontScheme: {
      const settings::TemplateKind kind =
          input->reader == kColorScheme ? settings::TemplateKind::kColor : settings::TemplateKind::kFont;
      testsupport::WriteFuzzFile(settings::GetTemplateFilePath(kind), bytes);
      settings::CSysConfig config;
      config.LoadDefaults();
      std::vector<std::string> names;
      settings::GetTemplateNames(names, kind);
      for (const std::string& name : names) {
        if (kind == settings::TemplateKind::kColor) {
          settings::ApplyColorScheme(config, name);
        } else {
          settings::ApplyFontScheme(config, name);
        }
      }
      break;
    }
    case kHelpText: {
      const std::string file = Setting("fuzzHelp.cfg");
      testsupport::WriteFuzzFile(file, bytes);
      for (const char* key : {"1", "100", "HELP", ""}) foundation::LookupHelpText(file, key);
      break;
    }
    case kProfileText: {
      platform::ProfileDocument document(Text(bytes));
      for (const std::string& section : document.SectionNames()) {
        for (const auto& [key, value] : document.Entries(section)) document.Find(section, key);
      }
      document.Set("节", "键", "值");
      document.Serialize();
      break;
    }
    default:
      break;
  }
  return 0;
}
