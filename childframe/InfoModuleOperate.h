#pragma once
// "Info Module Operate Message": the record by which the information windows talk to the page
// frame (sent with wParam 0 and the record in lParam): a query for the page's information view
// (operation 30786) and the three steps by which the frame takes a new favourite or learns that a
// favourites or search file became empty (30756, 30757, 30758). The information service installs
// the frame's answers; without them the frame answers 0. User-interface thread only.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/Messages.h"

namespace childframe {

class CZQChildFrame;

inline constexpr std::int32_t kInfoOperationInfoView = 30786;
inline constexpr std::int32_t kInfoOperationFavourite1 = 30756;
inline constexpr std::int32_t kInfoOperationFavourite2 = 30757;
inline constexpr std::int32_t kInfoOperationFavourite3 = 30758;
inline constexpr std::int32_t kInfoRequestChange = 1;
inline constexpr std::int32_t kInfoRequestQuery = 8;
inline constexpr std::int32_t kInfoPointerFavourite = 1;  // a 520-byte favourite record
inline constexpr std::int32_t kInfoPointerEmptied = 2;    // an InfoEmptiedFile
inline constexpr std::int32_t kInfoPointerListFile = 3;   // an InfoListFile (a favourites file kept)

// The file that became empty: its group ("我的收藏" or "我的检索") and its base name.
struct InfoEmptiedFile {
  std::string folder;
  std::string name;
};

// A favourites or search file that took a record: its group, base name, tree kind and full path.
struct InfoListFile {
  std::string folder;
  std::string name;
  std::int32_t kind = 0;
  std::string path;
  std::int32_t first = 0;
  std::int32_t second = 0;
};

struct InfoModuleOperation {
  platform::WindowHandle sender = 0;
  std::int32_t requestKind = 0;
  std::int32_t operation = 0;
  std::int32_t value = 0;
  platform::MessageId message = 0;
  std::int32_t pointerKind = 0;
  const void* pointer = nullptr;
};

platform::MessageId InfoModuleOperateMessage();

using InfoModuleOperateHook = std::function<platform::LResult(CZQChildFrame& frame, const InfoModuleOperation& record)>;
InfoModuleOperateHook InstallInfoModuleOperate(InfoModuleOperateHook hook);
// The frame's answer to a record; 0 for null or without the installed answers.
platform::LResult RunInfoModuleOperate(CZQChildFrame& frame, const InfoModuleOperation* record);

}  // namespace childframe
