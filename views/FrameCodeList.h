#pragma once
// The code-list provider of the views of a page frame: the frame's host gives the instruments a
// record stands for, and the code tables give the next and previous instrument of a type.

#include "settings/CMainHost.h"
#include "views/ViewTypes.h"

namespace views {

class CFrameCodeList : public CCodeListProvider {
 public:
  // The host must outlive the provider (a page frame and the views inside it).
  explicit CFrameCodeList(settings::CMainHost& host) : m_host(host) {}

  void FillInstrumentList(const settings::CodeRecord& record,
                          std::vector<foundation::CStockRecord*>& list) override;
  foundation::CStockRecord* NextStockInType(const foundation::CStockRecord& stock) override;
  foundation::CStockRecord* PrevStockInType(const foundation::CStockRecord& stock) override;

 private:
  settings::CMainHost& m_host;
};

}  // namespace views
