#pragma once
// CViewBlockPage: a pane page of the category home view. It keeps two lists of other pages that
// its owner fills once: the pages that take the instrument chosen in this page's table, and the
// pages whose requests it sends together in one batch. Neither list owns its pages. Of the keys
// it takes only the keyboard entry's Enter, which the default page gets with the chosen entry.

#include <vector>

#include "grids/framework/LinkedPagesHost.h"
#include "pages/CViewCutPage.h"

namespace pages {

inline constexpr const char* kBlockPageClass = "CViewBlockPage";
// The batch kind of the pane pages' requests.
inline constexpr std::uint32_t kBlockPageBatchKind = 0x201;

class CViewBlockPage : public CViewCutPage, public grids::CLinkedPagesHost {
  Q_OBJECT
 public:
  explicit CViewBlockPage(QWidget* parent = nullptr);
  ~CViewBlockPage() override;

  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

  void AddLinkedPage(CViewCutPage* page) { m_linkedPages.push_back(page); }
  void AddUnitPage(CViewCutPage* page) { m_unitPages.push_back(page); }
  const std::vector<CViewCutPage*>& LinkedPages() const { return m_linkedPages; }
  const std::vector<CViewCutPage*>& UnitPages() const { return m_unitPages; }

  // The instrument chosen in this page's table: every linked page but this one takes it; with
  // mode 1 each of them asks for its own data, with mode 0 this page then asks for its unit pages
  // in one batch.
  void PassStockToLinkedPages(const foundation::CStockRecord* stock, int mode) override;

  // The requests of the unit pages (or, with `frameViews`, of the frame's unit views) in one
  // batch under a new tag: 13 and 34 ask each page, 34 and 41 this page too; the batch goes out
  // when `send` is set. The pages keep their instruments. The number of pages in the list; 0
  // without a page frame.
  int RequestPageData(int reason, const foundation::CStockRecord* stock, bool send, bool frameViews) override;

  // The keyboard entry's Enter (key-flag word 0x1000) opens the default page, whose active view
  // then gets the key with the same word; every other key is left alone. 1.
  int OnPageKeyDown(int key, int repeat, std::uint32_t modifiers) override;
  void OnViewKeyDown(int key, int repeat, std::uint32_t flags) override;

  // The requests the last RequestPageData collected (for a look without sending).
  std::size_t LastBatchSize() const { return m_lastBatchSize; }

 private:
  std::vector<CViewCutPage*> m_linkedPages;
  std::vector<CViewCutPage*> m_unitPages;
  std::size_t m_lastBatchSize = 0;
};

}  // namespace pages
