#include "html/CViewSearchPanes.h"

#include "platform/RuntimeClass.h"

namespace html {

const platform::CRuntimeClass CViewSearchIndex::kRuntimeClass =
    platform::MakeRuntimeClass<CViewSearchIndex>("CViewSearchIndex", &CZQHtmlView::kRuntimeClass);
const platform::CRuntimeClass CViewSearchContent::kRuntimeClass =
    platform::MakeRuntimeClass<CViewSearchContent>("CViewSearchContent", &CZQHtmlView::kRuntimeClass);

void RegisterSearchHtmlViews() {
  RegisterHtmlViews();
  for (const platform::CRuntimeClass* record : {&CViewSearchIndex::kRuntimeClass, &CViewSearchContent::kRuntimeClass}) {
    if (platform::FindRuntimeClass(record->className) == nullptr) platform::RegisterRuntimeClass(record);
  }
}

}  // namespace html
