#include "charts/starfield/CCutStarField.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <QtWidgets/QMenu>
#include <algorithm>
#include <cstdio>
#include <ctime>

#include "charts/draw/CChartDC.h"
#include "charts/figures/CDragObjManager.h"
#include "childframe/KeyboardWizard.h"
#include "childframe/RequestBatch.h"
#include "childframe/RequestTag.h"
#include "foundation/PacketTypes.h"
#include "marketdata/StockLookup.h"
#include "platform/AtomicFile.h"
#include "platform/Gbk.h"
#include "platform/MessageBox.h"
#include "platform/PopupMenu.h"
#include "platform/Profile.h"
#include "platform/Window.h"
#include "settings/CMainHost.h"
#include "settings/CSysConfig.h"
#include "settings/MarketNames.h"

namespace charts {
namespace {

[[maybe_unused]] const bool kStarCutRegistered = platform::RegisterRuntimeClass(&CCutStarField::kRuntimeClass);

constexpr int kStarKeyEnter = 13;
constexpr int kStarKeyPageUp = 33;
constexpr int kStarKeyPageDown = 34;
constexpr int kStarKeyEnd = 35;
constexpr int kStarKeyHome = 36;
constexpr int kStarKeyLeft = 37;
constexpr int kStarKeyUp = 38;
constexpr int kStarKeyRight = 39;
constexpr int kStarKeyDown = 40;
constexpr int kStarStep = 1;
constexpr int kStarShiftStep = 80;
// The request of the page's companion object for the selected stock.
constexpr int kStarCompanionKind = 40000;
// The axis labels of the cross cursor.
constexpr int kStarLabelWidth = 100;
constexpr int kStarLabelFontSize = 12;
constexpr int kStarCursorColour = 55;
constexpr settings::ColorRef kStarLabelText = 0xFFFFFF;
constexpr settings::ColorRef kStarLabelFill = 0xFF0000;

// The default field lists written into a section that holds at most one key.
constexpr std::pair<int, int> kDefaultXFields[] = {{29190, 11151}, {29191, 11172}, {29192, 11174}, {29193, 11173},
                                                   {29194, 11181}, {29195, 11182}, {29196, 11182}, {29197, 11190},
                                                   {29198, 11192}, {29199, 11199}};
constexpr std::pair<int, int> kDefaultYFields[] = {{29211, 10055}, {29212, 10056}, {29213, 10050}, {29214, 10057},
                                                   {29215, 10051}, {29216, 10052}, {29217, 10067}, {29218, 10070},
                                                   {29219, 10071}, {29220, 10072}};

// The stars in x order, which the walk of the stars near a point relies on.
void SortStarsByX(std::vector<StarRecord>& stars) {
  std::stable_sort(stars.begin(), stars.end(), [](const StarRecord& a, const StarRecord& b) { return a.x < b.x; });
}

std::string ProfilePath() { return settings::GetProfileFilePath(); }

int ProfileField(const char* section, std::uint32_t command) {
  return platform::ReadProfileInt(ProfilePath(), section, std::to_string(command), 0);
}

void WriteDefaults(const char* section, std::span<const std::pair<int, int>> fields) {
  if (platform::ReadProfileKeyNames(ProfilePath(), section).size() > 1) return;
  for (const auto& [command, field] : fields) {
    platform::WriteProfileString(ProfilePath(), section, std::to_string(command), std::to_string(field));
  }
}

QFont StarLabelFont() {
  QFont font;
  font.setPixelSize(kStarLabelFontSize);
  return font;
}

StarAxisDialogHook& AxisDialog() {
  static StarAxisDialogHook hook;
  return hook;
}

StarFieldCaptionHook& CaptionReader() {
  static StarFieldCaptionHook hook;
  return hook;
}

}  // namespace

void InstallStarAxisDialog(StarAxisDialogHook hook) { AxisDialog() = std::move(hook); }

void InstallStarFieldCaptions(StarFieldCaptionHook hook) { CaptionReader() = std::move(hook); }

std::string StarFieldCaption(int field) {
  if (field < 0 || field > 0xFFFF || !CaptionReader()) return "无";
  return CaptionReader()(field);
}

const platform::CRuntimeClass CCutStarField::kRuntimeClass =
    platform::MakeRuntimeClass<CCutStarField>("CCutStarField", &CCutBase::kRuntimeClass);

CCutStarField::CCutStarField() { Init(); }

CCutStarField::CCutStarField(const QRect& rect, views::CZQView* view, const settings::CodeRecord* record)
    : CCutBase(rect) {
  SetView(view);
  Init();
  if (record != nullptr) m_record = *record;
  CreateChart(view);
}

CCutStarField::~CCutStarField() = default;

void CCutStarField::Init() {
  m_xField = platform::ReadProfileInt(ProfilePath(), kStarXSection, kStarCurrentKey, kFieldTradableShares);
  m_yField = platform::ReadProfileInt(ProfilePath(), kStarYSection, kStarCurrentKey, kFieldLastPrice);
  WriteDefaults(kStarXSection, kDefaultXFields);
  WriteDefaults(kStarYSection, kDefaultYFields);
  SetName("[星空图]");
  m_tip = StarTipInfo();
  m_members.clear();
}

void CCutStarField::CreateChart(views::CZQView* view) {
  auto chart = std::make_unique<CDrawTStarField>();
  chart->SetView(view);
  chart->SetParent(this);
  m_chart = chart.get();
  m_activeFigure = m_chart;
  AddPane(std::move(chart));
  m_dragManager = std::make_unique<CDragObjManager>(m_rect, view, this);
  m_dragManager->AddObject(m_chart->GetId(), false);
}

std::string CCutStarField::GetCategoryName() const { return m_chart != nullptr ? m_chart->CategoryName() : std::string(); }

void CCutStarField::ReadMembers() {
  m_members.clear();
  settings::CMainHost* host = settings::GetMainHost(dynamic_cast<const settings::MainHostHolder*>(OwnView()));
  if (host == nullptr) return;
  std::vector<foundation::CStockRecord*> found;
  int count = 0;
  host->GetStocksOfCodeRecord(&m_record, count, &found, nullptr);
  for (const foundation::CStockRecord* stock : found) {
    if (stock != nullptr) m_members.push_back(stock);
  }
}

int CCutStarField::SetCodeRecord(const settings::CodeRecord* record) {
  views::CZQView* view = OwnView();
  if (view == nullptr) return 0;
  if (record == nullptr) record = view->GetCodeRecord();
  if (record == nullptr) return 0;
  const settings::CodeRecord chosen = *record;
  m_stars.clear();
  m_record = chosen;
  ReadMembers();
  if (!m_members.empty()) {
    const foundation::CStockRecord* own = nullptr;
    for (const foundation::CStockRecord* member : m_members) {
      if (member->Code() == chosen.code) own = member;
    }
    SelectStar(own);
  }
  if (m_chart != nullptr) {
    m_chart->InitAxes();
    std::string name;
    if (RangeOfRecord(m_record) != StarRange::kCategory) {
      name = m_record.GetName();
    } else {
      name = settings::GetCategoryName(&m_record);
      if (name.empty()) name = settings::GetCategoryTypeName(m_record.code.marketType);
    }
    m_chart->SetCategoryName(name);
  }
  view->InvalidateObject(this);
  return 0;
}

void CCutStarField::SetCutRecord(const settings::CodeRecord& record) {
  SetCodeRecord(&record);
  RequestData();
}

void CCutStarField::SetCutStock(const foundation::CStockRecord* stock) {
  if (stock != nullptr) CZQDrawObj::SetStockRecord(stock);
}

void CCutStarField::SelectStar(const foundation::CStockRecord* stock, int index) {
  if (stock == nullptr) return;
  if (index < 0 || index >= static_cast<int>(m_stars.size()) || m_stars[static_cast<std::size_t>(index)].stock != stock) {
    index = -1;
    for (std::size_t i = 0; i < m_stars.size(); ++i) {
      if (m_stars[i].stock != nullptr && m_stars[i].stock->Code() == stock->Code()) {
        index = static_cast<int>(i);
        break;
      }
    }
  }
  views::CZQView* view = OwnView();
  if (view == nullptr) return;
  if (index >= 0) {
    for (StarRecord& star : m_stars) star.flags &= static_cast<std::uint16_t>(~kStarSelected);
    m_stars[static_cast<std::size_t>(index)].flags |= kStarSelected;
  }
  CZQDrawObj::SetStockRecord(stock);
  if (m_chart != nullptr) m_chart->SetValueDecimals(settings::GetPriceDecimals(stock->Code()));
  view->SetStock(stock);
  if (settings::GetMainHost(dynamic_cast<const settings::MainHostHolder*>(view)) != nullptr) {
    const std::int8_t tag = childframe::AdvanceRequestTag(1);
    childframe::StockItemList items{stock};
    childframe::RequestList requests;
    childframe::RequestBuffer companion = view->BuildRequest(tag, kStarCompanionKind, items);
    if (!companion.empty()) requests.push_back(std::move(companion));
    childframe::SendRequestBatch(tag, requests, items, 1, this);
  }
  view->InvalidateObject(this);
}

void CCutStarField::BuildStars(const std::vector<StarQuote>* quotes) {
  if (m_members.empty()) return;
  m_stars.clear();
  if (quotes != nullptr) {
    const std::size_t most = m_members.size();
    m_members.clear();
    for (const StarQuote& quote : *quotes) {
      if (m_stars.size() >= most) break;
      const foundation::MarketType type = quote.code.marketType;
      if (foundation::GetMarketClass(type) != foundation::kMarketClassStock || foundation::IsIndexOrOtherStock(type)) {
        continue;
      }
      const foundation::CStockRecord* stock = marketdata::FindStock(&quote.code, false);
      if (stock == nullptr) continue;
      StarRecord star;
      FillStar(star, &quote, stock, m_xField, m_yField);
      m_stars.push_back(star);
      m_members.push_back(stock);
    }
  } else {
    for (const foundation::CStockRecord* member : m_members) {
      StarRecord star;
      FillStar(star, nullptr, member, m_xField, m_yField);
      m_stars.push_back(star);
    }
  }
  if (!m_members.empty()) {
    // The stars are sorted first, so that the selection marks the star where it now lies.
    SortStarsByX(m_stars);
    if (m_stockRecord != nullptr) {
      for (const foundation::CStockRecord* member : m_members) {
        if (member->Code() == m_stockRecord->Code()) {
          SelectStar(member);
          break;
        }
      }
    }
  }
  RecomputeScale();
  if (OwnView() != nullptr) OwnView()->InvalidateObject(this);
}

void CCutStarField::SetStars(std::vector<StarRecord> stars) {
  m_stars = std::move(stars);
  SortStarsByX(m_stars);
  m_members.clear();
  for (const StarRecord& star : m_stars) {
    if (star.stock != nullptr) m_members.push_back(star.stock);
  }
  RecomputeScale();
}

childframe::RequestBuffer CCutStarField::BuildRequest(const foundation::CStockRecord* stock, std::int8_t tag, int,
                                                      childframe::StockItemList&) {
  if (stock == nullptr) stock = m_stockRecord.get();
  childframe::RequestBuffer request =
      BuildStarFieldRequest(m_record, m_members, m_xField, m_yField, tag, RequestKey(), stock);
  // Fields that need no quote: the stars come from the members' own records at once.
  if (request.empty()) BuildStars(nullptr);
  return request;
}

void CCutStarField::RequestData() {
  if (OwnView() == nullptr) return;
  const std::int8_t tag = childframe::AdvanceRequestTag(1);
  childframe::StockItemList items;
  childframe::RequestList requests;
  childframe::RequestBuffer request = BuildRequest(nullptr, tag, 0, items);
  if (request.empty()) return;
  requests.push_back(std::move(request));
  childframe::SendRequestBatch(tag, requests, items, 2, this);
}

void CCutStarField::OnCommData(const CommEvent* event, views::CZQView* view) {
  if (event == nullptr || event->state != comm_event::kAnswerComplete || event->answer == nullptr ||
      event->totalLength <= 0) {
    return;
  }
  const AnswerBytes answer(event->answer, static_cast<std::size_t>(event->totalLength));
  std::vector<StarQuote> quotes;
  if (IsAnswerType(answer, kCodeListRowsType)) {
    if (m_stars.empty() || !ReadCodeListRows(answer, quotes)) return;
    bool refilled = false;
    for (const StarQuote& quote : quotes) {
      for (StarRecord& star : m_stars) {
        if (star.stock == nullptr || star.stock->Code() != quote.code) continue;
        const std::uint16_t flags = star.flags;
        FillStar(star, &quote, star.stock, m_xField, m_yField);
        star.flags = flags;
        refilled = true;
        break;
      }
    }
    if (refilled) {
      // A refilled star may have moved along x: the walk of the near stars needs them in order.
      SortStarsByX(m_stars);
      RecomputeScale();
      if (view != nullptr) view->InvalidateObject(this);
    }
    return;
  }
  if (!AcceptsAnswer(event) || !IsAnswerType(answer, kStarFieldRequestType)) return;
  if (!ReadFieldRowsAnswer(answer, quotes)) return;
  ReadMembers();
  BuildStars(&quotes);
}

bool CCutStarField::SetRectInView(const QRect& rect, views::CZQView* view) {
  if (m_chart == nullptr) return false;
  CZQDrawObj::SetRectInView(rect, view);
  m_oldRect = m_rect;
  m_chart->SetRectInView(rect, view);
  if (m_dragManager != nullptr) m_dragManager->SetRectInView(rect, view);
  return true;
}

int CCutStarField::RecalcLayout(const QRect& rect, views::CZQView* view, int mode) {
  SetRectInView(rect, view);
  return CCutBase::RecalcLayout(rect, view, mode);
}

// --- Cross cursor ---

std::vector<QRect> CCutStarField::CrossStrips() const {
  std::vector<QRect> strips;
  if (m_chart == nullptr) return strips;
  const QRect area = m_chart->DrawingArea();
  if (m_cross.x() >= 0) strips.emplace_back(m_cross.x() - 1, area.y(), 3, area.height());
  if (m_cross.y() >= 0) strips.emplace_back(area.x(), m_cross.y() - 1, area.width(), 3);
  if (!m_xLabel.isEmpty()) strips.push_back(m_xLabel);
  if (!m_yLabel.isEmpty()) strips.push_back(m_yLabel);
  views::CZQView* view = OwnView();
  for (QRect& strip : strips) {
    if (view != nullptr) view->LogicalToDeviceRect(strip);
    strip.adjust(-1, -1, 1, 1);
  }
  return strips;
}

void CCutStarField::RecomputeScale() {
  if (m_chart == nullptr) return;
  m_chart->RecalAxisScalePos(0);
  // The cross cursor's labels read the new scale.
  if (m_cross.x() >= 0) {
    m_chart->FillStarTip(&m_tip, m_cross);
    PlaceLabels(m_cross);
  }
}

void CCutStarField::PlaceLabels(QPoint point) {
  m_xLabel = m_yLabel = QRect();
  if (m_chart == nullptr || point.x() < 0) return;
  const QRect area = m_chart->DrawingArea();
  const QRect chart = m_chart->GetObjectRect();
  const int height = QFontMetrics(StarLabelFont()).height() + 2;
  if (!m_tip.xText.empty()) {
    QRect label(point.x(), area.y() + area.height() + 1, kStarLabelWidth, height);
    if (chart.x() + chart.width() - point.x() < kStarLabelWidth) label.moveRight(point.x());
    if (label.x() < area.x()) label.moveLeft(area.x());
    m_xLabel = label;
  }
  if (!m_tip.yText.empty()) {
    QRect label(chart.x(), point.y(), area.x() - chart.x(), height);
    if (area.y() + area.height() - point.y() < height) label.moveBottom(point.y());
    if (label.y() < area.y()) label.moveTop(area.y());
    m_yLabel = label;
  }
}

void CCutStarField::MoveCrossCursor(QPoint point, views::CZQView* view) {
  if (view == nullptr) view = OwnView();
  if (view != nullptr) {
    for (const QRect& strip : CrossStrips()) view->RestoreFromBitmap(strip);
  }
  m_cross = point;
  if (m_chart != nullptr) m_chart->FillStarTip(&m_tip, point);
  PlaceLabels(point);
  if (view != nullptr) {
    for (const QRect& strip : CrossStrips()) view->RestoreFromBitmap(strip);
  }
}

void CCutStarField::DrawDirect(QPainter& painter, const QRect&) {
  if (m_chart == nullptr || m_cross.x() < 0) return;
  const QRect area = m_chart->DrawingArea();
  if (!area.contains(m_cross)) return;
  CChartDC dc(painter);
  painter.save();
  settings::CSysConfig* config = settings::GetSysConfig();
  const QColor colour = config != nullptr ? config->Color(kStarCursorColour).GetQColor() : QColor(128, 128, 128);
  painter.setPen(QPen(colour, 0));
  painter.drawLine(m_cross.x(), area.y() + 1, m_cross.x(), area.y() + area.height() - 2);
  painter.drawLine(area.x() + 1, m_cross.y(), area.x() + area.width() - 2, m_cross.y());
  painter.setFont(StarLabelFont());
  for (const auto& [rect, text] : {std::pair{m_xLabel, m_tip.xText}, std::pair{m_yLabel, m_tip.yText}}) {
    if (rect.isEmpty()) continue;
    dc.FillSolidRect(rect, kStarLabelFill);
    dc.SetTextColor(kStarLabelText);
    dc.DrawText(rect, Qt::AlignCenter, QString::fromStdString(text));
  }
  painter.restore();
}

int CCutStarField::HitTest(QPoint point, views::CZQView* view, bool, std::uint32_t) {
  for (const auto& pane : m_panes) {
    if (pane->IsVisible() && pane->GetObjectRect().contains(point)) {
      m_activeFigure = pane.get();
      break;
    }
  }
  if (m_activeFigure == nullptr) return 0;
  MoveCrossCursor(point, view);
  return 0;
}

void CCutStarField::OnHandleDoubleClick(int, views::CZQView* view) {
  if (m_chart != nullptr && m_cross.x() >= 0) m_chart->OnLButtonDblClk(0, m_cross.x(), m_cross.y(), view);
}

int CCutStarField::OnMouseMove(std::uint32_t flags, int x, int y, views::CZQView* view) {
  if (m_chart == nullptr) return 0;
  MoveCrossCursor(QPoint(x, y), view);
  return 1;
}

int CCutStarField::OnCursorKey(int key, int, std::uint32_t flags, views::CZQView* view) {
  return OnKeyDown(key, static_cast<int>(flags), view);
}

int CCutStarField::OnKeyDown(int key, int flags, views::CZQView* view) {
  if (view == nullptr) return 0;
  if (key == kStarKeyEnter) {
    if (m_chart != nullptr) m_chart->OnLButtonDblClk(0, m_cross.x(), m_cross.y(), view);
    return 1;
  }
  if (key == kStarKeyPageUp || key == kStarKeyPageDown) {
    if (const foundation::CStockRecord* next = view->StepInstrument(m_stockRecord.get(), key == kStarKeyPageDown)) {
      SelectStar(next);
    }
    return 1;
  }
  if (m_chart == nullptr || key < kStarKeyEnd || key > kStarKeyDown) return 0;
  const QRect inner = m_chart->InnerArea();
  if (inner.isEmpty()) return 1;
  QPoint point = m_cross.x() < 0 ? inner.center() : m_cross;
  const int step = (static_cast<std::uint32_t>(flags) & childframe::kKeyModifierShift) != 0 ? kStarShiftStep : kStarStep;
  switch (key) {
    case kStarKeyEnd: point.setX(inner.x() + inner.width()); break;
    case kStarKeyHome: point.setX(inner.x()); break;
    case kStarKeyLeft: point.rx() -= step; break;
    case kStarKeyRight: point.rx() += step; break;
    case kStarKeyUp: point.ry() -= step; break;
    case kStarKeyDown: point.ry() += step; break;
    default: break;
  }
  point.setX(std::clamp(point.x(), inner.x(), inner.x() + inner.width()));
  point.setY(std::clamp(point.y(), inner.y(), inner.y() + inner.height()));
  MoveCrossCursor(point, view);
  return 1;
}

int CCutStarField::OnMouseOverMarker(std::uint32_t, QPoint, views::CZQView* view) {
  if (view == nullptr) return 0;
  if (m_tip.title.empty()) m_tip.title = "星空图";
  return view->ShowChartTip(kStarTipId, m_tip.title, m_tip.text, {});
}

// --- Menu ---

int CCutStarField::GetContextMenuId(QPoint point) const {
  if (m_chart == nullptr) return -1;
  return m_chart->DrawingArea().contains(point) ? kStarFieldMenuId : -1;
}

void CCutStarField::FillMenu(QMenu& menu) const {
  auto fill = [](QMenu* popup, const char* section, std::uint32_t first, std::uint32_t last, int current) {
    bool marked = false;
    for (std::uint32_t command = first; command <= last; ++command) {
      const int field = ProfileField(section, command);
      if (field == 0) continue;
      QAction* action = popup->addAction(QString::fromStdString(StarFieldCaption(field)));
      platform::SetCommandId(action, command);
      action->setCheckable(true);
      if (!marked && field == current) {
        action->setChecked(true);
        marked = true;
      }
    }
  };
  fill(menu.addMenu(QStringLiteral("选择X轴")), kStarXSection, kStarXFirst, kStarXLast, m_xField);
  fill(menu.addMenu(QStringLiteral("选择Y轴")), kStarYSection, kStarYFirst, kStarYLast, m_yField);
  menu.addSeparator();
  QAction* price = menu.addAction(QStringLiteral("价盘星空图"));
  platform::SetCommandId(price, kStarPriceField);
  price->setCheckable(true);
  price->setChecked(m_xField == kFieldTradableShares && m_yField == kFieldLastPrice);
  QAction* change = menu.addAction(QStringLiteral("涨盘星空图"));
  platform::SetCommandId(change, kStarChangeField);
  change->setCheckable(true);
  change->setChecked(m_xField == kFieldTradableShares && m_yField == kFieldChangePercent);
  menu.addSeparator();
  platform::SetCommandId(menu.addAction(QStringLiteral("参数设置...")), kStarAxisSettings);
}

int CCutStarField::OnContextMenu(std::uint32_t, int x, int y, views::CZQView* view) {
  if (GetContextMenuId(QPoint(x, y)) != kStarFieldMenuId) return 0;
  QMenu menu;
  FillMenu(menu);
  QPoint screen(x, y);
  if (view != nullptr && view->ViewWindow() != nullptr) screen = view->ViewWindow()->mapToGlobal(screen);
  const std::uint32_t chosen = platform::RunPopupMenu(menu, screen);
  if (chosen != 0) OnMenuCommand(chosen);
  return 1;
}

int CCutStarField::OnMenuCommand(std::uint32_t command) {
  const std::string path = ProfilePath();
  auto store = [&path](const char* section, int field) {
    platform::WriteProfileString(path, section, kStarCurrentKey, std::to_string(field));
  };
  if (command >= kStarXFirst && command <= kStarXLast) {
    const int field = ProfileField(kStarXSection, command);
    if (field != 0) {
      m_xField = field;
      store(kStarXSection, field);
    }
  } else if (command >= kStarYFirst && command <= kStarYLast) {
    const int field = ProfileField(kStarYSection, command);
    if (field != 0) {
      m_yField = field;
      store(kStarYSection, field);
    }
  } else if (command == kStarAxisSettings) {
    QWidget* parent = OwnView() != nullptr ? OwnView()->ViewWindow() : nullptr;
    if (AxisDialog()) {
      AxisDialog()(parent);
    } else {
      platform::MessageBox(parent, "「参数设置」暂不可用", {platform::MessageBoxButtons::Ok, platform::MessageBoxIcon::Information});
    }
    return 1;
  } else if (command == kStarPriceField || command == kStarChangeField) {
    m_xField = kFieldTradableShares;
    m_yField = command == kStarPriceField ? kFieldLastPrice : kFieldChangePercent;
    store(kStarXSection, m_xField);
    store(kStarYSection, m_yField);
  } else {
    return 0;
  }
  // The category shown stays: the view's record follows the selected stock.
  const settings::CodeRecord record = m_record;
  SetCodeRecord(&record);
  RequestData();
  return 1;
}

int CCutStarField::OnViewNotify(int, std::intptr_t data) {
  const auto* notice = reinterpret_cast<const StarViewNotice*>(data);
  if (notice == nullptr || notice->kind != kNoticeStock || notice->stock == nullptr) return 0;
  for (std::size_t i = 0; i < m_stars.size(); ++i) {
    if (m_stars[i].stock != nullptr && m_stars[i].stock->Code() == notice->stock->Code()) {
      SelectStar(m_stars[i].stock, static_cast<int>(i));
      break;
    }
  }
  return 1;
}

// --- Export ---

std::string CCutStarField::ExportText(const std::string& timeText) const {
  std::string text;
  char line[512];
  std::snprintf(line, sizeof line,
                "标    题:星空图数据文本导出文件\r\n导出时间:%s\r\n分类名称:%s; 总:%d个\r\n横轴(X) :%s\r\n纵轴(Y) :%s\r\n\r\n"
                "代码   \t名称   \t\t横轴数值\t纵轴数值\r\n",
                timeText.c_str(), GetCategoryName().c_str(), static_cast<int>(m_members.size()),
                StarFieldCaption(m_xField).c_str(), StarFieldCaption(m_yField).c_str());
  text += line;
  for (const StarRecord& star : m_stars) {
    if (star.stock == nullptr) continue;
    std::snprintf(line, sizeof line, "%s\t%s\t%.2f\t%.2f\r\n", star.stock->GetCodeText().c_str(),
                  star.stock->GetName().c_str(), star.x, star.y);
    text += line;
  }
  return text;
}

int CCutStarField::SaveDataAsText(const std::string& fileName, int kind, platform::Window* window) {
  if (kind == 2) return CCutBase::SaveDataAsText(fileName, kind, window);
  if (window == nullptr && OwnView() != nullptr) window = OwnView()->ViewWindow();
  if (m_stars.empty() || m_members.empty() || m_chart == nullptr) {
    platform::MessageBoxStyle style;
    style.icon = platform::MessageBoxIcon::Error;
    platform::MessageBox(window, "没有任何星空图数据", style, "星空图");
    return -1;
  }
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  localtime_r(&now, &parts);
  char when[64];
  std::strftime(when, sizeof when, "%Y-%m-%d %A %H:%M", &parts);
  if (!platform::WriteFileAtomically(fileName, platform::Utf8ToGbk(ExportText(when)))) {
    platform::MessageBoxStyle style;
    style.icon = platform::MessageBoxIcon::Error;
    platform::MessageBox(window, "写入文件失败: " + fileName, style, "星空图");
    return -1;
  }
  return 1;
}

}  // namespace charts
