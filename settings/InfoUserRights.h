#pragma once
// The information-service user: the one record of the user's department, number, name, present
// grade, the application methods offered and the highest grade the user may apply for. The page
// frame fills it from the user-information answer of the information server; the grade wizard
// reads it and rewrites the applicable grade. Fields the answer lacks keep their constructor
// values. User-interface thread only.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace settings {

class CInfoUserRights {
 public:
  CInfoUserRights() = default;

  // Back to the constructor's values.
  void Reset() { *this = CInfoUserRights(); }

  // The department number the requests send as l_depart_no.
  std::int32_t departNo = 0;
  std::string userNo;
  std::string userName;
  // The present grade: its number (a decimal text) and its name.
  std::string rankNo;
  std::string rankName;
  // 1 when the user may apply by daily average assets, respectively by paying a fee.
  std::int32_t assetMethod = 0;
  std::int32_t feeMethod = 0;
  // The highest grade the user may apply for: its name, CR LF, its number; empty when unknown.
  std::string applicableRank;
  // The user's rights word as the user's record gives it: bits 0xF0000000 operator rights (0x10000000
  // and 0x40000000 publish), bits 0x800000 to 0x8000000 the star grade. 0 (no rights) until a record
  // gives one.
  std::uint32_t rightsWord = 0;

  // The first line of the applicable-grade text (the grade's name); empty when there is none.
  std::string ApplicableRankName() const;
  // Its second line read as a decimal number; 0 when there is none.
  std::int32_t ApplicableRankNo() const;
  // The present grade number as a decimal value (0 when the text holds none).
  std::int32_t RankNoValue() const;

  // The information columns the user may see, as the login fills them: whether they are loaded,
  // the section table (a section listed with 0 is hidden) and, per listed section, its entry table
  // (an entry listed with a non-zero value is shown). Empty until a login fills them.
  bool rightsLoaded = false;
  std::map<std::string, std::int32_t> sectionRights;
  std::map<std::string, std::map<std::string, std::int32_t>> entryRights;

  // The section's value in the section table; 1 when it is not listed.
  std::int32_t IsSectionAllowed(std::string_view section) const;
  // 1 when the rights are not loaded or the section has no entry table; otherwise the entry's
  // value there, 0 when the entry is not listed.
  std::int32_t IsEntryAllowed(std::string_view section, std::string_view entry) const;
};

CInfoUserRights& GetInfoUserRights();

// Whether star grades are open to the user (the user answer's star flag).
bool GetInfoStarOpen();
void SetInfoStarOpen(bool open);

// The applicable grade named by a list of grades as the server writes it: entries separated by the
// byte 0x02, each "kind|number|name"; the first entry of exactly three fields whose kind is 3 names
// it. false (outputs untouched) when no entry does.
bool ReadApplicableRank(std::string_view list, std::string& name, std::string& number);

}  // namespace settings
