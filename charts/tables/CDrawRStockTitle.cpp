#include "charts/tables/CDrawRStockTitle.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>

#include "charts/draw/CChartDC.h"
#include "charts/tables/TableHistory.h"
#include "charts/tables/TableTexts.h"
#include "settings/CSysConfig.h"

namespace charts {

const platform::CRuntimeClass CDrawRStockTitle::kRuntimeClass =
    platform::MakeRuntimeClass<CDrawRStockTitle>("CDrawRStockTitle", &CDrawRTable::kRuntimeClass);
namespace {
constexpr int kTitleAreaWidth = 16;
constexpr int kTitleFontId = 2004;      // "名称标题文本"
constexpr int kTitleCodeFontId = 2020;  // "标题代码字体"

TitleCommandHook& TitleHook() {
  static TitleCommandHook hook;
  return hook;
}

}  // namespace

void InstallTitleCommand(TitleCommandHook hook) { TitleHook() = std::move(hook); }

CDrawRStockTitle::CDrawRStockTitle() : CDrawRStockTitle(QRect()) {}

CDrawRStockTitle::CDrawRStockTitle(const QRect& rect) : CDrawRTable(rect) {
  AddStyle(table_style::kCaptionColumn | table_style::kRowPerLine);
}

int CDrawRStockTitle::SetupTable(views::CZQView* view) {
  settings::CSysConfig* config = settings::GetSysConfig();
  const settings::CColorItem* name = &config->Color(6);
  TableLineDesc column(0x0900, "股票名称", line_align::kRight, name);
  TableLineDesc row(0x8A00, "股票代码", line_align::kLeft, name, &config->Color(7));
  m_filledRows = 1;
  InitTable(0, 1, 1, 1, &config->Font(kTitleFontId), kInsideFramePenStyle, 1, 1, &config->Color(17),
            &config->Color(18), {column}, {row}, view);
  m_filledRows = 1;
  if (view != nullptr) {
    QRect drawing;
    view->GetDrawRect(drawing);
    SetCaptionWidth(drawing.width() / 2);
  }
  return 1;
}

void CDrawRStockTitle::SetTableStock(const std::vector<foundation::CStockRecord>& records, views::CZQView* view) {
  CDrawRTable::SetTableStock(records, view);
  const foundation::CStockRecord* own = records.empty() ? nullptr : GetStockRecord();
  if (!m_rowDescs.empty()) m_rowDescs[0].SetCaption(own != nullptr ? own->Code().GetCodeText() : std::string());
  SetCellText(0, 0, own != nullptr ? own->GetName() : std::string());
  m_filledRows = 1;
  RedrawWhole(view);
}

void CDrawRStockTitle::OnDraw(CChartDC& dc, const QRect&) {
  const foundation::CStockRecord* own = GetStockRecord();
  QPainter* painter = dc.Painter();
  if (m_rowDescs.empty() || own == nullptr || painter == nullptr) return;
  settings::CSysConfig* config = settings::GetSysConfig();
  painter->save();
  painter->setFont(config->Font(kTitleCodeFontId).GetFont());
  painter->setBackgroundMode(Qt::TransparentMode);
  const TableLineDesc& row = m_rowDescs[0];
  const settings::ColorRef old = dc.TextColor();
  if (row.textColour != nullptr) dc.SetTextColor(row.textColour->GetColor());
  // The text keeps its margin inside the title's own rectangle whatever part of the view is
  // repainted: placed by the clip rectangle, a repaint of a strip that starts left of the panel
  // (or inside it) put the code against the panel's edge, its first glyph cut off there.
  const QRect text = m_rect.adjusted(4, 0, -4, 0);
  dc.FillSolidRect(text, config->Color(4).GetColor());
  const QString code = QString::fromStdString(own->Code().GetCodeText()).trimmed();
  const int codeWidth = QFontMetrics(painter->font()).horizontalAdvance(code) + 1;
  dc.DrawText(QRect(text.left(), text.top(), codeWidth, text.height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, code);
  painter->setFont(TableFont());
  dc.DrawText(QRect(text.left() + codeWidth + 4, text.top(), std::max(0, text.width() - codeWidth - 4), text.height()),
              Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, QString::fromStdString(own->GetName()));
  dc.SetTextColor(old);
  painter->restore();
}

int CDrawRStockTitle::OnLButtonDown(std::uint32_t flags, int x, int y, views::CZQView*) {
  if (IsHistoryDay()) return 0;
  if (flags != kCostDistributionMode || !m_rect.contains(x, y)) return 0;
  const int fromRight = m_rect.left() + m_rect.width() - x;
  const int area = fromRight / kTitleAreaWidth;
  if (fromRight < 0 || area > 3) return 0;
  if (TitleHook()) TitleHook()(kTitleAreaCommand, kTitleAreaCodes[area]);
  return 1;
}

void CDrawRStockTitle::OnCommData(const CommEvent* event, views::CZQView* view) {
  const AnswerBytes answer = TakenAnswer(event);
  if (answer.empty()) return;
  bool taken = false;
  if (IsAnswerType(answer, 0)) {
    taken = CollectInAnswer(answer, nullptr, nullptr, nullptr) >= 0;
  } else if (IsAnswerForStock(answer, nullptr)) {
    const std::uint16_t type = static_cast<std::uint16_t>(table_text::I16At(answer, 0));
    switch (type) {
      case 0x0307: taken = true; break;
      case 0x0201: taken = !IsHistoryDay() && table_text::I32At(answer, 16) > 0; break;
      case 0x0301:
      case 0x0E06:
      case 0x0305: taken = !IsHistoryDay(); break;
      case 0x0304:
      case 0x0309: {
        std::int32_t date = 0;
        taken = IsHistoryDay() && table_text::ReadI32(answer, 16, date) && HistoryDayMatches(OwnView(), date);
        break;
      }
      default: break;
    }
  }
  if (!taken) return;
  ++m_taken;
  if (IsVisible()) RedrawWhole(view);
}

}  // namespace charts
