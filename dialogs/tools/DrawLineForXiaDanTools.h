#pragma once
// CDrawLineForXiaDanTools: the small floating tool beside one chart order line. It keeps the line's
// order-line entry, offers the four order buttons (open long, open short, close short, close long)
// that run the order dialog, shows the order's status, takes the trading client's notices (record
// 208, only from the registry's client process), keeps the placed line in the instrument's
// order-line file and removes it again, and deletes the line when the order ends or the tool
// closes. Every live tool is in one process-wide set.

#include <QtCore/QPointer>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "controls/dialogs/OrvBaseDialog.h"
#include "dialogs/tools/OrderLineRecords.h"
#include "foundation/WindowRecords.h"
#include "views/DrawObjectProperties.h"

namespace views {
class CZQView;
}
namespace charts {
class CZQMinuteFigure;
}
namespace charts::studies {
class CDrawLTrade;
}

namespace dialogs {

class CDrawLineForXiaDan;

// The interface through which the order line talks to its tool.
using COrderLineToolLink = views::CChartOrderPanel;

inline constexpr int kOrderToolTemplate = 30919;
namespace order_tool {
inline constexpr int kOpenLong = 10070;  // "撤单" once placed
inline constexpr int kOpenShort = 10064; // "删除" once placed; the right-most button of the compact form
inline constexpr int kCloseShort = 10065;
inline constexpr int kCloseLong = 10066;
}  // namespace order_tool

class CDrawLineForXiaDanTools : public controls::COrvBaseDialog, public COrderLineToolLink {
  Q_OBJECT
 public:
  // `slot`: where the line keeps the tool's link; cleared when the tool goes.
  CDrawLineForXiaDanTools(QWidget* parent, COrderLineToolLink** slot, int templateId = kOrderToolTemplate);
  ~CDrawLineForXiaDanTools() override;

  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  static const platform::CRuntimeClass kRuntimeClass;

  void SetView(views::CZQView* view) { m_view = view; }
  void SetFigure(charts::CZQMinuteFigure* figure) { m_figure = figure; }
  void SetStudy(charts::studies::CDrawLTrade* study) { m_study = study; }

  // --- COrderLineToolLink ---
  void Destroy() override;
  QWidget* GetWindow() override { return this; }
  QWidget* GetToolWindow() { return this; }
  std::string Notify(int kind, const void* data) override;

  const OrderLineEntry& Entry() const { return m_entry; }
  OrderLineEntry& Entry() { return m_entry; }
  bool IsSaved() const { return m_saved; }
  bool IsClosing() const { return m_closing; }
  CDrawLineForXiaDan* OpenDialog() const { return m_dialog; }

  // Switches to the compact form with "撤单" and "删除"; without force only once.
  void MarkPlaced(bool force);
  // Removes the entry from the file and deletes the line a second later.
  void CloseSoon();
  // A record from a trading client; the client's answer (0 for one ignored).
  platform::LResult OnCopyData(const foundation::CopyDataRecord& record);
  // The order button's work (also what a click on it does).
  void PressButton(int id);

  // Every live tool.
  static const std::set<CDrawLineForXiaDanTools*>& Tools();
  // The folder the order-line files live in (tests set their own; empty: the program's).
  static void SetOrderLineFolder(std::string folder);
  // Hands a record to every live tool.
  static void BroadcastCopyData(const foundation::CopyDataRecord& record);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  bool OnCommand(std::uint32_t id) override;
  void OnTimer(platform::TimerId id) override;
  void PostNcDestroy() override;
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) override;

 private:
  void RunOrderDialog(int templateId, bool parented, int direction, std::int32_t planKind);
  void SaveEntry();
  void SendOrderBlock();
  void SendOrderLineRecord();
  void UpdateStatus(const std::string& noticeText);
  void DeleteLine();
  std::string Folder() const;

  COrderLineToolLink** m_slot = nullptr;
  OrderLineEntry m_entry;
  bool m_saved = false;
  bool m_closing = false;
  bool m_timerRunning = false;
  CDrawLineForXiaDan* m_dialog = nullptr;
  views::CZQView* m_view = nullptr;
  charts::CZQMinuteFigure* m_figure = nullptr;
  charts::studies::CDrawLTrade* m_study = nullptr;
  std::unique_ptr<foundation::CWindowRecordPublisher> m_publisher;
};

// Installs the order tools: the maker of kind-80 requests, the restoring of order lines on the
// K-line chart, the order lines of the price scale, the formula built-ins' trading link and the
// code-file notice; RemoveOrderLineTools takes them out again.
void InstallOrderLineTools();
void RemoveOrderLineTools();
// Tells the trading client that the code-information file at path was updated (record 304).
void SendTradeCodeFileUpdate(const std::string& path);
// Turns a stored entry into an order line of the figure (the restoring of the K-line chart);
// the tool made for it, or null.
CDrawLineForXiaDanTools* RestoreOrderLine(charts::CZQMinuteFigure* figure, const OrderLineEntry& entry);

}  // namespace dialogs
