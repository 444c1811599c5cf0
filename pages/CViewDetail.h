#pragma once
// The detail page 明细表 of one instrument (tick detail, price table and the other detail tables):
// a code typed into the code-entry box changes the table's instrument, "03"-"05" reach the table as
// F3-F5, and the page keeps a title bar over its table.

#include <QtCore/QPointer>

#include "frame/CSuperTitle.h"
#include "pages/CViewCutPage.h"

namespace pages {

// The text of the code-entry box read as one of the detail page's shortcut numbers: F3-F5 for
// "03"-"05", else 0.
int DetailShortcutKey(std::string_view text);

// The title bar of a table page along the top of the page, over its strip and table (made and shown
// with the page's name until its table writes its own title).
frame::CSuperTitle* MakeTitleBar(CViewCutPage& page, int templateId, const char* pageName);

class CViewDetail : public CViewCutPage {
  Q_OBJECT
 public:
  explicit CViewDetail(QWidget* parent = nullptr);

  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

  // Keys of the code-entry box (key data 0x1000): one or two characters and F10 are the base's,
  // except "03"-"05" on a page in table mode, which go to the active page's grid as F3-F5; any
  // other text is a code: the instrument found becomes the table's, and is announced to the
  // linked-quote window (kind 34); nothing changes for a code that is not found. Every other key
  // is the base's.
  int OnPageKeyDown(int key, int repeat, std::uint32_t modifiers) override;
  // 4096 of the page's market class (or on a page without an instrument): the page sends itself
  // the code-entry box's Enter (1); of another class it is left to the frame (4096); else 0.
  int OnCodeChosen(int kind, const foundation::StockCode* choice) override;
  // The table shows the instrument (requesting all its rows again when the low 16 bits of flags
  // are set); 0 without an instrument or table window, else 1.
  int SetPageStock(const foundation::CStockRecord* stock, std::uint32_t flags) override;
  // The page's record, and the table window takes the same record.
  void AssignCodeRecord(const settings::CodeRecord& record) override;
  void CreateTitleBar() override;
  frame::CSuperTitle* TitleBar() const { return m_titleBar.data(); }
  // The title bar, over the page's strip and table.
  QWidget* GetTitleBar() const override { return m_titleBar.data(); }

 protected:

 private:
  // The table shows the instrument: the page's record becomes the table's current market record
  // with the instrument's code, the table takes it and lays itself out. false without a table.
  bool PutStockIntoTable(const foundation::CStockRecord& stock);

  QPointer<frame::CSuperTitle> m_titleBar;
};

}  // namespace pages
