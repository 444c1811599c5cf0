#pragma once
// The base view of every quote and chart view: a window in a page frame that draws its chart
// objects double-buffered in logical units of 1/100 inch, edits them with the mouse (select, move,
// resize, rubber-band selection, line-study tools), offers keys to them before the page frame,
// hands every "ORV Comm Data" answer to each of them, prints itself and copies itself into bitmap
// files. Mouse edits are a state machine driven by the window's events; transient lines (the
// rubber band, a line being drawn) are painted over the back buffer, which restores what lay
// beneath them, so no drag ever runs a loop of its own.
//
// The view does not own the objects of its object list: whoever makes an object deletes it, an
// object leaves the list when it is deleted, and the objects forget the view when it goes first.

#include <QtCore/QLineF>
#include <QtCore/QPointer>
#include <QtGui/QRegion>
#include <QtWidgets/QWidget>
#include <memory>
#include <string>
#include <vector>

#include "controls/PrintPreview.h"
#include "platform/ItemDrag.h"
#include "platform/RuntimeClass.h"
#include "platform/Window.h"
#include "frame/MenuCommands.h"
#include "views/CZQView.h"

class QPrinter;
class QMenu;

namespace views {

// Mouse-key flags of the mouse handlers.
inline constexpr std::uint32_t kMouseLeft = 0x01;
inline constexpr std::uint32_t kMouseRight = 0x02;
inline constexpr std::uint32_t kMouseShift = 0x04;
inline constexpr std::uint32_t kMouseCtrl = 0x08;
// Mouse messages noted as the last one handled.
inline constexpr int kMessageMouseMove = 512;
inline constexpr int kMessageLButtonDown = 513;
inline constexpr int kMessageLButtonUp = 514;
// Commands.
using ::kCommandFilePrint;  // shell/MenuCommands.h
using ::kCommandFilePrintPreview;
inline constexpr std::uint32_t kLineStudyFirst = 30081;
inline constexpr std::uint32_t kLineStudyLast = 30111;
inline constexpr std::uint32_t kLineStudyTextTool = 30098;
// "ORV PRINT ONPRINT": prints one page; wParam a QPainter*, lParam a const QRect* of the
// printable area in the painter's device pixels.
platform::MessageId PrintOnPrintMessage();

// Whether the key the view is handing to its objects now is a typed character ('.' is 46 like
// the Delete key's code), not a key press.
bool IsTypedCharacterKey();

// Drag modes.
enum class DragMode { kNone = 0, kRubberBand = 1, kMoving = 2, kHandle = 3 };

class CZQBaseView : public platform::Window, public CZQView, public platform::CObject {
  Q_OBJECT
 public:
  explicit CZQBaseView(QWidget* parent = nullptr);
  ~CZQBaseView() override;

  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

  // Offers the answer to every object of the object list in list order; an object may leave the
  // list meanwhile. 0.
  virtual int OnCommData(const CommEvent* event);
  // The framework's activation of the view; mouse editing works only while it is active.
  void OnActivateView(bool activate);
  bool IsActiveView() const { return m_active != 0; }
  DragMode GetDragMode() const { return m_dragMode; }

  // --- CZQView ---
  platform::Window* ViewWindow() override { return this; }
  void RedrawRect(const QRect& rect) override;
  bool SaveBitmap(const std::string& path) override { return SaveAsBitmap(path); }
  void ReleaseContents() override;
  void LogicalToDevice(QPoint& point) override;
  void LogicalToDeviceRect(QRect& rect) override;
  void DeviceToLogicalRect(QRect& rect) override;
  void DeviceToLogical(QPoint& point) override;
  void SelectObject(CViewObject* object, bool add) override;
  void SelectObjectsInRect(const QRect& rect, bool add) override;
  bool DeselectObject(CViewObject* object) override;
  bool IsObjectSelected(const CViewObject* object) const override;
  void GetDrawRect(QRect& out) override;
  void Refresh() override { RequestData(); }
  void SetScrollExtent(int width, int height, int mode) override;
  void InvalidateObject(CViewObject* object) override;
  void DrawOverlayPicture(QPainter& painter) override;
  bool IsEmbedded() const override;
  // The view's own context, else the live token of the page frame it sits in; 0 for neither.
  std::uint32_t GetOwnerContext() const override;
  void SetOwnerContext(std::uint32_t value) { m_ownerContext = value; }
  void LayoutBars() override;
  void RestoreFromBitmap(const QRect& rect) override;
  // The property sheet "属性" over the records (kinds 1 redraw, 2 line style, 3 name, 4 twelve
  // parameters, 16, 32 study settings, 48 text, 80 order tool, 96 text-and-font page). The sheet
  // and its pages come with the dialog and line-study settings; until then nothing is shown: 0.
  virtual int ShowPropertySheet(const std::vector<PropertyRecord>& records) { return 0; }
  // Shows the menu at the point (the cursor's position when the origin is another view); false
  // without a menu.
  bool TrackContextMenu(CZQView* origin, int x, int y, QMenu* menu);

