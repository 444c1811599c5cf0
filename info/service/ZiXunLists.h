#pragma once
// The numbered lists of the information client: an entry of a grade, column, department or star
// map, filling a combo box or a report list from such maps and tables, and reading the text answers
// of the publishing protocol (records separated by the byte 0x02, fields by "|", a leading name
// followed by "=") into maps and tables. Free functions without state of their own; user-interface
// thread only.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class QComboBox;

namespace controls {
class CListCtrl;
}  // namespace controls

namespace info {

struct ZiXunListEntry {
  std::int32_t position = 0;  // the display order
  std::string name;
  std::int32_t value = 0;
  std::string text;
};

// Maps by a grade, column, department or star number; they iterate in hash order, so the display
// order always comes from the positions.
using ZiXunListMap = std::unordered_map<std::uint32_t, ZiXunListEntry>;
using ZiXunTextRows = std::vector<std::vector<std::string>>;

// The program-wide values that every grade request sends, copied from the user record whenever a
// grade wizard opens.
struct ZiXunGradeGlobals {
  std::int32_t departNo = 0;
  std::int32_t currentGrade = 0;
};
ZiXunGradeGlobals& GetZiXunGradeGlobals();

// Fills a report list from rows of texts whose row 0 holds the column captions: left-aligned
// columns of widths[i] pixels (80 without widths), one item per further row; the item `selection`
// (counted from the first data row) is selected, focused and scrolled into view when it exists.
// Nothing for a null list or no captions.
void FillReportList(controls::CListCtrl* list, const ZiXunTextRows& rows, const std::vector<int>& widths,
                    int selection, bool fullRow);

// Fills a combo box with the map's names in position order (reversed: from the highest position
// down), the item data the entry's key, and selects the entry of `position` (reversed: the entry
// named by the first line of the user's applicable grade when that text is not empty). 0 for a
// null combo or an empty map, else 1.
int FillComboFromMap(const ZiXunListMap& map, QComboBox* combo, int position, bool reversed);

// "name=a|x<0x02>b|y": the action line "Action=name\r\n" and the pairs (a, x), (b, y). 1 when at
// least one pair was found.
int ParseActionText(const std::string& text, std::string& actionLine, std::vector<std::string>& names,
                    std::vector<std::string>& values);

// The grade list: keys (grade numbers) beside records of at least 10 "|"-separated fields. Table A
// gets the grade, index range and minimum; table B the fees by period. With `dropTop` the highest
// grade goes unless the current grade is one of the two highest. 0 for empty or unequal arrays, a
// first record of fewer than 9 fields, or any record of fewer than 10.
int ParseGradeList(ZiXunListMap& grades, ZiXunTextRows& tableA, ZiXunTextRows& tableB,
                   const std::vector<std::string>& keys, const std::vector<std::string>& records, bool dropTop);

// The column list: keys (group numbers) beside records "group name|column|name[,hidden]|content".
// A column whose second name part is above 0 is left out. 0 for empty or unequal arrays.
int ParseColumnList(std::unordered_map<std::uint32_t, std::uint32_t>& parents, ZiXunListMap& columns,
                    ZiXunListMap& groups, const std::vector<std::string>& keys,
                    const std::vector<std::string>& records);

// A map of keys beside records "name|...", positions in array order, then FillComboFromMap (a null
// combo fills only the map). 0 for empty or unequal arrays or a key that is no unsigned number.
int FillComboFromList(ZiXunListMap& map, const std::vector<std::string>& keys,
                      const std::vector<std::string>& records, QComboBox* combo, bool reversed);

// The text with every byte 0x03 turned into CR LF.
std::string LineBreaksFrom03(const std::string& text);

}  // namespace info
