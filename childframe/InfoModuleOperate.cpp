#include "childframe/InfoModuleOperate.h"

#include <utility>

namespace childframe {
namespace {

InfoModuleOperateHook& InfoModuleOperateSlot() {
  static InfoModuleOperateHook hook;
  return hook;
}

}  // namespace

platform::MessageId InfoModuleOperateMessage() {
  static const platform::MessageId message = platform::RegisterMessage("Info Module Operate Message");
  return message;
}

InfoModuleOperateHook InstallInfoModuleOperate(InfoModuleOperateHook hook) {
  return std::exchange(InfoModuleOperateSlot(), std::move(hook));
}

platform::LResult RunInfoModuleOperate(CZQChildFrame& frame, const InfoModuleOperation* record) {
  if (record == nullptr || !InfoModuleOperateSlot()) return 0;
  return InfoModuleOperateSlot()(frame, *record);
}

}  // namespace childframe
