#pragma once
// The links of an information item's page: the attachments of a server item (asked for in a
// download dialog), the grade wizard and the column reservation. The browser's handlers
// (CDlgZQInfoDataBrowse::DownloadAttachment, OnClickUrl, OnUpgradeGrade) are defined in
// InfoAttachLinks.cpp.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "info/browse/InfoBrowseRecords.h"

namespace info {

inline constexpr char kAttachLinkWord[] = "ZQINFOATTATCH";
inline constexpr char kGradeLinkWord[] = "ZQINFOQUICKUPDATE";
inline constexpr char kReservationLinkWord[] = "ZQINFORESERVATION";
inline constexpr char kAttachCaption[] = "下载附件";
inline constexpr char kAttachLabel[] = "附件名称";
// The widest file name the item's path field holds.
inline constexpr std::size_t kAttachNameLimit = 79;

// Where attachment `number` of an item lies. With an index number the file is the index number
// and the attachment's number in three digits (numbers 0 and 1 both name the first); without one
// it is the attachment's id in the folder of the item's own file. `entry` is the attachment entry
// whose name is shown. false for a number outside the item's attachments or its `entries`.
struct AttachmentFile {
  std::string name;  // as the path field holds it (GBK)
  std::size_t entry = 0;
};
bool MakeAttachmentFile(const InfoIndexRecord& item, long number, std::size_t entries, AttachmentFile& out);

// Whether the browser's download dialogs open their own information connection (true; tests that
// deliver the answers themselves turn it off).
bool& InfoAttachConnects();

// The fields of a link after its keyword ("…&KEYWORD&2…" split at "&" from the keyword on), the
// keyword found without regard to case; empty when the text does not hold it.
std::vector<std::string> InfoLinkParts(std::string_view url, std::string_view keyword);

}  // namespace info
