// The information addresses and the information commands of the page frame.

#include "childframe/InfoAddresses.h"

#include <QtCore/QCoreApplication>
#include <cstdio>
#include <memory>
#include <vector>

#include "childframe/CZQChildFrame.h"
#include "childframe/RequestSender.h"
#include "foundation/NibbleText.h"
#include "foundation/OutsideLibraries.h"
#include "foundation/ProgramPaths.h"
#include "foundation/SiteSettings.h"
#include "platform/ByteReader.h"
#include "settings/CSysConfig.h"
#include "frame/CMainFrame.h"
#include "frame/RegisteredMessages.h"

namespace childframe {
namespace {

constexpr char kLoopBack[] = "127.0.0.1";
constexpr std::int32_t kFirstOperation = 0x000A0000;
constexpr std::int32_t kInfoCommandOperation = 0x10000;
constexpr std::uint32_t kInfoRequestFlags = 4;
constexpr std::size_t kCommandNameBytes = 16;
constexpr std::size_t kMaxCommandCodes = 4096;

struct InfoSiteBinding {
  foundation::CDownloadLibrary library;
  char title[128] = {};
  char prefix[64] = {};
  std::string profile;
};

std::string Compose(std::string_view address, std::string_view path, std::string_view query) {
  std::string url = "http://" + std::string(address) + "/";
  if (path.empty()) return url;
  url += path;
  if (!query.empty()) url += std::string(query) + "&";
  return url;
}

std::string NameAt(std::span<const std::byte> record, std::size_t offset) {
  platform::ByteReader reader(record);
  std::string name;
  if (!reader.Seek(offset) || !reader.ReadGbkText(kCommandNameBytes, name)) return {};
  return name;
}

}  // namespace

foundation::CDownloadLibrary* GetInfoSiteLibrary() {
  static std::unique_ptr<InfoSiteBinding> binding;
  if (!binding) {
    binding = std::make_unique<InfoSiteBinding>();
    std::snprintf(binding->title, sizeof binding->title, "%s", kInfoSiteList);
    std::snprintf(binding->prefix, sizeof binding->prefix, "%s", "资讯");
  }
  // A library that is missing now may be installed later: binding is tried again until it holds.
  if (!binding->library.IsLoaded()) {
    binding->profile = settings::GetProfileFilePath();
    if (binding->library.Bind() != 0) {
      DownloadRequest first;
      first.text1 = binding->profile.c_str();
      first.siteName = binding->title;
      first.operationBits = kFirstOperation;
      binding->library.RunOperation(&first);
    }
  }
  return binding->library.IsLoaded() ? &binding->library : nullptr;
}

std::string BuildInfoUrl(std::string_view query, std::string_view path) {
  GetInfoSiteLibrary();
  if (QCoreApplication::instance() == nullptr) return Compose(kLoopBack, "info/Info.dll?GetInfo&", {});
  foundation::CSiteSettings sites;
  foundation::SiteEntry entry;
  if (sites.ReadSiteEntry(kInfoSiteList, entry, -1) < 0) return Compose(kLoopBack, "info/Info.dll?Info&", {});
  const std::string chosen = entry.virtualPath.empty() ? std::string(path) : entry.virtualPath;
  return Compose(entry.address, chosen, query);
}

int CZQChildFrame::OnInfoCommand(std::span<const std::byte> record) {
  if (record.empty()) return 0;
  const std::string base = BuildInfoUrl("OrvInfoCommand", "info/Info.dll?");
  std::vector<std::string> names;
  platform::ByteReader reader(record);
  std::uint16_t type = 0;
  reader.ReadU16LE(type);
  const std::uint16_t block = type & 0x0F00;
  const std::uint16_t low = type & 0x000F;
  if (block == 0x0900 || block == 0x0A00) {
    names.push_back(NameAt(record, 16));
  } else if (block == 0x0B00) {
    names.push_back(NameAt(record, 23));
  } else if (low == 2 && block == 0x0100) {
    std::int16_t count = 0;
    reader.Seek(20);
    reader.ReadI16LE(count);
    for (int i = 0; reader.Ok() && i < count && static_cast<std::size_t>(i) < kMaxCommandCodes; ++i) {
      foundation::StockCode code;
      if (!foundation::ReadStockCode(reader, code)) break;
      names.push_back(code.GetCodeText());
    }
  } else if (low == 2 && block == 0x0200) {
    foundation::StockCode code;
    reader.Seek(16);
    if (foundation::ReadStockCode(reader, code)) names.push_back(code.GetCodeText());
  } else if (low == 9) {
    names.push_back("下载公式");
  }
  const std::string parameter = base + foundation::EncodeMarkedNibbleText(record);
  std::vector<DownloadItem> items;
  for (const std::string& name : names) items.push_back({name.c_str(), parameter.c_str()});

  foundation::CDownloadLibrary* library = GetInfoSiteLibrary();
  if (library == nullptr) return 0;
  const std::string folder = foundation::GetPathByKind(foundation::path_kind::kDownloadDataTemp);
  const std::string program = foundation::GetAppDirectory();
  CMainFrame* main = CMainFrame::Instance();
  DownloadRequest operation;
  operation.text1 = base.c_str();
  operation.text2 = folder.c_str();
  operation.kind = 1;
  operation.window = main != nullptr ? main->MessageHandle() : 0;
  operation.message = frame::DownloadOtherMessage();
  operation.flag = 1;
  operation.text3 = program.c_str();
  operation.text4 = folder.c_str();
  operation.operationBits = kInfoCommandOperation;
  operation.items = items.data();
  operation.itemCount = static_cast<std::int32_t>(items.size());
  library->RunOperation(&operation);
  return 1;
}

int CZQChildFrame::SendInfoRequest(std::span<const std::byte> packet) {
  return SendRequestAutoKind(packet, kInfoRequestFlags, 0);
}

}  // namespace childframe
