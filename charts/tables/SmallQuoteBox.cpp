#include "charts/tables/SmallQuoteBox.h"

#include "charts/cuts/CCutBase.h"
#include "charts/tables/CDrawRSmallQuote.h"

namespace charts {

void InstallSmallQuoteBox() {
  InstallFloatBoxMaker([](std::uint32_t mode, CCutBase* cut) -> std::unique_ptr<CZQDrawObj> {
    auto box = std::make_unique<CDrawRSmallQuote>();
    box->BuildLayout(cut != nullptr ? cut->OwnView() : nullptr, mode);
    return box;
  });
  InstallFloatBoxFiller([](CZQDrawObj* box, const std::vector<std::string>& values, views::CZQView* view) {
    if (auto* quote = dynamic_cast<CDrawRSmallQuote*>(box)) quote->FillValues(values, view, nullptr);
  });
}

void RemoveSmallQuoteBox() {
  InstallFloatBoxMaker({});
  InstallFloatBoxFiller({});
}

}  // namespace charts
