// The information tree and the left information page: when the information server announces the
// user's services the page frame asks it for the list of services open to the user, with the check
// value of the list it holds; the reply becomes the page "leftinfo.htm", entries of "InfoTree.ini"
// and the shared service tables, and the left tree bar reloads its information tab.

#include <QtCore/QFileInfo>
#include <cstdlib>
#include <map>
#include <memory>

#include "childframe/CZQChildFrame.h"
#include "childframe/FrameAnswerWindows.h"
#include "childframe/InfoServiceTables.h"
#include "childframe/InfoUserSettings.h"
#include "childframe/LeftInfoPage.h"
#include "childframe/ServerFiles.h"
#include "foundation/CommManager.h"
#include "foundation/IniFile.h"
#include "foundation/InfoSites.h"
#include "foundation/ProgramPaths.h"
#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"
#include "platform/Profile.h"
#include "platform/ProfileDocument.h"
#include "settings/CSysConfig.h"
#include "frame/CMainFrame.h"
#include "frame/RegisteredMessages.h"

namespace childframe {
namespace {

constexpr std::uint32_t kGradeBlockCode = 35;
constexpr platform::WParam kLeftPageRebuiltSubCode = 110;
constexpr char kTreeSection[] = "_系统信息_";
constexpr char kPlaceholderPage[] = "正在下载,请稍候......";
constexpr char kNoGradeText[] = "您没有申请任何青禾等级，无法浏览资讯内容。";
constexpr std::size_t kMaxUserNumber = 64;
constexpr const char* kRequiredColumns[] = {"l_service_no", "vc_service_name", "l_color", "l_title",
                                            "vc_service_site"};
constexpr const char* kOptionalColumns[] = {"c_view_type", "l_crc_zx", "vc_link", "l_reservation_no"};

std::string SettingFolder() { return foundation::GetPathByKind(foundation::path_kind::kSetting); }

// The page's file name: the grade prefix (from the grade component) is part of it, so only a
// prefix that keeps it a plain name is used.
std::string PageName() {
  const std::string name = GetFrameAnswerWindows().GradePrefix() + "leftinfo.htm";
  return foundation::IsPlainPathName(name) ? name : std::string();
}

// The value of a column in a row; null when the column is missing or too short.
const std::string* Cell(const foundation::InfoColumnMap& table, const char* column, std::size_t row) {
  auto it = table.find(column);
  if (it == table.end() || row >= it->second.size()) return nullptr;
  return &it->second[row];
}

bool IsNumber(const std::string& text, long& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  out = std::strtol(text.c_str(), &end, 10);
  return end != text.c_str() && *end == '\0';
}

// The answer of the services table in map form: each column the server sent, by its name, with
// its values in row order (no values for an answer without rows).
foundation::InfoColumnMap TableMap(const foundation::CZiXunTable& table) {
  foundation::InfoColumnMap map;
  const std::vector<std::string>& columns = table.GetAnswerColumns();
  for (std::size_t j = 0; j < columns.size(); ++j) {
    std::vector<std::string>& values = map[columns[j]];
    values.clear();
    table.GetColumnValues(static_cast<int>(j), values);
  }
  return map;
}

// The body of a 0x0D04 answer (length at 16, body from 20), when the answer holds it whole.
bool ReadServicesBody(std::span<const std::byte> answer, std::span<const std::byte>& body) {
  platform::ByteReader reader(answer);
  std::uint32_t length = 0;
  return reader.Seek(16) && reader.ReadU32LE(length) && reader.ReadBytes(length, body);
}

void ReloadTreeBar() {
  if (CMainFrame::Instance() == nullptr) return;
  GetFrameAnswerWindows().ReloadInfoTree(SettingFolder() + "InfoTree.ini");
}

void SendToGradeDialog(const CommEvent* event) {
  const platform::WindowHandle dialog = GetFrameAnswerWindows().GradeDialog();
  if (dialog != 0 && platform::IsWindowAlive(dialog)) {
    platform::SendMessage(dialog, frame::CommDataMessage(), 0, reinterpret_cast<platform::LParam>(event));
  }
}

struct Folder {
  std::string name;
  std::vector<std::string> entries;  // the folder rows' names and numbers
  std::vector<std::string> items;    // item lines
};

}  // namespace

void CZQChildFrame::ForwardGradeTable(const CommEvent* event) {
  if (event == nullptr || event->state != comm_event::kAnswerComplete || event->answer == nullptr) return;
  std::span<const std::byte> body;
  const std::span<const std::byte> answer(event->answer, static_cast<std::size_t>(std::max(0, event->totalLength)));
  if (!ReadServicesBody(answer, body)) return;
  const platform::WindowHandle window = GetFrameAnswerWindows().GradeBlockWindow();
  if (window == 0 || !platform::IsWindowAlive(window)) return;
  platform::ByteWriter block;
  block.WriteU32LE(kGradeBlockCode);
  block.WriteU32LE(static_cast<std::uint32_t>(body.size() + 8));
  block.WriteBytes(body);
  const std::vector<std::byte> bytes = block.TakeBytes();
  // Sent, not posted: the block is freed only after the receiver returned.
  platform::SendMessage(window, frame::CommonMessage(), bytes.size(),
                        reinterpret_cast<platform::LParam>(bytes.data()));
}

void CZQChildFrame::HandleInfoServices(const CommEvent* event, std::span<const std::byte> answer) {
  ForwardGradeTable(event);
  SendToGradeDialog(event);
  foundation::CCommChannel* channel = foundation::GetCommManager().FindByHandle(event->handle);
  if (channel == nullptr) return;
  const std::string name = PageName();
  if (name.empty()) return;
  const std::uint32_t check = ReadLastUpdated(name);
  const std::string page = SettingFolder() + name;
  if (!QFileInfo::exists(QString::fromStdString(page))) WriteTextFile(kPlaceholderPage, page);
  if (CMainFrame::Instance() == nullptr) return;
  ReloadTreeBar();
  std::string user = GetFrameAnswerWindows().UserNumber();
  if (user.size() > kMaxUserNumber) user.resize(kMaxUserNumber);
  // The department stays the table's default: the terminal does not know the user's branch.
  const std::string department = m_userServices.GetRequestFields()[0].defaultValue;
  const std::vector<std::string> values = {department, user, std::to_string(static_cast<std::int32_t>(check))};
  const std::vector<std::byte> packet =
      foundation::BuildZiXunPacket(m_userServices.FormatRequest(values), m_userServices.GetFunctionNo(), Token());
  foundation::SendZiXunRequest(packet, Token());
  // The user's department, name, grade and application methods, for the grade wizard.
  const std::vector<std::byte> userPacket =
      foundation::BuildZiXunPacket(m_userInfo.FormatRequest(std::vector<std::string>{user}), m_userInfo.GetFunctionNo(), Token());
  foundation::SendZiXunRequest(userPacket, Token());
}

void CZQChildFrame::HandleInfoReply(const CommEvent* event, std::span<const std::byte> answer) {
  SendToGradeDialog(event);
  std::uint32_t token = 0;
  std::span<const std::byte> data;
  if (!foundation::ReadInfoForwardAnswer(answer, token, data) || token != Token()) return;
  std::span<const std::byte> packet;
  std::string error;
  // Only the services table's and the user table's own answers are taken; a notice or an error
  // answer builds nothing.
  foundation::ZiXunPacketHeader header;
  if (foundation::UnwrapZiXunAnswer(data, packet, error) == 0 && header.Read(packet)) {
    if (header.function == m_userServices.GetFunctionNo() && m_userServices.ParseAnswer(packet) == 1) {
      BuildLeftInfoTree(TableMap(m_userServices), event);
    } else if (header.function == m_userInfo.GetFunctionNo() && m_userInfo.ParseAnswer(packet) == 1) {
      FillInfoUserRights(m_userInfo);
    }
  }
  platform::PostMessage(Handle(), frame::GetOrvMainMessage(),
                        frame::GetOrvMainMessage() + kLeftPageRebuiltSubCode, 0);
}

void CZQChildFrame::BuildLeftInfoTree(const foundation::InfoColumnMap& reply, const CommEvent* event) {
  if (event == nullptr) return;
  const std::string name = PageName();
  if (name.empty()) return;
  const std::string folder = SettingFolder();
  const std::string page = folder + name;
  if (GetFrameAnswerWindows().GradePrefix().empty()) {
    std::string help = platform::ReadProfileString(settings::GetProfileFilePath(), "LQ_ZXINFO_HELP",
                                                   "NO_ZIXUN_INFO", "");
    WriteTextFile(help.empty() ? std::string(kNoGradeText) : help, page);
    return;
  }
  if (reply.size() < 2) {
    WriteTextFile("", page);
    return;
  }
  const std::string* crc = Cell(reply, "l_crc_zx", 0);
  if (crc != nullptr && *crc == "-1") return;  // the list has not changed since the value sent
  // A reply without the required columns changes nothing: the tables, the page and the stored
  // check value stay, so the next announcement asks for the whole list again.
  for (const char* column : kRequiredColumns) {
    if (reply.count(column) == 0) return;
  }
  foundation::InfoColumnMap table = reply;
  for (const char* column : kOptionalColumns) table.try_emplace(column);
  CInfoServiceTables& tables = GetInfoServiceTables();
  tables.Clear();

  const std::size_t rows = table["vc_service_site"].size();
  std::map<std::string, Folder> folders;
  for (std::size_t row = 0; row < rows; ++row) {
    const std::string* site = Cell(table, "vc_service_site", row);
    const std::string* rowName = Cell(table, "vc_service_name", row);
    const std::string* number = Cell(table, "l_service_no", row);
    if (site == nullptr || site->size() != 1 || rowName == nullptr || rowName->empty() || number == nullptr) continue;
    Folder& f = folders[*site];
    if (f.entries.empty()) f.name = *rowName;
    f.entries.push_back(*rowName);
    f.entries.push_back(*number);
    tables.AddName(*rowName, 0);
  }

  std::vector<std::string> pageOrder;
  int running = 1;
  const std::string treeFile = folder + "InfoTree.ini";
  for (std::size_t row = 0; row < rows; ++row) {
    const std::string* site = Cell(table, "vc_service_site", row);
    const std::string* itemName = Cell(table, "vc_service_name", row);
    const std::string* colour = Cell(table, "l_color", row);
    const std::string* number = Cell(table, "l_service_no", row);
    long serviceNumber = 0;
    if (site == nullptr || site->size() <= 1 || itemName == nullptr || itemName->empty() || colour == nullptr ||
        number == nullptr || !IsNumber(*number, serviceNumber)) {
      continue;
    }
    auto owner = folders.find(site->substr(0, 1));
    if (owner == folders.end()) continue;
    if (owner->second.items.empty()) pageOrder.push_back(owner->first);
    long colourValue = 0;
    IsNumber(*colour, colourValue);
    const auto cell = [&](const char* column) {
      const std::string* value = Cell(table, column, row);
      return value != nullptr ? *value : std::string();
    };
    InfoItemFields fields;
    fields.name = *itemName;
    fields.serviceNumber = std::to_string(serviceNumber);
    fields.colour = InfoColourText(colourValue);
    fields.viewType = cell("c_view_type");
    fields.reservation = cell("l_reservation_no");
    fields.link = cell("vc_link");
    fields.titleFlag = cell("l_title");
    owner->second.items.push_back(MakeInfoItemLine(fields));
    const std::string& no = fields.serviceNumber;
    if (platform::IsValidProfileKey(*itemName)) {
      foundation::WriteIniString(kTreeSection, *itemName, no + "\\" + no + ";" + no + "\\%s", treeFile);
    }
    tables.SetService(*itemName, {no, fields.reservation.empty() ? "0" : fields.reservation, SafeInfoLink(fields.link)});
    tables.SetTitleFlag(no, fields.titleFlag.empty() ? "1" : fields.titleFlag);
    tables.SetServiceName(no, *itemName);
    if (tables.HasName(*itemName)) tables.RenumberName(*itemName, running++);
  }

  std::string joined;
  int folderIndex = 0;
  for (const std::string& key : pageOrder) {
    const Folder& f = folders[key];
    if (f.items.empty()) continue;
    joined += BuildLeftInfoPage(f.name, f.items, folder, folderIndex++) + "\r\n";
  }
  WriteTextFile(FillPageTemplate(folder + "Main.txt", "@@@Body@@@", joined), page);
  if (crc != nullptr && !crc->empty()) {
    long value = 0;
    IsNumber(*crc, value);
    WriteLastUpdated(name, static_cast<std::uint32_t>(value));
  }
  ReloadTreeBar();
}

}  // namespace childframe
