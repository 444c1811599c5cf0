// The sector menus over whatever the sector definition files and the report-tab files hold: the
// input's first byte chooses the file ("block.def", "UsrDefblock.def", "ReportTab.ini" or
// "ReportTabUsr.ini"), the rest is its content. Whatever the bytes, the menus stay inside their
// command ranges, and resolving a command touches nothing of the record but its name and market.

#include <QtCore/QCoreApplication>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/ProgramPaths.h"
#include "pages/BlockMenu.h"
#include "platform/Profile.h"
#include "settings/BlockStore.h"
#include "tests/support/FuzzSupport.h"

namespace {

const char* const kFiles[] = {"block.def", "UsrDefblock.def", "ReportTab.ini", "ReportTabUsr.ini"};

std::string FileOf(std::uint8_t reader) {
  if (reader < 2) return settings::GetBlockFolder() + kFiles[reader];
  return foundation::GetPathByKind(foundation::path_kind::kSetting) + kFiles[reader];
}

std::size_t CountItems(const std::vector<controls::BuiltMenuItem>& items) {
  std::size_t count = 0;
  for (const controls::BuiltMenuItem& item : items) count += item.popup ? CountItems(item.children) : (item.separator ? 0 : 1);
  return count;
}

void CheckIds(const std::vector<controls::BuiltMenuItem>& items, std::uint32_t first, std::uint32_t last) {
  for (const controls::BuiltMenuItem& item : items) {
    if (item.popup) {
      CheckIds(item.children, first, last);
    } else if (!item.separator && item.command != pages::kCommandSystemSectors && (item.command < first || item.command > last)) {
      std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  testsupport::MakeFuzzApplication<QCoreApplication>("block_menu_fuzz");
  testsupport::FuzzProgramFolder("block_menu_fuzz");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto input = testsupport::SplitReaderInput(data, size, 4);
  if (!input) return 0;
  for (std::uint8_t reader = 0; reader < 4; ++reader) testsupport::WriteFuzzFile(FileOf(reader), {});
  testsupport::WriteFuzzFile(FileOf(input->reader), input->bytes);
  platform::ClearProfileCache();

  std::vector<controls::BuiltMenuItem> users;
  pages::BuildBlockMenu(nullptr, &users, 26237, 241, "a", false, {}, "block.def");
  if (CountItems(users) > pages::kUserSectorMenuItems) std::abort();
  CheckIds(users, 26237, 26256);
  std::vector<controls::BuiltMenuItem> categories;
  pages::BuildBlockMenu(nullptr, &categories, 26265, 242, "a", false, {}, "block.def");
  if (CountItems(categories) > 301) std::abort();
  CheckIds(categories, 26265, 26564);
  std::vector<controls::BuiltMenuItem> files;
  pages::BuildBlockMenu(nullptr, &files, 41224, 242, {}, false, {}, "block.def", pages::BlockMenuStyle::kPlainMenu);
  CheckIds(files, 41237, 41437);
  if (!categories.empty() && categories.size() > 3 && categories[3].popup) {
    std::vector<controls::BuiltMenuItem> one;
    pages::BuildBlockMenu(nullptr, &one, 26265, 242, {}, false, categories[3].text, "block.def");
    CheckIds(one, 26265, 26564);
  }
  for (std::uint32_t command : {26237u, 26240u, 26265u, 26270u, 26400u, 26564u}) {
    settings::CodeRecord record;
    record.kind = 130;
    record.flags = 0x8200;
    record.code.marketType = 0x1101;
    const int mask = command < 26265 ? 241 : 242;
    pages::BuildBlockMenu(&record, nullptr, command, mask, {}, false, {}, "block.def");
    if (record.kind != 130 || record.flags != 0x8200) std::abort();
  }
  return 0;
}
