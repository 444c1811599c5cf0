#pragma once
// Where information (news, company profiles, commentary, reports) comes from and where it is
// kept: the information provider of the current quote site, the information name of each
// market, the URL templates of "infopath.ini", the local information folders, the download
// stamps of "DownLoadCfg.cfg" and the request records that ask the servers for information and
// settings files.
//
// Provider, column and settings-file names reach these functions from server answers; each one
// that becomes part of a path must be a plain name (no separator, not "." or ".."), or the
// function refuses it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/StockCode.h"

namespace foundation {

// Key formats of the kinds of information ("%s" stands for the market's information name).
inline constexpr char kInfoKeyIntraday[] = "%s分时资讯路径";
inline constexpr char kInfoKeyAfterClose[] = "%s盘后资讯路径";
inline constexpr char kInfoKeyF10[] = "%sF10资讯路径";
inline constexpr char kInfoKeyFeatured[] = "%s特色资讯路径";
inline constexpr char kInfoKeyReports[] = "%s报表资讯路径";
inline constexpr char kInfoPathFile[] = "infopath.ini";
inline constexpr char kDownloadCfgFile[] = "DownLoadCfg.cfg";

// The provider of the current quote site (cached after the first call); empty when none is known.
std::string GetInfoProviderName();
// Makes name the current provider; with save, stores it for the current quote site.
void SetInfoProviderName(std::string_view name, bool save);
// Forgets the cached provider (a new program folder, tests).
void ResetInfoProviderName();

// The information name of a market under the current provider.
std::string GetMarketInfoFolderName(MarketType type);
std::string GetMarketInfoFolderName(MarketType type, std::string_view provider);

// The template with "$jys" and "$code" filled in for the code (lower-cased first); unchanged
// without a code.
std::string ExpandInfoUrl(std::string_view urlTemplate, const StockCode* code);

// The four fields naming where a kind of information lives.
struct InfoPathFields {
  std::string keyFormat;
  std::string provider;
  std::string key;   // the column folder
  std::string file;  // the settings file, "infopath.ini" when the text has no fourth field
};
InfoPathFields ParseInfoPathEntry(std::string_view value);
// Joined with ";", each empty field written as one blank.
std::string JoinInfoPathFields(std::string_view keyFormat, std::string_view provider, std::string_view key,
                               std::string_view file);

// True for a name usable as one path component: not empty, no '/', '\\' or ':', not "." or "..".
bool IsPlainPathName(std::string_view name);

// What MakeInfoFileDir and MakeInfoItemFileDir resolve.
struct InfoFileLocation {
  std::string url;
  std::string folder;       // with its trailing '/'
  std::string contentKind;  // third field of the value, e.g. "html"
};
// Resolves the URL, content kind and folder of a kind of information for a code. wantValue: read
// the value of "infopath.ini" (or file) for the URL and content kind. 1, or 0 when the provider,
// key or file is missing or not a plain name, or when the value is missing (a missing key is then
// written with an empty value so that the file lists it).
int MakeInfoFileDir(const StockCode* code, std::string_view keyFormat, InfoFileLocation& out, bool wantValue,
                    std::string_view provider, std::string_view key, std::string_view file,
                    std::string_view baseFolder = {});
// As MakeInfoFileDir for one item of an index: record, when given, is the item's 256-byte record.
int MakeInfoItemFileDir(const StockCode* code, const std::byte* record, std::string_view keyFormat,
                        InfoFileLocation& out, bool wantValue, std::string_view provider, std::string_view key,
                        std::string_view file, std::string_view baseFolder = {});

// Local information folders (created, with their trailing '/').
std::string GetInfoFolder();
std::string GetUserInfoDir();
std::string GetInfoSearchDir();
// "Favorites/" for an empty sub-folder; empty for a sub-folder that is not a plain name.
std::string GetInfoFavoritesPath(std::string_view subFolder);

// The 16-byte download stamp of a received file.
using DownloadStamp = std::array<std::byte, 16>;
// Reads the stamp of folder + name from folder + cfg: 1 with stamp set; 0 (stamp untouched)
// when there is none. When the file itself is gone its section is deleted.
int ReadDownloadStamp(DownloadStamp& stamp, std::string_view folder, std::string_view name,
                      std::string_view cfg = kDownloadCfgFile);
// Records the stamp of folder + name; 1 on success.
int WriteDownloadStamp(const DownloadStamp& stamp, std::string_view folder, std::string_view name,
                       std::string_view cfg = kDownloadCfgFile);

// Request records (empty for "no record").
// An information file request (types 0x0501 to 0x0504 and 0x0507); record is the item's
// 256-byte record or null.
std::vector<std::byte> BuildInfoFileRequest(const StockCode* code, std::uint8_t tag, std::uint16_t type,
                                            std::string_view keyFormat, std::uint32_t requestKey,
                                            const std::byte* record, std::string_view provider,
                                            std::string_view key, std::string_view file);
// A settings file request (type 0x0405) for the file at path.
std::vector<std::byte> BuildConfigFileRequest(std::string_view path, std::uint8_t tag, std::uint16_t value,
                                              std::uint16_t kind, int flag);
// A file download request (type 0x0505) for the file at path.
std::vector<std::byte> BuildFileDownloadRequest(std::string_view path, std::uint8_t tag, bool skipStamp,
                                                std::uint32_t stampValue, std::uint16_t value16);

}  // namespace foundation
