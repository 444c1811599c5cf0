#include "info/browse/InfoAttachLinks.h"

#include <QtCore/QString>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "childframe/RequestTag.h"
#include "foundation/CStockRecord.h"
#include "foundation/InfoSites.h"
#include "info/browse/CDlgZQInfoDataBrowse.h"
#include "info/browse/DlgDownloadAttachFile.h"
#include "info/service/DlgLQZiXunInfo.h"
#include "info/service/ZiXunUserGrade.h"

namespace info {
namespace {

namespace ib = info_browser;
namespace f = info_field;

constexpr std::size_t kAttachPathField = 75;
constexpr std::size_t kAttachPathBytes = 80;
constexpr std::size_t kAttachStart = 155;
constexpr std::size_t kAttachLength = 159;

std::string AttachUpperAscii(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

// The requester keys of the download dialogs: never 0, never the same twice in a row.
std::int32_t NextAttachRequester() {
  static std::int32_t next = 0x41000000;
  if (++next <= 0) next = 1;
  return next;
}

}  // namespace

CDlgDownloadAttachFile*& InfoAttachDialog() {
  static CDlgDownloadAttachFile* dialog = nullptr;
  return dialog;
}

bool& InfoAttachConnects() {
  static bool connects = true;
  return connects;
}

bool MakeAttachmentFile(const InfoIndexRecord& item, long number, std::size_t entries, AttachmentFile& out) {
  const std::span<const std::byte> record(item);
  const std::int32_t indexNo = InfoWord(record, f::kIndexNo);
  if (indexNo != 0) {
    if (number != 0) --number;
    if (number < 0 || static_cast<std::size_t>(number) >= entries) return false;
    char text[48];
    std::snprintf(text, sizeof text, "%d%3d", static_cast<int>(indexNo), static_cast<int>(number + 1));
    std::string name = text;
    std::replace(name.begin(), name.end(), ' ', '0');
    if (name.size() >= kAttachNameLimit + 1) name = name.substr(name.size() - kAttachNameLimit);
    out.name = std::move(name);
    out.entry = static_cast<std::size_t>(number);
    return true;
  }
  if (number < 0 || number >= InfoAttachmentCount(record) || static_cast<std::size_t>(number) >= entries) return false;
  // The folder part of the item's own file.
  const char* path = reinterpret_cast<const char*>(item.data() + kAttachPathField);
  const std::string field(path, strnlen(path, kAttachPathBytes));
  const std::size_t slash = field.find_last_of("/\\");
  const std::string folder = slash == std::string::npos ? std::string() : field.substr(0, slash + 1);
  const std::size_t word = f::kAttachmentIds + 4 * static_cast<std::size_t>(number);
  const std::string name = folder + std::to_string(InfoWord(record, word));
  if (name.size() > kAttachNameLimit) return false;
  out.name = name;
  out.entry = static_cast<std::size_t>(number);
  return true;
}

std::vector<std::string> InfoLinkParts(std::string_view url, std::string_view keyword) {
  const std::string upper = AttachUpperAscii(url);
  const std::size_t at = upper.find(keyword);
  if (at == std::string::npos) return {};
  std::vector<std::string> parts;
  const std::string rest(url.substr(at));
  std::size_t start = 0;
  for (std::size_t amp; (amp = rest.find('&', start)) != std::string::npos; start = amp + 1) {
    parts.push_back(rest.substr(start, amp - start));
  }
  parts.push_back(rest.substr(start));
  return parts;
}

// --- The browser's handlers ---

int CDlgZQInfoDataBrowse::DownloadAttachment(int number) {
  m_attachmentIndex = number;
  if (m_attachmentItem == nullptr) return 0;
  AttachmentFile file;
  if (!MakeAttachmentFile(*m_attachmentItem, number, m_attachments.size(), file)) return 0;
  InfoIndexRecord copy = *m_attachmentItem;
  std::fill_n(copy.begin() + kAttachPathField, kAttachPathBytes, std::byte{0});
  std::memcpy(copy.data() + kAttachPathField, file.name.data(), std::min(file.name.size(), kAttachNameLimit));
  std::fill_n(copy.begin() + kAttachStart, 4, std::byte{0});
  std::fill_n(copy.begin() + kAttachLength, 4, std::byte{0});

  // One download dialog at a time: an earlier one goes.
  CDlgDownloadAttachFile*& slot = InfoAttachDialog();
  if (slot != nullptr) {
    CDlgDownloadAttachFile* earlier = slot;
    if (earlier->IsCreated()) {
      earlier->OnCancel();
    } else {
      slot = nullptr;
      delete earlier;
    }
    // A dialog still closing is no longer the browser's.
    if (slot == earlier) slot = nullptr;
  }
  const std::int32_t requester = NextAttachRequester();
  foundation::StockCode code;
  const foundation::StockCode* codePointer = nullptr;
  if (m_stockRecord != nullptr) {
    code = m_stockRecord->Code();
    codePointer = &code;
  }
  std::vector<std::byte> request = foundation::BuildInfoFileRequest(
      codePointer, static_cast<std::uint8_t>(childframe::AdvanceRequestTag(0)), ib::kAttachmentRequest, m_pathKey,
      static_cast<std::uint32_t>(requester), copy.data(), m_listFile, m_listKey, m_sourceFile);
  if (request.empty()) return 0;
  auto* dialog = new CDlgDownloadAttachFile(nullptr, &slot, kAttachmentTemplate);
  slot = dialog;
  dialog->SetNoConnection(!InfoAttachConnects());
  dialog->SetCaption(kAttachCaption);
  dialog->SetLabel(kAttachLabel);
  dialog->SetFileName(m_attachments[file.entry].name);
  dialog->SetPreparedRequest(std::move(request));
  dialog->SetRequester(requester);
  if (!dialog->CreateAndShow()) {
    slot = nullptr;
    delete dialog;
    return 0;
  }
  return 1;
}

void CDlgZQInfoDataBrowse::TakeAttachmentAnswer(std::span<const std::byte> data) {
  if (m_attachmentIndex < 0 || static_cast<std::size_t>(m_attachmentIndex) >= m_attachments.size()) return;
  OpenDataAsTempFile(data, m_attachments[static_cast<std::size_t>(m_attachmentIndex)].name);
}

platform::LResult CDlgZQInfoDataBrowse::OnClickUrl(platform::WParam wParam, platform::LParam lParam) {
  // Load notices carry numbers, not addresses.
  if (wParam != 0) return 0;
  const char* address = reinterpret_cast<const char*>(lParam);
  if (address == nullptr) return 1;
  const std::string url = address;
  if (const std::vector<std::string> parts = InfoLinkParts(url, kAttachLinkWord); !parts.empty()) {
    if (parts.size() < 2) return 0;
    DownloadAttachment(static_cast<int>(std::strtol(parts[1].c_str(), nullptr, 10)));
    return 1;
  }
  if (!InfoLinkParts(url, kGradeLinkWord).empty()) {
    OnUpgradeGrade();
    return 1;
  }
  if (const std::vector<std::string> parts = InfoLinkParts(url, kReservationLinkWord); !parts.empty()) {
    if (parts.size() < 2) return 0;
    CDlgLQZiXunInfo dialog(nullptr);
    dialog.SetMode(2);
    dialog.SetPreselected(static_cast<std::int32_t>(std::strtol(parts[1].c_str(), nullptr, 10)));
    dialog.DoModal();
    return 1;
  }
  return 1;
}

void CDlgZQInfoDataBrowse::OnUpgradeGrade() { RunGradeWizard(0, 0); }

}  // namespace info
