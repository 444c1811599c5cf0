#include "views/CZQView.h"

#include <QtGui/QCursor>
#include <QtGui/QPainter>
#include <QtCore/QPointer>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTimer>
#include <QtWidgets/QToolTip>
#include <algorithm>

#include "foundation/InfoSites.h"
#include "marketdata/StockLookup.h"
#include "platform/Archive.h"
#include "platform/Window.h"
#include "settings/CSysConfig.h"
#include "settings/CSysOptionItem.h"
#include "settings/ShortcutTables.h"
#include "views/CViewObject.h"

namespace views {
namespace {

// The configuration's chart background colour.
constexpr int kChartBackgroundColor = 4;

}  // namespace

CZQView::CZQView() {
  m_record.Clear();
  m_previousRecord.Clear();
  ResetViewState();
}

CZQView::~CZQView() { CZQView::ReleaseContents(); }

void CZQView::ReleaseContents() {
  // An entry's object goes with it, unless it is one of the view's own cuts or panels, which go
  // below; an object deleted elsewhere is not deleted again.
  for (auto& entry : m_history) {
    if (entry->object != nullptr && CViewObject::IsLive(entry->object) && !OwnsObject(entry->object)) {
      if (entry->object == m_mainObject) m_mainObject = nullptr;
      RemoveObject(entry->object);
      delete entry->object;
    }
  }
  m_history.clear();
  if (m_mainObject != nullptr && !CViewObject::IsLive(m_mainObject)) m_mainObject = nullptr;
  for (std::size_t i = 0; i < kMainCutCount; ++i) DeleteOwnedCut(static_cast<MainCut>(i));
  for (auto& panel : m_panels) {
    if (panel.get() == m_mainObject) m_mainObject = nullptr;
    panel.reset();
  }
  m_instruments.reset();
  m_overlayPicture = QPixmap();
  m_namedItems.clear();
}

void CZQView::ResetViewState() {
  m_viewFlags = kInitialViewFlags;
  m_listState = 0;
  m_pageMode = 0;
  m_viewMode = 1;
  m_linkedHistory = nullptr;
  m_mainObject = nullptr;
  m_borrowedCuts.fill(nullptr);
  m_instruments.reset();
  m_overlayPicture = QPixmap();
  m_provider = nullptr;
  m_namedItems.clear();
  m_viewRect = QRect();
  m_overlayRect = QRect();
  m_rightPanelShown = true;
}

void CZQView::FillBackground(QPainter& painter, const QRect& rect, bool printing) {
  if (printing) return;
  QRect area = rect;
  if (area.isEmpty()) GetDrawRect(area);
  painter.fillRect(area, settings::ToQColor(settings::GetSysConfig()->Color(kChartBackgroundColor).colour));
}

int CZQView::OnHotKey(int key, int a, int b, CZQView* origin) {
  const std::uint32_t chord = settings::GetCurrentKeyChord(static_cast<std::uint16_t>(key));
  const std::optional<std::int32_t> action = settings::FindChordCommand(chord);
  if (!action || *action < 0 || *action > 15) return kHotKeyUnhandled;
  // Actions 6 and 7 take both values; the others get zeros (0 and 1 take one, always 0).
  const bool withValues = *action == 6 || *action == 7;
  return HotKeyAction(*action, origin, withValues ? a : 0, withValues ? b : 0);
}

void CZQView::AddObject(CViewObject* object) {
  if (object == nullptr) return;
  if (std::find(m_objects.begin(), m_objects.end(), object) != m_objects.end()) return;
  m_objects.push_back(object);
  object->SetOwnerContext(GetOwnerContext());
}

void CZQView::InsertObjectAtHead(CViewObject* object) {
  if (object == nullptr) return;
  if (std::find(m_objects.begin(), m_objects.end(), object) != m_objects.end()) return;
  m_objects.insert(m_objects.begin(), object);
  // A walk in progress stays on the object it stood on.
  if (m_walking) ++m_walkIndex;
  object->SetOwnerContext(GetOwnerContext());
}

bool CZQView::RemoveObject(CViewObject* object) {
  m_selection.erase(std::remove(m_selection.begin(), m_selection.end(), object), m_selection.end());
  if (object == m_mainObject) m_mainObject = nullptr;
  auto it = std::find(m_objects.begin(), m_objects.end(), object);
  if (it == m_objects.end()) return false;
  const auto index = static_cast<std::size_t>(it - m_objects.begin());
  m_objects.erase(it);
  // Unsigned wrap-round is intended: the walk's increment brings the index back to 0.
  if (m_walking && index <= m_walkIndex) --m_walkIndex;
  return true;
}

void CZQView::RemoveAllObjects() {
  m_objects.clear();
  m_selection.clear();
}

void CZQView::UpdateObjectsStock(const foundation::CStockRecord* stock) {
  const std::vector<CViewObject*> objects = m_objects;
  for (CViewObject* object : objects) {
    if (CViewObject::IsLive(object)) object->UpdateStockRecord(stock);
  }
}

void CZQView::AddObjectStyle(std::uint32_t bits, bool mainOnly) {
  if (mainOnly) {
    if (m_mainObject != nullptr) m_mainObject->AddStyle(bits);
    return;
  }
  for (CViewObject* object : m_objects) object->AddStyle(bits);
}

void CZQView::RemoveObjectStyle(std::uint32_t bits, bool mainOnly) {
  if (mainOnly) {
    if (m_mainObject != nullptr) m_mainObject->RemoveStyle(bits);
    return;
  }
  for (CViewObject* object : m_objects) object->RemoveStyle(bits);
}

const settings::CodeRecord* CZQView::GetCurrentCodeRecord() {
  if (m_mainObject != nullptr) {
    HistoryEntry* entry = FindHistoryEntry(&m_history, m_mainObject, nullptr);
    if (entry != nullptr) {
      if (entry->stock != nullptr && !IsIndexType(entry->record.code.marketType)) {
        entry->record.code = entry->stock->Code();
      }
      return &entry->record;
    }
  }
  if (const foundation::CStockRecord* stock = GetCurrentStock()) m_record.code = stock->Code();
  return GetCodeRecord();
}

namespace {

// The options "TIP提示文本显示最大行数" and "TIP提示自动激活等待时间" of the system settings.
constexpr std::uint32_t kOptionTipMaxLines = 26175;
constexpr std::uint32_t kOptionTipDelay = 26176;
constexpr int kChartTipMilliseconds = 5000;

// The defaults of the two options, for a configuration that lacks them.
constexpr int kDefaultTipMaxLines = 10;
constexpr int kDefaultTipDelay = 800;

int TipOption(std::uint32_t key, int fallback) {
  const settings::CSysOptionItem* item = settings::GetSysConfig()->GetOptionItem(key);
  return item == nullptr || item->value.empty() ? fallback : settings::GetSysConfig()->GetOptionInt(key);
}

// The one chart tip: waiting to show until the mouse has rested for the settings' wait, then
// shown for kChartTipMilliseconds.
struct PendingChartTip {
  QTimer* timer = nullptr;
  QPointer<QWidget> window;
  QString text;
  // The text on the screen and since when (empty while none shows).
  std::string shown;
  QElapsedTimer shownAt;
};

void ShowTipNow(PendingChartTip& tip) {
  QToolTip::showText(QCursor::pos(), tip.text, tip.window, QRect(), kChartTipMilliseconds);
  tip.shown = tip.text.toStdString();
  tip.shownAt.start();
}

PendingChartTip& PendingTip() {
  static PendingChartTip pending;
  if (pending.timer == nullptr) {
    pending.timer = new QTimer;
    pending.timer->setSingleShot(true);
    QObject::connect(pending.timer, &QTimer::timeout, pending.timer, [] {
      PendingChartTip& tip = PendingTip();
      if (tip.window != nullptr && tip.window->isVisible()) ShowTipNow(tip);
    });
  }
  return pending;
}

}  // namespace

std::string LimitTipLines(const std::string& text, int maxLines) {
  if (maxLines < 1) maxLines = 1;
  std::size_t at = 0;
  for (int line = 0; line < maxLines; ++line) {
    at = text.find('\n', at);
    if (at == std::string::npos) return text;
    ++at;
  }
  return text.substr(0, at - 1);
}

int CZQView::ShowChartTip(int id, const std::string& title, const std::string& time, const std::string& value) {
  platform::Window* window = ViewWindow();
  if (window == nullptr) return 0;
  std::string text;
  for (const std::string* part : {&title, &time, &value}) {
    if (part->empty()) continue;
    if (!text.empty()) text += '\n';
    text += *part;
  }
  PendingChartTip& pending = PendingTip();
  if (text.empty()) {
    pending.timer->stop();
    pending.shown.clear();
    QToolTip::hideText();
    return 0;
  }
  const QString waiting = QString::fromStdString(LimitTipLines(text, TipOption(kOptionTipMaxLines, kDefaultTipMaxLines)));
  // The same tip asked for again while it waits keeps its wait (the mouse rests on the same spot).
  if (pending.timer->isActive() && pending.window == window && pending.text == waiting) return 1;
  pending.window = window;
  pending.text = waiting;
  // A tip that shows already follows the mouse at once; a new one waits until the mouse rests.
  if (!ShownChartTip().empty()) {
    pending.timer->stop();
    ShowTipNow(pending);
    return 1;
  }
  pending.shown.clear();
  pending.timer->start(std::max(0, TipOption(kOptionTipDelay, kDefaultTipDelay)));
  return 1;
}

std::string ShownChartTip() {
  PendingChartTip& pending = PendingTip();
  if (pending.shown.empty() || !pending.shownAt.isValid() || pending.shownAt.elapsed() >= kChartTipMilliseconds) return {};
  return pending.shown;
}

int CZQView::SetPeriod(std::uint16_t period) {
  const auto flags = static_cast<std::uint32_t>(m_record.flags);
  const int previous = static_cast<int>((flags >> 8) & 0xFF);
  const std::uint32_t high = IsInSplitPage() ? 1u : (((flags >> 16) & 0xFF00u) | 3u);
  m_record.flags = static_cast<std::int32_t>((high << 16) | period);
  return previous;
}

const foundation::CStockRecord* CZQView::GetStockForMode() {
  if (m_mainObject != nullptr) return m_mainObject->GetStockRecord();
  if ((m_pageMode == 1 || m_pageMode == 2) && HasActiveTable()) return GetTableStock();
  return marketdata::FindStock(&m_record.code, true);
}

int CZQView::CollectCurrentStock(std::vector<const foundation::CStockRecord*>* out) {
  if (out == nullptr) return 0;
  if (const foundation::CStockRecord* stock = GetCurrentStock()) out->push_back(stock);
  return static_cast<int>(out->size());
}

void CZQView::SetStock(const foundation::CStockRecord* stock) {
  HideCursorValues();
  if (m_mainObject != nullptr) m_mainObject->SetCutStock(stock);
  if (stock != nullptr) m_record.code = stock->Code();
}

void CZQView::ResetObjects(int flag) {
  HideCursorValues();
  RemoveAllObjects();
  OnResetObjects(flag);
  if (m_mainObject != nullptr) m_mainObject->DropState();
  m_mainObject = nullptr;
}

bool CZQView::IsModeMainCut(const CViewObject* object) const {
  switch (m_pageMode) {
    case 3: return object == OwnedCut(MainCut::kTrend);
    case 4: case 5: return object == OwnedCut(MainCut::kKLine);
    case 6: case 9: return object == OwnedCut(MainCut::kIndexTrend);
    case 7: return object == OwnedCut(MainCut::kAdlBbi);
    default: return object == nullptr;
  }
}

bool CZQView::IsCurrentMainObject(const CViewObject* a, const CViewObject* b, const CViewObject* c) const {
  const CViewObject* target = c != nullptr ? c : m_mainObject;
  return a == target || b == target;
}

CViewObject* CZQView::GetKLineCut(int pageMode) const {
  if (pageMode != 4 && pageMode != 5) return nullptr;
  CViewObject* owned = OwnedCut(MainCut::kKLine);
  return owned != nullptr ? owned : BorrowedCut(MainCut::kKLine);
}

void CZQView::ShowRightPanel(bool show) {
  if (CViewObject* manager = OwnedPanelObject(OwnedPanel::kRightManager)) {
    manager->OnViewValue(show ? 1 : 0);
  }
  m_rightPanelShown = show;
}

bool CZQView::MainObjectHasStyle(std::uint32_t bits) const {
  return m_mainObject != nullptr && (m_mainObject->GetStyle() & bits) != 0;
}

void CZQView::NotifyMainObject(int value) {
  if (m_mainObject != nullptr) m_mainObject->OnViewValue(value);
}

void CZQView::MoveMainCursor(int value) {
  if (m_mainObject != nullptr) m_mainObject->PlaceCursor(value, QRect());
}

void CZQView::MainObjectHook(std::intptr_t a, std::intptr_t b) {
  if (m_mainObject != nullptr) m_mainObject->OnViewHook(a, b);
}

int CZQView::ForwardToMainObject(int which, int value) {
  return m_mainObject != nullptr ? m_mainObject->ForwardValue(which, value) : 0;
}

childframe::RequestBuffer CZQView::BuildRequest(std::int8_t tag, int mode, childframe::StockItemList& items) {
  if (m_mainObject == nullptr) return {};
  return m_mainObject->BuildRequest(m_mainObject->GetStockRecord(), tag, mode, items);
}

void CZQView::GetInfoMenu(const foundation::CStockRecord* stock, int value, int kind,
                          std::vector<childframe::RequestBuffer>& requests) {
  if (stock == nullptr) return;
  std::string_view key;
  switch (kind) {
    case kKindKLine: key = foundation::kInfoKeyAfterClose; break;
    case kKindTrend: key = foundation::kInfoKeyIntraday; break;
    case kKindInfoPage: key = foundation::kInfoKeyF10; break;
    case kKindReport: key = foundation::kInfoKeyReports; break;
    default: break;
  }
  std::vector<std::byte> request = foundation::BuildInfoFileRequest(
      &stock->Code(), static_cast<std::uint8_t>(value), 0x0502, key, 0, nullptr, {}, {}, foundation::kInfoPathFile);
  if (!request.empty()) requests.push_back(std::move(request));
}

void CZQView::LineStudyAction(int action) {
  if (m_mainObject != nullptr && m_mainObject->HoldsLineStudies()) m_mainObject->LineStudyAction(action, this);
}

int CZQView::GetPageModeOf(const settings::CodeRecord* record) const {
  return record == nullptr ? m_pageMode : PageModeOfKind(record->kind);
}

void CZQView::SetViewFlag(std::uint32_t bits, bool redraw) {
  m_viewFlags |= bits;
  if (redraw) InvalidateObject(nullptr);
}

void CZQView::ClearViewFlag(std::uint32_t bits, bool redraw) {
  m_viewFlags &= ~bits;
  if (redraw) InvalidateObject(nullptr);
}

void CZQView::SetViewRect(const QRect& rect) {
  if (rect == m_viewRect) return;
  m_viewRect = rect;
  InvalidateObject(nullptr);
}

bool CZQView::Serialize(platform::Archive& archive) {
  if (archive.IsStoring()) {
    return archive.WriteLong(m_pageMode) && archive.WriteLong(m_listState) &&
           SerializeCodeRecord(archive, m_record);
  }
  std::int32_t pageMode = 0, listState = 0;
  settings::CodeRecord record = m_record;
  if (!archive.ReadLong(pageMode) || !archive.ReadLong(listState) || !SerializeCodeRecord(archive, record)) {
    return false;
  }
  m_pageMode = pageMode;
  m_listState = listState;
  m_record = record;
  return true;
}

bool CZQView::SerializeMainObject(platform::Archive& archive) {
  if (archive.IsStoring()) {
    if (m_mainObject == nullptr) return archive.WriteByte(0);
    return archive.WriteByte(1) && m_mainObject->Serialize(archive);
  }
  std::uint8_t present = 0;
  if (!archive.ReadByte(present)) return false;
  if (present != 0 && m_mainObject != nullptr) return m_mainObject->Serialize(archive);
  return true;
}

void CZQView::SetNamedItem(const std::string& name, int left, int top, int right, int bottom) {
  m_namedItems[name] = QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

const QRect* CZQView::LookupNamedItem(const std::string& name) const {
  auto it = m_namedItems.find(name);
  return it == m_namedItems.end() ? nullptr : &it->second;
}

void CZQView::SetOverlayPicture(const QPixmap& picture, const QRect& rect) {
  m_overlayPicture = picture;
  m_overlayRect = rect;
}

void CZQView::RestoreFromBitmap(const QRect& rect) {}

bool CZQView::OwnsObject(const CViewObject* object) const {
  for (const auto& cut : m_ownedCuts) {
    if (cut.get() == object) return true;
  }
  for (const auto& panel : m_panels) {
    if (panel.get() == object) return true;
  }
  return false;
}

void CZQView::DeleteOwnedCut(MainCut cut) {
  auto& owned = m_ownedCuts[static_cast<std::size_t>(cut)];
  if (!owned) return;
  if (owned.get() == m_mainObject) m_mainObject = nullptr;
  RemoveObject(owned.get());
  owned.reset();
}

void CZQView::AttachMain(CViewObject* cut) {
  if (cut == nullptr) return;
  cut->AttachToView(this, true);
  m_mainObject = cut;
}

}  // namespace views
