#include "info/browse/InfoTreePanel.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "foundation/StockCode.h"
#include "info/browse/CDlgZQInfoDataBrowse.h"
#include "info/browse/DlgDownloadAttachFile.h"
#include "info/service/InfoPageViews.h"
#include "settings/CurrentStock.h"

namespace info {
namespace {

std::vector<InfoFileRecord> TreeRecordsOf(const InfoBrowseContent& content) {
  std::vector<InfoFileRecord> records;
  const std::size_t count = static_cast<std::size_t>(std::max(0, content.recordCount));
  for (std::size_t at = 0; at + kInfoFileRecordBytes <= content.records.size() && records.size() < count;
       at += kInfoFileRecordBytes) {
    InfoFileRecord record{};
    std::copy_n(content.records.begin() + static_cast<std::ptrdiff_t>(at), kInfoFileRecordBytes, record.begin());
    records.push_back(record);
  }
  return records;
}

}  // namespace

QWidget* CreateInfoTreePanel(QWidget* owner) {
  auto* panel = new CDlgZQInfoDataBrowse(owner, nullptr, nullptr, info_browser::kEmbeddedTemplate, true);
  panel->SetOwnerView(owner);
  if (!panel->Create(info_browser::kEmbeddedTemplate, owner)) {
    delete panel;
    return nullptr;
  }
  panel->show();
  return panel;
}

void LoadInfoTreeContent(CDlgZQInfoDataBrowse& panel, const InfoBrowseContent& content) {
  const std::vector<InfoFileRecord> records = TreeRecordsOf(content);
  const std::vector<InfoIndexRecord>* titles = content.titles.empty() ? nullptr : &content.titles;
  const foundation::CStockRecord* stock =
      content.stock.IsNull() ? nullptr : settings::GetStockInfo(&content.stock, false);
  const int pick = content.values[0];
  const void* preselect = nullptr;
  if (!records.empty()) {
    if (pick >= 0 && static_cast<std::size_t>(pick) < records.size()) preselect = &records[static_cast<std::size_t>(pick)];
  } else if (titles != nullptr && pick >= 0 && static_cast<std::size_t>(pick) < titles->size()) {
    preselect = &(*titles)[static_cast<std::size_t>(pick)];
  }
  panel.ShowInfo(content.address, preselect, stock, nullptr, titles, content.title, content.path, content.text1,
                 content.text2, records.empty() ? nullptr : records.data(), static_cast<int>(records.size()),
                 content.style);
}

bool ShowColumnTitlesInTreePage(std::span<const std::byte> answer) {
  InfoBrowseContent content;
  return ReadColumnTitles(answer, content) && OpenInfoTreePage(content) != nullptr;
}

void InstallInfoTreePanel(bool on) {
  if (!on) {
    InstallInfoBrowsePanel({});
    InstallColumnTitlesAnswerHandler({});
    return;
  }
  InfoBrowsePanelHooks hooks;
  hooks.create = &CreateInfoTreePanel;
  hooks.loadContent = [](QWidget* panel, const InfoBrowseContent& content) {
    if (auto* browser = qobject_cast<CDlgZQInfoDataBrowse*>(panel)) LoadInfoTreeContent(*browser, content);
  };
  InstallInfoBrowsePanel(std::move(hooks));
  InstallColumnTitlesAnswerHandler(
      [](std::span<const std::byte> answer, const std::string&) { return ShowColumnTitlesInTreePage(answer); });
}

}  // namespace info
