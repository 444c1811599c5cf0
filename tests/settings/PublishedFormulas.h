#pragma once
// A configuration with its defaults, current while it lives, whose formula map publishes the
// formulas a test hands it under "<kind><NAME>", as the formula library publishes its set.

#include <map>
#include <memory>
#include <string>

#include "settings/CSysConfig.h"
#include "settings/FormulaHostTable.h"

namespace publishedtest {

class PublishedFormulas {
 public:
  using Map = std::map<std::string, void*>;

  PublishedFormulas() {
    settings::FormulaLibraryHooks hooks;
    hooks.createNameMap = []() -> void* { return new Map; };
    hooks.destroyNameMap = [](void* map) { delete static_cast<Map*>(map); };
    hooks.lookupByKind = [](void* map, const std::string& name, std::uint8_t kind) -> void* {
      auto& m = *static_cast<Map*>(map);
      const auto found = m.find(std::to_string(kind) + name);
      return found == m.end() ? nullptr : found->second;
    };
    hooks.expressionOf = [](void* node) -> void* { return node; };
    settings::InstallFormulaLibraryHooks(hooks);
    m_config = std::make_unique<settings::CSysConfig>();
    m_config->LoadDefaults();
    m_scope = std::make_unique<settings::ScopedSysConfig>(m_config.get());
    settings::BuildFormulaHostTable(*m_config, {nullptr});
  }
  ~PublishedFormulas() {
    m_scope.reset();
    m_config.reset();
    settings::InstallFormulaLibraryHooks({});
  }
  PublishedFormulas(const PublishedFormulas&) = delete;
  PublishedFormulas& operator=(const PublishedFormulas&) = delete;

  // key: the kind's number followed by the upper-case name ("1MACD").
  void Publish(const std::string& key, void* expression) { (*static_cast<Map*>(m_config->FormulaMap(0)))[key] = expression; }
  settings::CSysConfig& Config() { return *m_config; }

 private:
  std::unique_ptr<settings::CSysConfig> m_config;
  std::unique_ptr<settings::ScopedSysConfig> m_scope;
};

}  // namespace publishedtest
