#pragma once
// A quote report table over instruments the fixture owns: its page frame is a host that lists
// them by market type and by sector name, and the sorted-page requests it sends are recorded.

#include <gtest/gtest.h>

#include <QtWidgets/QWidget>

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "grids/controls/CColumnPropertyTable.h"
#include "grids/controls/CGridColumn.h"
#include "grids/reports/CGridTableReport.h"
#include "platform/Gbk.h"
#include "platform/Profile.h"
#include "settings/CMainHost.h"
#include "settings/CSysConfig.h"
#include "tests/grids/controls/ColumnTableFixture.h"
#include "tests/grids/framework/OwnedTableFixture.h"
#include "tests/support/TestFolder.h"
#include "views/GridSupport.h"

namespace reporttest {

// Lists the fixture's instruments: a market type's, or a sector's by name (flags 0x200, 0x300).
class TestHost : public settings::CMainHost {
 public:
  std::map<foundation::MarketType, std::vector<foundation::CStockRecord*>> markets;
  std::map<std::string, std::vector<foundation::CStockRecord*>> sectors;
  int calls = 0;

  foundation::CStockRecord* GetStocksOfCodeRecord(const settings::CodeRecord* record, int& count,
                                                  std::vector<foundation::CStockRecord*>* array,
                                                  int* position) override {
    ++calls;
    count = 0;
    if (record == nullptr || array == nullptr) return nullptr;
    const std::int32_t kind = record->flags & 0x0F00;
    const std::vector<foundation::CStockRecord*>* list = nullptr;
    if (kind == 0x200 || kind == 0x300) {
      const auto found = sectors.find(record->GetName());
      if (found != sectors.end()) list = &found->second;
    } else {
      const auto found = markets.find(record->code.marketType);
      if (found != markets.end()) list = &found->second;
    }
    if (list == nullptr) return nullptr;
    for (std::size_t i = 0; i < list->size(); ++i) {
      array->push_back((*list)[i]);
      if (position != nullptr && *position == -1 && (*list)[i]->Code() == record->code) {
        *position = static_cast<int>(i) + 1;
      }
    }
    count = static_cast<int>(list->size());
    return nullptr;
  }
};

class TestReport : public grids::CGridTableReport {
 public:
  using CGridTableReport::AppendMarketType;
  using CGridTableReport::OnKeyDown;

  settings::CMainHost* host = nullptr;
  settings::CMainHost* GetRecordHost() const override { return host; }

  // The sorted pages asked for: the sort column of each request.
  std::vector<int> sortedPages;
  int RequestSortedPage(int sortColumn, int, int) override {
    sortedPages.push_back(sortColumn);
    return 1;
  }
  bool localSort = false;
  bool IsLocalSortField() const override { return localSort; }

  // The stock rows' codes ("-" for an empty entry).
  std::vector<std::string> RowCodes() const {
    std::vector<std::string> codes;
    for (const foundation::CStockRecord* stock : StockRows()) {
      std::string code = stock != nullptr ? stock->GetCodeText() : "-";
      code.erase(code.find_last_not_of(' ') + 1);
      codes.push_back(code);
    }
    return codes;
  }
  // The field ids of the columns in order.
  std::vector<int> Fields() const {
    std::vector<int> fields;
    for (const auto& column : ColumnObjects()) fields.push_back(column->GetFieldId());
    return fields;
  }
};

class ReportFixture : public tabletest::OwnedTableFixture<TestReport> {
 protected:
  // A shown table whose page frame is the fixture's host.
  TestReport& MakeReport(int width = 900, int height = 400) {
    m_parent = std::make_unique<QWidget>();
    m_parent->resize(width, height);
    m_table = new TestReport();
    m_table->SetAutoDelete(false);
    m_table->host = &m_host;
    m_table->Create(QRect(0, 0, width, height), m_parent.get(), 0);
    m_parent->show();
    return *m_table;
  }

  // The table as its window sets it up: the record, the column set, the columns and title row.
  TestReport& OpenReport(const settings::CodeRecord& record, std::string_view columnSet = "") {
    TestReport& table = MakeReport();
    table.SetCurrentMarket(record);
    grids::CTableInitParam param;
    param.columnSetName = std::string(columnSet);
    EXPECT_EQ(table.InitTable(&param), 1);
    return table;
  }

  // n instruments of the market type, codes from `first`, owned by the fixture and listed by
  // the host under the type.
  std::vector<foundation::CStockRecord*> AddMarket(foundation::MarketType type, int n, int first) {
    std::vector<foundation::CStockRecord*>& list = m_host.markets[type];
    for (int i = 0; i < n; ++i) {
      foundation::CStockRecord& stock = m_stocks.emplace_back();
      char code[8];
      std::snprintf(code, sizeof code, "%06d", first + i);
      stock.SetCode(foundation::StockCode(type, code));
      stock.SetName("股票" + std::to_string(first + i));
      list.push_back(&stock);
    }
    return list;
  }

  static settings::CodeRecord Market(foundation::MarketType type, std::int32_t kind = 130) {
    settings::CodeRecord record;
    record.kind = kind;
    record.flags = 0x100;
    record.code.marketType = type;
    return record;
  }
  static settings::CodeRecord Sector(const std::string& name) {
    settings::CodeRecord record;
    record.kind = 130;
    record.flags = 0x300;
    record.SetName(name);
    return record;
  }

  static void WriteSettingFile(const std::string& name, const std::string& text) {
    testsupport::WriteFile("Setting/" + name, platform::Utf8ToGbk(text));
    platform::ClearProfileCache();
  }

  TestHost m_host;
  std::deque<foundation::CStockRecord> m_stocks;
};

}  // namespace reporttest
