#pragma once
// The server sites of "Communication.ini" in the settings folder: one section per site holding
// its connection parameters as letter-pair text, the public block of common settings, the
// numbered site lists, and the letter-pair and password-text helpers of the same family.
//
// A site belongs to a connection kind when the name stored in its record begins with the kind's
// market word; sections whose names begin with "代理" and the public section are never sites.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/CommParamsFile.h"
#include "foundation/IniStore.h"

namespace foundation {

inline constexpr std::string_view kSiteSettingsFile = "Communication.ini";
inline constexpr std::string_view kSitePublicSection = "站点公共信息";
inline constexpr std::string_view kSiteListPrefix = "Socket/Http/Https";
// Connection kind that accepts every site when records are read.
inline constexpr int kAnySiteKind = 20;

// The market word of a connection kind ("行情" for 1 and any value outside 1 to 7).
std::string_view KindMarketWord(int kind);

// Clears `out`, reads the value (at most 4095 characters), decodes it and copies at most
// out.size() bytes. The number of characters read; 0 when the value is missing or empty.
int ReadIniBinary(std::string_view section, std::string_view key, std::span<std::byte> out,
                  std::string_view file);
// Writes the bytes as letter pairs (EncodeNibbleText); 1 on success.
int WriteIniBinary(std::string_view section, std::string_view key, std::span<const std::byte> data,
                   std::string_view file);

// Password texts. The stored form is letter-pair text of a one-way salted digest (a zero
// marker byte, a form byte, 16 bytes of salt and a 32-byte key), so the password cannot be read
// back from the file. Two calls for the same text give different results.
std::string ScrambleText(std::string_view text);
// The same digest, made from the digest text of `text` again.
std::string ScrambleTextTwice(std::string_view text);
// Whether `stored` was made from `text` by ScrambleText (or by the older reversible form, whose
// first byte is never zero; such a text should be stored again in the new form).
bool VerifyScrambledText(std::string_view text, std::string_view stored);
bool VerifyScrambledTextTwice(std::string_view text, std::string_view stored);

// The reversible form in which a quote server takes passwords (the password change): a random
// non-zero byte before the text's GBK bytes, every byte after it XOR the byte before it, written
// as letter pairs (EncodeNibbleText): 2 × (n + 1) characters for n bytes. It hides the text from
// a glance only, since anyone can read it back: never store it.
std::string ScrambleWireText(std::string_view text);
// Two passes: 4 × n + 6 characters for n bytes.
std::string ScrambleWireTextTwice(std::string_view text);
// The text that one pass of ScrambleWireText was made from (two calls undo two passes).
std::string UnscrambleWireText(std::string_view letters);

// One entry of a numbered site list.
struct SiteEntry {
  std::string name;
  std::string address;
  std::string virtualPath;
  int port = 8001;
};

class CSiteSettings : public CIniStore {
 public:
  CSiteSettings() = default;

  // The settings folder + "Communication.ini".
  std::string GetFileName() const override;

  // Each `file` below may be empty, meaning GetFileName().

  // A missing file: 1 and the block unchanged. Otherwise reads the block; 0 when nothing was read.
  // Upgrades a block of the first layout and defaults the kind choice. The number of characters.
  int LoadPublic(SitePublicBlock& block, std::string_view file = {}) const;
  int SavePublic(const SitePublicBlock& block, std::string_view file = {});

  // Reads a site record; see the class comment for which records qualify. A record of the first
  // version is upgraded and written back at once.
  int ReadSite(std::string_view siteName, CommParams& out, int kind, std::string_view file = {});
  int WriteSite(std::string_view siteName, const CommParams& params, std::string_view file = {});
  // The names of the kind's sites in file order; their number.
  int ListSites(std::vector<std::string>& names, int kind, std::string_view file = {});
  // A site of the kind picked at random; 0 when the kind has none.
  int PickRandomSite(CommParams& out, int kind, std::string_view file = {});
  // The site after currentName (after the last, the first); 0 when currentName is not a site.
  int NextSite(std::string_view currentName, CommParams& out, int kind, std::string_view file = {},
               std::string* outSection = nullptr);
  static std::string GetPublicField(const SitePublicBlock& block, int kind);
  // Loads the block, stores the kind's current site name and saves it; 0 when it cannot load.
  int SetPublicField(std::string_view siteName, int kind, std::string_view file = {});
  // Applies the kind's current site to the parameters; 1 when it did. A missing file gives 1
  // only when the parameters already hold an address and a port.
  int LoadSiteForKind(CommParams& params, int kind, SitePublicBlock* publicBlock = nullptr,
                      std::string_view file = {});
  // Copies name, address and port, and the option byte and two texts (the public block's common
  // ones when it asks for them). 0 for a null site.
  static int ApplySite(CommParams& target, const CommParams* site,
                       const SitePublicBlock* publicBlock);
  static int GetRandomStartFlag(const SitePublicBlock& block, int kind) {
    return block.RandomStart(kind);
  }
  // The preferred connection kind of the saved public block; 1 when it cannot be read.
  int GetPreferredKind();
  // An entry of a numbered site list in `section`; a negative index first follows the section's
  // current-server key. -1 when the entry has no address, else the index.
  int ReadSiteEntry(std::string_view section, SiteEntry& out, int index);

 private:
  std::string FileOr(std::string_view file) const;
};

}  // namespace foundation
