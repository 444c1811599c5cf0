#include "commands/SectorMenus.h"

#include "childframe/CZQChildFrame.h"
#include "childframe/FrameHooks.h"
#include "commands/CommandTargets.h"
#include "foundation/ProgramPaths.h"
#include "pages/BlockMenu.h"
#include "pages/CChildFrameSplit.h"
#include "pages/PageFile.h"
#include "platform/MessageBox.h"
#include "platform/Messages.h"
#include "platform/Profile.h"
#include "settings/BlockStore.h"
#include "settings/CurrentStock.h"
#include "frame/RegisteredMessages.h"

namespace commands {
namespace {

constexpr int kLayoutFileKind = 24;

int OpenSectorListOf(childframe::CZQChildFrame& frame, std::string_view name) {
  settings::ViewRequestBlock block;
  block.SetText(name);
  const platform::LResult opened = platform::SendMessage(frame.Handle(), frame::CompileDragDataMessage(),
                                                         childframe::kSectorListCode,
                                                         reinterpret_cast<platform::LParam>(&block));
  if (opened == 0) SayNotAvailable("板块列表");
  return 1;
}

int OpenLayoutFile(std::string_view text) {
  // The text names a file of the layout folder and nothing outside it.
  const std::string name = pages::PlainPageFileName(std::string(text));
  if (name.empty()) return 0;
  auto* frame = dynamic_cast<pages::CChildFrameSplit*>(childframe::OpenPageByCommand(kLayoutPageCommand));
  if (frame == nullptr) return 0;
  frame->SetOptionWord(frame->OptionWord() | pages::kLayoutOpenedOption);
  std::string error;
  const std::string path = foundation::GetPathByKind(foundation::path_kind::kSplitStockPoolDir) + name;
  if (!frame->LoadLayoutFile(path, 0, 0, kLayoutFileKind, &error)) {
    platform::MessageBox(frame, error.empty() ? "版面文件无法打开：" + name : error);
  }
  return 1;
}

}  // namespace

std::string SectorMenuFile(std::uint32_t placeholder) {
  switch (placeholder) {
    case 41223: return "block.1";
    case 41224: return "block.2";
    case 41225: return "block.3";
    default: return {};
  }
}

std::vector<BuiltMenuItem> SectorCategoryItems(std::uint32_t firstCommand, std::string_view file,
                                               std::string_view current) {
  std::vector<BuiltMenuItem> items;
  pages::BuildBlockMenu(nullptr, &items, firstCommand, pages::kCategorySectorMask, current, false, {}, file,
                        pages::BlockMenuStyle::kPlainMenu);
  return items;
}

int OnAllMenuMessage(childframe::CZQChildFrame& frame, std::uint32_t command, std::string_view text) {
  if (text.empty()) return 0;
  if (command >= kFirstSectorItemCommand && command <= kLastSectorItemCommand) return OpenSectorListOf(frame, text);
  if (command >= kFirstLayoutCommand && command <= kLastLayoutCommand) return OpenLayoutFile(text);
  return 0;
}

}  // namespace commands
