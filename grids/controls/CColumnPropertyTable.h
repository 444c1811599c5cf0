#pragma once
// The program-wide column-property table: group name → group, group → field id → entry. It is
// built once, from the built-in definitions and the user's "ColProperty.cfg" in the settings
// folder, by the page frame's one-time start-up or the first grid, whichever comes first; it is
// written back to that file and emptied by the page frame's close clean-up.
//
// Entries are never freed while the program runs: table columns keep pointers to them, so an
// entry that is replaced, removed or emptied out of the table stays alive to the end of the
// program. The column file is read once per build and always written whole (a temporary file
// renamed into place). User-interface thread only.

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "grids/controls/CColumnProperty.h"

namespace grids {

// The global map from group names to groups, in the order they were registered.
class CColumnPropertyTable {
 public:
  CColumnPropertyTable() = default;
  CColumnPropertyTable(const CColumnPropertyTable&) = delete;
  CColumnPropertyTable& operator=(const CColumnPropertyTable&) = delete;

  // The group of a name, or null.
  CColumnPropertyGroup* Lookup(std::string_view name) const;
  // Stores a group under a name (a group already there leaves the table, its entries kept alive).
  CColumnPropertyGroup* Register(std::string_view name, std::unique_ptr<CColumnPropertyGroup> group);
  // The names and groups in the order of registration.
  struct Item {
    std::string name;
    std::unique_ptr<CColumnPropertyGroup> group;
  };
  const std::vector<Item>& Groups() const { return m_groups; }
  // Built once it holds a group.
  bool IsBuilt() const { return !m_groups.empty(); }
  // Removes every group; their entries are kept alive.
  void Clear();

 private:
  std::vector<Item> m_groups;
};

// The one table.
CColumnPropertyTable& GetColumnPropertyTable();

// Builds the table with the built-in groups and entries; nothing when it already holds a group.
void InitColumnPropertyTable();
// Writes every entry of the persistent groups to the column file, each in its group's section,
// in one whole write; false when the file could not be written. The table stays as it is.
bool SaveColumnPropertyTable();
// SaveColumnPropertyTable, then empties the table.
void DestroyColumnPropertyTable();
// Frees the entries that have left the table. Only for a process that holds no column object and
// no entry pointer any more (tools, benchmarks, fuzz targets that build the table many times).
void FreeRetiredColumnEntries();

// The entry of an id, or null. A missing entry is made only in the internal group "内部使用"
// (width 12, values from the column file, never its caption).
CColumnProperty* FindColumnProperty(FieldId id);
// True when the id's group holds an entry for it; never makes one.
bool IsColumnDefined(FieldId id);
// The entry's caption, or "无" without an entry.
std::string GetColumnCaption(FieldId id);
// Pointers to the entry's column flags and header format; null without an entry.
std::int32_t* GetColumnPropertyFlags(FieldId id);
std::int32_t* GetColumnHeaderFormat(FieldId id);
// Pointers to the entry's cell mask and cell format. Without an entry, a pointer to a word of
// its own for each (117 and 0x26, set anew at every such call): writing through it changes no
// entry.
std::int32_t* GetColumnCellMask(FieldId id);
std::int32_t* GetColumnCellFormat(FieldId id);
// Takes the id's entry out of its (persistent) group and deletes its line from the column file.
// The entry stays alive for columns that still point at it.
void RemoveColumnProperty(FieldId id);

// The group name of an id by the fixed id ranges; empty for an id in no range.
std::string_view GetColumnGroupName(FieldId id);
CColumnPropertyGroup* GetColumnGroupOfId(FieldId id);
CColumnPropertyGroup* GetColumnGroupByName(std::string_view name);
// Stores a group under a name; nothing when the group is null or the name empty. The group.
CColumnPropertyGroup* RegisterColumnGroup(std::string_view name, std::unique_ptr<CColumnPropertyGroup> group);
// A new empty group (attribute word 0x10000).
std::unique_ptr<CColumnPropertyGroup> NewColumnGroup();
// Gives the head entry the group caption and appends the entries of the sub-column ids, up to
// the first 0 or -1; ids without an entry are skipped; nothing without a head entry.
void SetSubColumns(std::string_view groupCaption, FieldId headId, std::initializer_list<int> subIds);

// The column file: "ColProperty.cfg" in the settings folder.
std::string GetColumnFilePath();
// The value of the id's line in a section of the column file; none when there is no file, no
// line or an empty value. While the table is built, from the copy read at the build.
std::optional<std::string> ReadColPropertyValue(FieldId id, std::string_view section);
// Writes one entry's line (the entry of FindColumnProperty when none is given) under its id, in
// the section given or else its group's, to the file given or else the column file; the entry's
// stored width becomes its width. False when nothing was written.
bool WriteColProperty(FieldId id, CColumnProperty* property = nullptr, std::string_view section = {},
                      std::string_view filePath = {});
// The line of an entry: "caption;cell mask;cell format;flags;header format;caption colour;width".
// A ";" in the caption is written as a full-width "；" and a line break as a blank, so that the
// line reads back with its seven fields.
std::string FormatColPropertyLine(const CColumnProperty& property);
// Applies a line read from the column file to an entry: with 7 or more pieces, the caption (unless
// `keepCaption`) and the six numbers; true then. False (nothing changed) with fewer pieces.
bool ApplyColPropertyLine(std::string_view line, CColumnProperty& property, bool keepCaption);

}  // namespace grids
