#pragma once
// A column-property table built as the program builds it: the program's string table installed,
// the configuration's colour items loaded, the column file in the test's own program folder.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "grids/controls/CColumnPropertyTable.h"
#include "platform/Gbk.h"
#include "settings/CSysConfig.h"
#include "settings/StringTable.h"
#include "tests/support/TestFolder.h"

namespace columntest {

class ColumnTableFixture : public testing::Test {
 protected:
  void SetUp() override {
    settings::InstallStringTableLookup(&settings::LoadProgramString);
    m_config.LoadDefaults();
  }
  void TearDown() override {
    grids::DestroyColumnPropertyTable();
    settings::InstallStringTableLookup({});
  }

  static std::string ColumnFilePath() { return testsupport::ProgramFolder() + "Setting/ColProperty.cfg"; }
  // Writes the column file (UTF-8 text here, GBK on disk).
  static void WriteColumnFile(const std::string& text) {
    testsupport::WriteFile("Setting/ColProperty.cfg", platform::Utf8ToGbk(text));
  }
  static std::string ReadColumnFile() { return platform::GbkToUtf8(testsupport::ReadFile(ColumnFilePath())); }

  // Every entry of the table, one line each, in the order of the groups and their lists.
  static std::string Dump() {
    std::string text;
    for (const grids::CColumnPropertyTable::Item& item : grids::GetColumnPropertyTable().Groups()) {
      text += "[" + item.name + "] " + std::to_string(item.group->GetAttributes()) + "\n";
      for (grids::FieldId id : item.group->GetListedIds()) {
        const grids::CColumnProperty& entry = *item.group->Lookup(id);
        text += std::to_string(id) + "=" + grids::FormatColPropertyLine(entry) + " stored " +
                std::to_string(entry.storedWidth) + " " + entry.groupCaption;
        for (const grids::CColumnProperty* sub : entry.subColumns) text += " " + sub->caption;
        text += "\n";
      }
    }
    return text;
  }

  // The first line where two dumps differ, as "one | other"; empty when they are the same.
  static std::string FirstDifference(const std::string& one, const std::string& other) {
    std::size_t a = 0;
    std::size_t b = 0;
    while (a < one.size() || b < other.size()) {
      const std::size_t endA = std::min(one.find('\n', a), one.size());
      const std::size_t endB = std::min(other.find('\n', b), other.size());
      const std::string lineA = one.substr(a, endA - a);
      const std::string lineB = other.substr(b, endB - b);
      if (lineA != lineB) return lineA + " | " + lineB;
      a = endA + 1;
      b = endB + 1;
    }
    return {};
  }

  static std::size_t EntryCount() {
    std::size_t count = 0;
    for (const grids::CColumnPropertyTable::Item& item : grids::GetColumnPropertyTable().Groups()) {
      count += item.group->GetCount();
    }
    return count;
  }

  settings::CSysConfig m_config;
  settings::ScopedSysConfig m_scoped{&m_config};
};

}  // namespace columntest
