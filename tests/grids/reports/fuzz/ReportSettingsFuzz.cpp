// The quote report table's settings are the user's files and may hold anything: the captions of
// "TableColMap.cfg" and the ranking items of the profile section "排名菜单项目" are read within the
// bytes given, a caption never exceeds 127 bytes, an item's texts never their 32, and items that
// cannot be read are skipped.

#include <QtCore/QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "foundation/ProgramPaths.h"
#include "grids/reports/CaptionMap.h"
#include "grids/reports/Rankings.h"
#include "platform/AtomicFile.h"
#include "platform/Gbk.h"
#include "platform/ProgramFolder.h"
#include "platform/Profile.h"
#include "tests/support/MemoryFolder.h"

namespace {

struct Setup {
  Setup() { platform::SetProgramFolder(folder.path().toStdString()); }
  QTemporaryDir folder{testsupport::MemoryFolderTemplate(QStringLiteral("report_settings_fuzz"))};
};

void CheckCaptions(const settings::CodeRecord& record) {
  for (const auto& [field, caption] : grids::ReadCaptionOverrides(grids::GetCaptionMapPath(), &record)) {
    if (caption.empty() || platform::Utf8ToGbk(caption).size() > grids::kCaptionMaxBytes) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Setup setup;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::string folder = foundation::GetPathByKind(foundation::path_kind::kSetting);
  platform::WriteFileAtomically(grids::GetCaptionMapPath(), bytes);
  // The same bytes as the ranking section of a profile.
  const std::string profile = folder + "FennoStar.ini";
  platform::WriteFileAtomically(profile, platform::Utf8ToGbk("[排名菜单项目]\n") + bytes);
  platform::ClearProfileCache();

  for (const std::uint16_t type : {0x1101, 0x1102, 0x1203, 0x5A00, 0x0100}) {
    settings::CodeRecord market;
    market.code.marketType = type;
    CheckCaptions(market);
  }
  for (const char* name : {"银行板块", "ST", "证券"}) {
    settings::CodeRecord sector;
    sector.flags = 0x300;
    sector.SetName(name);
    CheckCaptions(sector);
  }

  const std::vector<grids::RankingItemRecord> items = grids::ReadRankingItems(profile);
  for (const grids::RankingItemRecord& item : items) {
    if (platform::Utf8ToGbk(item.firstText).size() > 32 || platform::Utf8ToGbk(item.secondText).size() > 32) std::abort();
    int direction = -1;
    if (grids::FindRankingItem(items, item.firstCommand, &direction) == nullptr && item.firstCommand != 0) std::abort();
    (void)grids::StepRankingField(item.fieldId, true, false, items);
    (void)grids::StepRankingField(item.fieldId, false, true, items);
  }
  return 0;
}