  // The client area less the title bar and the second bar, device units; 20 units less at the top
  // with view flag 0x100.
  QRect GetClientArea() const;
  // The client rectangle less the title bar and the second bar, device units: where a page's own
  // window (its table) lies.
  QRect ClientLessBar() const;
  // The split view a page view sits in; no view of the program answers one.
  virtual QWidget* GetSplitViewParent() const { return nullptr; }
  // The second bar window (page views give theirs); null here.
  virtual QWidget* GetSecondBar() const { return nullptr; }
  // The title bar over the page, above everything else (the detail and analysis-report pages
  // keep one); null here.
  virtual QWidget* GetTitleBar() const { return nullptr; }

  // Transient lines (logical units) painted over the back buffer until they are replaced or
  // cleared; a line study being drawn shows itself through them.
  void SetTransientLines(std::vector<QLineF> lines);
  const std::vector<QLineF>& TransientLines() const { return m_transientLines; }
  // The rubber band being dragged, device units; empty when none.
  QRect RubberBand() const;

  // --- Drawing ---
  // Scales a painter from device pixels to logical units.
  void PrepareDC(QPainter& painter) const;
  // The objects into the rectangle (logical units): the K-line cut's pre-draw step, each object
  // (its replay drawing while it replays; its handles while the view is active, on screen, for
  // the selected ones), then every object's second pass.
  void DrawObjects(QPainter& painter, const QRect& rect, bool printing);
  virtual void OnPreDraw(QPainter& painter) {}
  virtual void OnDrawExtraA(QPainter& painter, const QRect& rect) {}
  virtual void OnDrawExtraB(QPainter& painter, const QRect& rect) {}

  // --- Keys and mouse, points in device units ---
  virtual int OnViewKey(int key, int repeat, std::uint32_t flags);
  virtual int OnKeyDownDefault(int key, int repeat, std::uint32_t flags);
  virtual void OnViewKeyDown(int key, int repeat, std::uint32_t flags);
  virtual void OnViewChar(char32_t character);
  // A key pressed with Alt (and F10): F10 first to the objects, then to the page frame; false for
  // other keys (default handling). Pages run their own key dispatch for them.
  virtual bool OnSysKeyDown(int key, std::uint32_t flags);
  virtual void OnLButtonDown(std::uint32_t flags, QPoint point);
  virtual void OnLButtonUp(std::uint32_t flags, QPoint point);
  virtual void OnLButtonDblClk(std::uint32_t flags, QPoint point);
  virtual void OnViewMouseMove(std::uint32_t flags, QPoint point);
  virtual void OnRButtonDown(std::uint32_t flags, QPoint point) {}
  virtual void OnRButtonUp(std::uint32_t flags, QPoint point) {}
  // Sets the cursor of the draw tool; false when the tool has none.
  virtual bool SetToolCursor();
  virtual int OnMainObjectCommand(std::uint32_t command);
  // The line-study commands 30081-30111; false for other commands.
  bool OnLineStudyCommand(std::uint32_t command);

