#include "views/FrameCodeList.h"

#include "marketdata/StockLookup.h"

namespace views {

void CFrameCodeList::FillInstrumentList(const settings::CodeRecord& record,
                                        std::vector<foundation::CStockRecord*>& list) {
  int count = 0;
  m_host.GetStocksOfCodeRecord(&record, count, &list, nullptr);
}

foundation::CStockRecord* CFrameCodeList::NextStockInType(const foundation::CStockRecord& stock) {
  return marketdata::FindNextStock(stock.Code().GetCodeText(), stock.Code().marketType, marketdata::kFindByCode);
}

foundation::CStockRecord* CFrameCodeList::PrevStockInType(const foundation::CStockRecord& stock) {
  return marketdata::FindPrevStock(stock.Code().GetCodeText(), stock.Code().marketType, marketdata::kFindByCode);
}

}  // namespace views
