#include "foundation/SiteSettings.h"

#include <QtCore/QByteArray>
#include <QtCore/QCryptographicHash>
#include <QtCore/QRandomGenerator>
#include <QtNetwork/QPasswordDigestor>
#include <algorithm>
#include <random>
#include <sys/stat.h>

#include "foundation/IniFile.h"
#include "foundation/NibbleText.h"
#include "foundation/ProgramPaths.h"
#include "foundation/DirectoryOps.h"
#include "platform/Gbk.h"
#include "platform/Profile.h"

namespace foundation {
namespace {

constexpr std::size_t kMaxValueChars = 4095;
constexpr std::string_view kMarketWords[] = {"行情", "期货", "资讯", "外汇", "港股", "外盘", "交易"};

// Digest of a password text: marker 0 (never the first byte of the older form), form 1.
constexpr std::byte kDigestMarker{0};
constexpr std::byte kDigestForm{1};
constexpr int kSaltBytes = 16;
constexpr int kKeyBytes = 32;
constexpr int kDigestRounds = 20000;

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

QByteArray DeriveKey(std::string_view text, const QByteArray& salt) {
  const std::string gbk = platform::Utf8ToGbk(text);
  return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256,
                                            QByteArray(gbk.data(), static_cast<int>(gbk.size())),
                                            salt, kDigestRounds, kKeyBytes);
}

std::string DigestText(std::string_view text) {
  QByteArray salt(kSaltBytes, '\0');
  QRandomGenerator::system()->generate(salt.begin(), salt.end());
  const QByteArray key = DeriveKey(text, salt);
  std::vector<std::byte> record{kDigestMarker, kDigestForm};
  for (char c : salt) record.push_back(static_cast<std::byte>(c));
  for (char c : key) record.push_back(static_cast<std::byte>(c));
  return EncodeNibbleText(record);
}

// The reversible form (the older stored form and the servers' form): a random non-zero byte r
// before the text, each byte then XOR the plain byte before it.
std::string ScrambleBytes(std::string_view bytes) {
  std::vector<std::byte> chained;
  chained.reserve(bytes.size() + 1);
  chained.push_back(static_cast<std::byte>(QRandomGenerator::global()->bounded(1, 256)));
  for (const char c : bytes) chained.push_back(static_cast<std::byte>(c));
  for (std::size_t i = chained.size() - 1; i >= 1; --i) chained[i] ^= chained[i - 1];
  std::string letters = EncodeNibbleText(chained);
  std::fill(chained.begin(), chained.end(), std::byte{0});
  return letters;
}

std::string UndoOldScramble(const std::vector<std::byte>& bytes) {
  std::string text;
  std::byte previous = bytes.empty() ? std::byte{0} : bytes[0];
  for (std::size_t i = 1; i < bytes.size(); ++i) {
    previous = bytes[i] ^ previous;
    text += static_cast<char>(previous);
  }
  return platform::GbkToUtf8(text);
}

bool ConstantTimeEqual(const QByteArray& a, const QByteArray& b) {
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  for (int i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

}  // namespace

std::string_view KindMarketWord(int kind) {
  return (kind >= 1 && kind <= 7) ? kMarketWords[kind - 1] : kMarketWords[0];
}

int ReadIniBinary(std::string_view section, std::string_view key, std::span<std::byte> out,
                  std::string_view file) {
  std::fill(out.begin(), out.end(), std::byte{0});
  const std::string path(file);
  if (path.empty() || !IsExistingFile(path)) return 0;
  std::string text = platform::ReadProfileString(path, section, key, "");
  if (text.size() > kMaxValueChars) text.resize(kMaxValueChars);
  if (text.empty()) return 0;
  const std::vector<std::byte> bytes = DecodeLetterPairs(text);
  std::copy_n(bytes.begin(), std::min(bytes.size(), out.size()), out.begin());
  return static_cast<int>(text.size());
}

int WriteIniBinary(std::string_view section, std::string_view key, std::span<const std::byte> data,
                   std::string_view file) {
  return WriteIniString(section, key, EncodeNibbleText(data), file);
}

std::string ScrambleText(std::string_view text) { return DigestText(text); }

std::string ScrambleWireText(std::string_view text) { return ScrambleBytes(platform::Utf8ToGbk(text)); }

std::string ScrambleWireTextTwice(std::string_view text) {
  std::string once = ScrambleWireText(text);
  std::string twice = ScrambleBytes(once);
  std::fill(once.begin(), once.end(), '\0');
  return twice;
}

std::string UnscrambleWireText(std::string_view letters) { return UndoOldScramble(DecodeLetterPairs(letters)); }

std::string ScrambleTextTwice(std::string_view text) {
  // The inner digest is made with a fixed salt so that the outer one can be verified.
  const QByteArray key = DeriveKey(text, QByteArray("password-text"));
  std::vector<std::byte> inner;
  for (char c : key) inner.push_back(static_cast<std::byte>(c));
  return DigestText(EncodeNibbleText(inner));
}

bool VerifyScrambledText(std::string_view text, std::string_view stored) {
  const std::vector<std::byte> bytes = DecodeLetterPairs(stored);
  if (bytes.empty()) return false;
  if (bytes[0] != kDigestMarker) return UndoOldScramble(bytes) == text;
  if (bytes.size() != 2 + kSaltBytes + kKeyBytes || bytes[1] != kDigestForm) return false;
  const QByteArray salt(reinterpret_cast<const char*>(bytes.data() + 2), kSaltBytes);
  const QByteArray key(reinterpret_cast<const char*>(bytes.data() + 2 + kSaltBytes), kKeyBytes);
  return ConstantTimeEqual(DeriveKey(text, salt), key);
}

bool VerifyScrambledTextTwice(std::string_view text, std::string_view stored) {
  const std::vector<std::byte> bytes = DecodeLetterPairs(stored);
  if (!bytes.empty() && bytes[0] != kDigestMarker) {
    // The older form scrambled the scrambled text again.
    const std::string once = UndoOldScramble(bytes);
    return VerifyScrambledText(text, once);
  }
  const QByteArray key = DeriveKey(text, QByteArray("password-text"));
  std::vector<std::byte> inner;
  for (char c : key) inner.push_back(static_cast<std::byte>(c));
  return VerifyScrambledText(EncodeNibbleText(inner), stored);
}

std::string CSiteSettings::GetFileName() const {
  return GetPathByKind(path_kind::kSetting) + std::string(kSiteSettingsFile);
}

std::string CSiteSettings::FileOr(std::string_view file) const {
  return file.empty() ? GetFileName() : std::string(file);
}

int CSiteSettings::LoadPublic(SitePublicBlock& block, std::string_view file) const {
  const std::string path = FileOr(file);
  if (!IsExistingFile(path)) return 1;
  SitePublicBlock read;
  const int chars = ReadIniBinary(kSitePublicSection, kSitePublicSection, read.Bytes(), path);
  if (chars == 0) return 0;
  read.UpgradeLayout();
  read.DefaultKindChoice();
  block = read;
  return chars;
}

int CSiteSettings::SavePublic(const SitePublicBlock& block, std::string_view file) {
  return WriteIniBinary(kSitePublicSection, kSitePublicSection, block.Bytes(), FileOr(file));
}

int CSiteSettings::ReadSite(std::string_view siteName, CommParams& out, int kind,
                            std::string_view file) {
  if (siteName.empty() || siteName == kSitePublicSection || StartsWith(siteName, "代理")) return 0;
  const std::string path = FileOr(file);
  std::array<std::byte, CommParams::kFileBytes> bytes{};
  if (ReadIniBinary(siteName, siteName, bytes, path) == 0) return 0;
  CommParams params = ReadCommParams(bytes);
  if (params.version == 0) {
    params.version = 1;
    if (!params.legacyAddress.empty()) params.address = params.legacyAddress;
    WriteSite(siteName, params, path);
  }
  out = params;
  if (kind == kAnySiteKind) return 1;
  return (!params.address.empty() && StartsWith(params.siteName, KindMarketWord(kind))) ? 1 : 0;
}

int CSiteSettings::WriteSite(std::string_view siteName, const CommParams& params,
                             std::string_view file) {
  return WriteIniBinary(siteName, siteName, WriteCommParams(params), FileOr(file));
}

int CSiteSettings::ListSites(std::vector<std::string>& names, int kind, std::string_view file) {
  names.clear();
  const std::string path = FileOr(file);
  std::vector<std::string> sections;
  ReadIniKeyNames(std::nullopt, sections, path);
  for (const std::string& section : sections) {
    CommParams params;
    if (ReadSite(section, params, kind, path)) names.push_back(section);
  }
  return static_cast<int>(names.size());
}

int CSiteSettings::PickRandomSite(CommParams& out, int kind, std::string_view file) {
  std::vector<std::string> names;
  if (ListSites(names, kind, file) == 0) return 0;
  std::uniform_int_distribution<std::size_t> pick(0, names.size() - 1);
  std::mt19937 generator(static_cast<unsigned>(std::random_device{}()));
  return ReadSite(names[pick(generator)], out, kind, file);
}

int CSiteSettings::NextSite(std::string_view currentName, CommParams& out, int kind,
                            std::string_view file, std::string* outSection) {
  std::vector<std::string> names;
  ListSites(names, kind, file);
  const auto it = std::find(names.begin(), names.end(), currentName);
  if (it == names.end()) return 0;
  const auto next = (it + 1 == names.end()) ? names.begin() : it + 1;
  if (!ReadSite(*next, out, kind, file)) return 0;
  if (outSection != nullptr) *outSection = *next;
  return 1;
}

std::string CSiteSettings::GetPublicField(const SitePublicBlock& block, int kind) {
  return block.SiteName(kind);
}

int CSiteSettings::SetPublicField(std::string_view siteName, int kind, std::string_view file) {
  const std::string path = FileOr(file);
  SitePublicBlock block;
  if (LoadPublic(block, path) == 0) return 0;
  block.SetSiteName(kind, siteName);
  return SavePublic(block, path);
}

int CSiteSettings::LoadSiteForKind(CommParams& params, int kind, SitePublicBlock* publicBlock,
                                   std::string_view file) {
  const std::string path = FileOr(file);
  if (!IsExistingFile(path)) return (!params.address.empty() && params.port != 0) ? 1 : 0;
  SitePublicBlock local;
  SitePublicBlock& block = publicBlock ? *publicBlock : local;
  LoadPublic(block, path);
  CommParams site;
  if (!ReadSite(block.SiteName(kind), site, kind, path)) return 0;
  return ApplySite(params, &site, &block);
}

int CSiteSettings::ApplySite(CommParams& target, const CommParams* site,
                             const SitePublicBlock* publicBlock) {
  if (site == nullptr) return 0;
  target.siteName = site->siteName;
  target.address = site->address;
  target.port = site->port;
  if (publicBlock != nullptr && publicBlock->CommonValues()) {
    target.siteOption = publicBlock->CommonOption();
    target.siteText1 = publicBlock->CommonText1();
    target.siteText2 = publicBlock->CommonText2();
  } else {
    target.siteOption = site->siteOption;
    target.siteText1 = site->siteText1;
    target.siteText2 = site->siteText2;
  }
  return 1;
}

int CSiteSettings::GetPreferredKind() {
  SitePublicBlock block;
  if (LoadPublic(block) == 0) return 1;
  block.DefaultKindChoice();
  return block.KindChoiceSum();
}

int CSiteSettings::ReadSiteEntry(std::string_view section, SiteEntry& out, int index) {
  const std::string path = GetFileName();
  const std::string prefix(kSiteListPrefix);
  std::string where(section);
  if (index < 0) {
    std::string current =
        platform::ReadProfileString(path, section, prefix + "_Cur_Server", "");
    current = std::string(platform::Utf8Prefix(current, 127));
    where = current;
    index = 0;
  }
  const std::string n = std::to_string(index);
  out.name = platform::ReadProfileString(path, where, prefix + "_Name" + n, "");
  out.address = platform::ReadProfileString(path, where, prefix + "_Address" + n, "");
  out.port = platform::ReadProfileInt(path, where, prefix + "_Port" + n, 8001);
  out.virtualPath = platform::ReadProfileString(path, where, prefix + "_HttpVirtualPath" + n, "");
  return out.address.empty() ? -1 : index;
}

}  // namespace foundation
