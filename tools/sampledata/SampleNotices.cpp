#include "tools/sampledata/SampleNotices.h"

#include "foundation/InfoSites.h"
#include "foundation/StockCode.h"
#include "platform/AtomicFile.h"
#include "platform/ByteWriter.h"
#include "platform/FileBytes.h"

namespace sampledata {
namespace {

struct SampleNotice {
  std::uint32_t date;
  std::uint32_t time;
  const char* title;
};
constexpr SampleNotice kSampleNotices[] = {
    {20231228, 93000, "关于元旦假期休市安排的公告"},
    {20231229, 103000, "沪深交易所发布年末交易提示"},
    {20231229, 150500, "盘后公告：多家公司披露业绩预告"},
};

}  // namespace

bool WriteSampleNotices(bool force, std::string* error) {
  const std::string folder = foundation::GetInfoFavoritesPath("实时解盘");
  const std::string path = folder + "当前实时公告.fav";
  if (folder.empty() || (!force && platform::IsRegularFile(path))) return !folder.empty();
  platform::ByteWriter writer;
  const auto code = foundation::StockCode(0x1101, "600000").ToBytes();
  for (const SampleNotice& notice : kSampleNotices) {
    const std::size_t start = writer.Size();
    writer.WriteZeros(3);
    writer.WriteU32LE(notice.date);
    writer.WriteU32LE(notice.time);
    writer.WriteGbkText(notice.title, 64);
    writer.WriteZeros(start + 256 - writer.Size());
    writer.WriteBytes(std::span<const std::byte>(code));
    writer.WriteGbkText(std::string(foundation::kInfoKeyIntraday) + ";本地资讯; ;infopath.ini", 256);
  }
  if (!platform::WriteFileAtomically(path, writer.ToString())) {
    if (error != nullptr) *error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace sampledata