  // --- Printing and bitmap copies ---
  struct PrintMetrics {
    int averageCharWidth = 0;
    int charHeight = 0;
    int pageWidth = 0;   // logical page width
    int pageHeight = 0;  // logical page height
    int horizontalResolution = 0;
    int verticalResolution = 0;
  };
  const PrintMetrics& GetPrintMetrics() const { return m_printMetrics; }
  // Asks for a printer (the print dialog unless `direct`) and prints; false when nothing printed.
  bool OnFilePrint(bool direct = false);
  // Opens the print preview, or brings back the one still open.
  bool OnFilePrintPreview();
  // The preview window while it exists.
  QWidget* PrintPreview() const { return m_preview.data(); }
  // Prints the view's one page to the printer; false when the printer cannot be drawn on (the
  // message box says so).
  bool PrintDocument(QPrinter& printer);
  // Prints the page onto a painter over a paint device of the given resolution.
  virtual void PrintPage(QPainter& painter, const QRect& printable, int currentPage = 1, int maxPage = 1);
  void ComputePrintMetrics(QPainter& painter, const QRect& printable);
  virtual void PrintPageHeader(QPainter& painter, const QRect& band);
  virtual void PrintPageFooter(QPainter& painter, const QRect& band, int currentPage, int maxPage);
  int GetPrintTopMargin() const;
  virtual std::string GetPrintTitle() const;
  std::string GetPrintAppTitle() const;
  // Bitmap file of the view's drawing; false (and no file) when it cannot be written.
  bool CopyViewBitmap(const std::string& fileName);
  bool SaveAsBitmap(const std::string& fileName) { return CopyViewBitmap(fileName); }
  // Draws the view, grown by 5 units, into the bitmap and shows it; false for an empty view.
  bool RenderToBitmap(QImage& bitmap);

  // --- The code-entry box and the focus ---
  // A code picked in the code-entry box (childframe::kMsgCodeChosen: kind 4096 an instrument,
  // 4097 another choice): 0 leaves it to the box's Enter, 4096 asks the frame to open a page for
  // the instrument, any other answer says the view took it. 0 by default.
  virtual int OnCodeChosen(int kind, const foundation::StockCode* choice) { return 0; }
  // The page gives the keyboard focus to the window that takes its keys; nothing by default.
  virtual void SetPageFocus() {}

  // --- Items dragged onto the view (views/CZQBaseViewItemDrag.cpp) ---
  // "Item Drag Data": while an item (a formula, an instrument) is over the view its main object
  // outlines the target under the cursor; a drop hands the item to the main object as the page's
  // object request record, for the pane under the cursor. Non-zero when the view takes the item.
  int OnItemDrag(platform::ItemDragPhase phase, const platform::DraggedItem* item);

 protected:
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam,
                              platform::LParam lParam) override;
  bool OnCommand(std::uint32_t id) override;
  void OnPaint(QPainter& painter, const QRect& dirty) override;
  void OnMouseDown(Qt::MouseButton button, QPoint point, Qt::KeyboardModifiers modifiers) override;
  void OnMouseUp(Qt::MouseButton button, QPoint point, Qt::KeyboardModifiers modifiers) override;
  void OnMouseDoubleClick(Qt::MouseButton button, QPoint point, Qt::KeyboardModifiers modifiers) override;
  void OnMouseMove(QPoint point, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) override;
  void OnKeyDown(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat) override;
  void OnChar(char32_t character) override;
  void OnSize(int width, int height) override;
  void focusInEvent(QFocusEvent* event) override;
  // Hands a key (childframe::kKeyMessageDown) or a character (kKeyMessageChar) to the active page
  // frame's keyboard entry.
  virtual void PassKeyToFrame(std::intptr_t message, int key);

 private:
  // The target the main object outlined under the item dragged over the view, -1 for none.
  std::int32_t m_dropTarget = -1;
  // The topmost visible object under the point (logical units); null for none.
  CViewObject* HitObject(QPoint logical) const;
  CViewObject* OnlySelected() const { return m_selection.size() == 1 ? m_selection.front() : nullptr; }
  void MoveSelection(QPoint logical);
  // Redraws (device units) the rubber band and transient lines' areas.
  void UpdateTransientArea(const QRect& device);
  void PaintTransient(QPainter& painter);
  bool HasCapture() const { return m_capture; }
  void SetCapture(bool capture);
  // Marks a device area whose picture must be drawn anew.
  void MarkSceneDirty(const QRect& device);

  int m_active = 0;
  std::string m_name;
  DragMode m_dragMode = DragMode::kNone;
  int m_handle = 0;
  std::uint32_t m_pressFlags = 0;
  QPoint m_pressPoint;
  QPoint m_lastPoint;
  QPoint m_lastLogicalPoint;
  QPoint m_lastMovePoint{-1, -1};
  bool m_capture = false;
  bool m_rubberBand = false;
  int m_toolFlag = 1;
  std::uint32_t m_ownerContext = 0;
  PrintMetrics m_printMetrics;
  QPointer<controls::COrvPrintWnd> m_preview;
  std::vector<QLineF> m_transientLines;
  QRegion m_sceneDirty;
  // The last object rectangle asked to redraw and the area redrawn for it.
  QRect m_lastAskedRect;
  QRect m_lastInvalidArea;
};

}  // namespace views
