#include "tools/sampledata/SampleCommandPages.h"

#include "pages/CPageConfigStore.h"
#include "pages/CZQMultiDocTemplate.h"
#include "settings/CPageInfo.h"

namespace sampledata {
namespace {

struct CommandPage {
  const char* name;
  const char* description;
};

constexpr CommandPage kCommandPages[] = {
    {"股票技术", "A股的技术分析"},       {"股票分时", "A股的分时走势"},       {"港股技术", "港股的技术分析"},
    {"港股实时", "港股的分时走势"},       {"港股指数", "港股指数类的分时走势"}, {"期货技术", "期货与现货的技术分析"},
    {"期货分时", "期货与现货的分时走势"}, {"外汇技术", "外汇的技术分析"},       {"外汇分时", "外汇的分时走势"},
};

}  // namespace

bool WriteSampleCommandPages(bool force, std::string* error) {
  pages::CPageConfigStore& store = pages::GetPageConfigStore();
  for (const CommandPage& page : kCommandPages) {
    // Not among the pages the user opens by name (打开页面): the commands reach them.
    settings::CPageInfo record;
    if (!force && store.LoadPageRecord(page.name, &record) != 0) continue;
    record = settings::CPageInfo();
    record.m_pageName = page.name;
    record.m_pageId = pages::kDefaultPageCommand;
    record.m_description = page.description;
    if (store.WritePageRecord(&record, 1) == 0 || store.WriteInt(page.name, pages::page_key::kShowInMainMenu, 0) == 0) {
      *error = std::string("cannot write the record of ") + page.name;
      return false;
    }
  }
  return true;
}

}  // namespace sampledata
