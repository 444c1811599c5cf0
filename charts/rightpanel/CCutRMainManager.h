#pragma once
// The right-hand panel manager a page view puts beside its main chart: owns the page's right-hand
// panels, shows one chosen by the panel kind (the stock panel for 3, 4, 15, 17, 18, 19; the index
// panels for 5, 6, 7, 9, which are slots of a later unit) and passes everything on to it.

#include <functional>
#include <memory>

#include "charts/cuts/CCutBase.h"

namespace charts {

class CCutRBottom;

// Makes the index panel of a kind (5, 6 or 7/9); installed with the index panels, until then an
// index kind shows no panel.
using IndexPanelMaker = std::function<std::unique_ptr<CCutBase>(int kind, const foundation::CStockRecord* stock,
                                                                views::CZQView* view)>;
void InstallIndexPanelMaker(IndexPanelMaker maker);
bool HasIndexPanelMaker();

class CCutRMainManager : public CCutBase {
 public:
  CCutRMainManager();
  CCutRMainManager(int kind, const foundation::CStockRecord* stock, views::CZQView* view);
  ~CCutRMainManager() override;

  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  bool IsOwnKind() const override { return IsKindOf(&kRuntimeClass); }

  static bool IsStockKind(int kind) { return kind == 3 || kind == 4 || kind == 15 || kind == 17; }

  // Shows the panel of a kind; a kind outside the table leaves the shown panel detached. 0.
  int SwitchPanel(int kind);
  // Routes a panel-mode command to the stock panel when it is shown. 0.
  int SelectMode(int mode);
  CCutRBottom* GetBottomPanel() const { return m_bottom; }
  // The panel modes (40000-40056) carry the radio mark of the mode the bottom panel shows.
  bool UpdatePageCommandState(frame::CommandUi& ui) const override;
  CCutBase* CurrentPanel() const { return m_current; }
  CZQBase* GetModePane(int command) const;
  // --- Chart objects by id ---
  // The view's question for a picture's object goes to the stock panel's current picture.
  views::CViewObject* GetChildObject(int id) const override { return GetModePane(id); }
  int Kind() const { return m_kind; }
  // Whether the shown panel's instrument differs from the record (false when either is missing).
  bool IsStockDifferent(const foundation::CStockRecord* record) const;

  // The base's fields, then the kind; loading makes the panels again from the stored kind.
  bool Serialize(platform::Archive& archive) override;
  bool SetRectInView(const QRect& rect, views::CZQView* view) override;
  int RecalcLayout(const QRect& rect, views::CZQView* view, int mode) override;
  int AttachToView(views::CZQView* view, bool registerObject) override;
  void OnCommData(const CommEvent* event, views::CZQView* view) override;
  std::string GetNameAt(QPoint point) const override;
  const foundation::CStockRecord* GetStockRecord() const override;
  childframe::RequestBuffer BuildRequest(const foundation::CStockRecord* stock, std::int8_t tag, int mode,
                                         childframe::StockItemList& items) override;
  void RequestData() override {}
  // New code tables were built: every panel's copies of the instrument's record take them.
  void OnCodeTablesBuilt() override;
  void SetCutStock(const foundation::CStockRecord* stock) override;
  int OnLButtonDown(std::uint32_t flags, int x, int y, views::CZQView* view) override;
  int OnLButtonDblClk(std::uint32_t flags, int x, int y, views::CZQView* view) override;
  int OnMouseMove(std::uint32_t flags, int x, int y, views::CZQView* view) override;
  int OnContextMenu(std::uint32_t flags, int x, int y, views::CZQView* view) override;
  int OnSetCursor(int flag, QPoint point) override { return 0; }
  int OnCursorKey(int key, int repeat, std::uint32_t flags, views::CZQView* view) override;
  // --- Page commands (charts/rightpanel/RightPanelPageCommands.cpp) ---
  // A panel-mode command of the page (40000-40056) selects the mode; 0 for other commands.
  int OnMenuCommand(std::uint32_t command) override;

 private:
  void CreatePanels(const foundation::CStockRecord* stock);
  CCutBase* IndexPanel(int kind);
  void Detach();
  void Attach();

  int m_kind = 0;
  CCutRBottom* m_bottom = nullptr;
  CCutBase* m_indexPanels[3] = {};
  CCutBase* m_current = nullptr;
};

}  // namespace charts
