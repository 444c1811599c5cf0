#include "frame/FolderChooser.h"

#include "frame/CMainFrame.h"
#include "platform/FilePicker.h"

namespace frame {

std::string BrowseForFolder(const std::string& title, std::uint32_t) {
  platform::FilePickRequest request;
  request.open = true;
  request.pickFolder = true;
  request.title = title;
  const platform::FilePickReply reply = platform::PickFiles(CMainFrame::Instance(), request);
  if (!reply.accepted || reply.paths.empty() || reply.paths.front().empty()) return {};
  std::string folder = reply.paths.front();
  if (folder.back() != '/') folder += '/';
  return folder;
}

}  // namespace frame
