#pragma once
// What a grid needs around it in a benchmark: a program folder of its own, the program's string
// table, a configuration with its defaults and the column-property table, all gone at the end.

#include <QtCore/QTemporaryDir>

#include "grids/controls/CColumnPropertyTable.h"
#include "platform/ProgramFolder.h"
#include "settings/CSysConfig.h"
#include "settings/StringTable.h"

namespace benchsupport {

class GridBenchEnvironment {
 public:
  GridBenchEnvironment() {
    m_config.LoadDefaults();
    grids::InitColumnPropertyTable();
  }
  ~GridBenchEnvironment() {
    grids::DestroyColumnPropertyTable();
    settings::InstallStringTableLookup({});
  }
  GridBenchEnvironment(const GridBenchEnvironment&) = delete;
  GridBenchEnvironment& operator=(const GridBenchEnvironment&) = delete;

 private:
  static bool Prepare(const QTemporaryDir& folder) {
    platform::SetProgramFolder(folder.path().toStdString());
    settings::InstallStringTableLookup(&settings::LoadProgramString);
    return true;
  }

  QTemporaryDir m_folder;
  bool m_prepared = Prepare(m_folder);  // before the configuration is made
  settings::CSysConfig m_config;
  settings::ScopedSysConfig m_scoped{&m_config};
};

}  // namespace benchsupport
