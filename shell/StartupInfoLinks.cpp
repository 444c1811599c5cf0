#include "shell/StartupInfoLinks.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "html/DlgAutoInfoPrompt.h"
#include "info/browse/CDlgZQInfoDataBrowse.h"
#include "info/browse/DlgDownloadAttachFile.h"
#include "info/browse/InfoBrowseRecords.h"
#include "info/newsbar/CDynNewsBar.h"
#include "info/service/InfoPageViews.h"
#include "info/service/NewsTreeCtrl.h"

namespace startup {
namespace {

// The style of a list of kept records (a favourites or notice file).
constexpr std::uint8_t kRecordListMode = 45;
constexpr char kNoticeTitle[] = "当前实时公告";

std::vector<info::InfoFileRecord> RecordsOfBytes(const std::vector<std::byte>& bytes, std::int32_t count) {
  std::vector<info::InfoFileRecord> records;
  for (std::size_t at = 0; at + info::kInfoFileRecordBytes <= bytes.size() && records.size() < static_cast<std::size_t>(std::max(0, count));
       at += info::kInfoFileRecordBytes) {
    info::InfoFileRecord record{};
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), info::kInfoFileRecordBytes, record.begin());
    records.push_back(record);
  }
  return records;
}

void ShowTreeEntryInBrowser(const info::InfoBrowserRequest& request) {
  const std::vector<info::InfoFileRecord> records = RecordsOfBytes(request.records, request.count);
  // A favourites entry lists its file's records; an address entry (style -1) the address's list.
  // The information mines of an instrument list its dated titles with the chosen one selected.
  info::CDlgZQInfoDataBrowse::Open(request.parent, request.address, request.preselect, request.stock, request.dayGroups,
                                   nullptr, request.title, request.path, std::string(), request.sourceFile,
                                   records.empty() ? nullptr : records.data(),
                                   static_cast<int>(records.size()), static_cast<std::uint8_t>(request.style),
                                   static_cast<std::uint8_t>(request.mode));
}

void ShowNoticesInBrowser(QWidget* parent, const std::vector<newsbar::NoticeRecord>& notices,
                          const newsbar::NoticeRecord* preselect) {
  // The notice file's records are the browser's kept records, byte for byte.
  static_assert(newsbar::kNoticeRecordBytes == info::kInfoFileRecordBytes);
  info::CDlgZQInfoDataBrowse::Open(parent, std::string(), preselect, nullptr, nullptr, nullptr, kNoticeTitle, kNoticeTitle,
                                   std::string(), std::string(), notices.empty() ? nullptr : notices.data(),
                                   static_cast<int>(notices.size()), kRecordListMode, 0);
}

}  // namespace

void InstallInfoBrowserLinks(bool on) {
  if (!on) {
    info::InstallShowInfoBrowser({});
    newsbar::InstallNoticeOpener({});
    html::InstallInfoPromptServices({});
    return;
  }
  info::InstallShowInfoBrowser(&ShowTreeEntryInBrowser);
  newsbar::InstallNoticeOpener(&ShowNoticesInBrowser);
  html::InfoPromptServices services;
  services.selectIndex = [](std::int32_t index) { info::InfoBrowserSelectIndex() = index; };
  // A server prompt's item opens the information-tree page and fetches its column's titles there.
  services.openInfoTreeBrowser = [](bool) { return info::OpenInfoTreePage(info::InfoBrowseContent{}) != nullptr; };
  services.showTitleDownload = [](const std::string& section, const std::string& key) {
    return info::OpenColumnTitlesDownload(section, key) != 0;
  };
  html::InstallInfoPromptServices(std::move(services));
}

}  // namespace startup
