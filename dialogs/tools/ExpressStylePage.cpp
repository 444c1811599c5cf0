#include "dialogs/tools/ExpressStylePage.h"

#include <QtCore/QVariant>
#include <cstdio>

#include "charts/kline/CTechAnalysisObj.h"
#include "formula/compiler/CExpression.h"
#include "formula/compiler/FormulaLine.h"
#include "pages/CViewQuote.h"
#include "views/CZQView.h"

namespace dialogs {
namespace {

using controls::DialogTemplate;
using controls::ItemKind;
namespace es = express_style;

void RegisterExpressStyleTemplate() {
  if (controls::FindDialogTemplate(kExpressStyleTemplate) != nullptr) return;
  DialogTemplate t;
  t.id = kExpressStyleTemplate;
  t.caption = "指标线条颜色修改";
  t.size = {170, 112};
  t.items = {
      {-1, ItemKind::Static, "线条：", {8, 10, 30, 8}},
      {es::kLines, ItemKind::ComboBox, "", {40, 8, 122, 90}},
      {-1, ItemKind::Static, "宽度：", {8, 30, 30, 8}},
      {es::kWidth, ItemKind::Custom, "", {40, 28, 122, 14}},
      {-1, ItemKind::Static, "颜色：", {8, 50, 30, 8}},
      {es::kColour, ItemKind::Custom, "", {40, 48, 122, 14}},
      {-1, ItemKind::Static, "风格：", {8, 70, 30, 8}},
      {es::kStyle, ItemKind::Custom, "", {40, 68, 122, 14}},
      {controls::kIdOk, ItemKind::DefPushButton, "确定", {50, 92, 50, 14}},
      {controls::kIdCancel, ItemKind::PushButton, "取消", {112, 92, 50, 14}},
  };
  controls::RegisterDialogTemplate(std::move(t));
}

formula::FormulaLine* LineOfItem(const QComboBox* box, int index) {
  if (box == nullptr || index < 0 || index >= box->count()) return nullptr;
  return reinterpret_cast<formula::FormulaLine*>(box->itemData(index).value<quintptr>());
}

std::string IndicatorName(const charts::CTechAnalysisObj& indicator) {
  if (!indicator.Formula().name.empty()) return indicator.Formula().name;
  const formula::CExpression* expression = indicator.GetExpression();
  return expression != nullptr ? expression->GetName() : std::string();
}

}  // namespace

const platform::CRuntimeClass CExpressStylePage::kRuntimeClass{"CExpressStylePage", sizeof(CExpressStylePage), 0,
                                                               &controls::COrvBaseDialog::kRuntimeClass, nullptr};
[[maybe_unused]] static const bool kExpressStyleRegistered =
    platform::RegisterRuntimeClass(&CExpressStylePage::kRuntimeClass);

CExpressStylePage::CExpressStylePage(QWidget* parent) : COrvBaseDialog(kExpressStyleTemplate, parent) {
  RegisterExpressStyleTemplate();
}

CExpressStylePage::~CExpressStylePage() = default;

bool CExpressStylePage::IsOfferedLine(const formula::FormulaLine& line) {
  return !line.IsEmpty() && line.TestFlags(formula::kLineFlagCurve) != 0 &&
         line.GetName().rfind(kDefaultDrawLinePrefix, 0) != 0;
}

void CExpressStylePage::DoDataExchange(controls::CDataExchange& exchange) {
  COrvBaseDialog::DoDataExchange(exchange);
  controls::DDX_ControlEx(exchange, es::kWidth, m_widthBox);
  controls::DDX_ControlEx(exchange, es::kColour, m_colourBox);
  controls::DDX_ControlEx(exchange, es::kStyle, m_styleBox);
}

QComboBox* CExpressStylePage::LineList() const { return qobject_cast<QComboBox*>(GetDlgItem(es::kLines)); }

formula::FormulaLine* CExpressStylePage::SelectedLine() const {
  const QComboBox* box = LineList();
  return box != nullptr ? LineOfItem(box, box->currentIndex()) : nullptr;
}

bool CExpressStylePage::OnInitDialog() {
  COrvBaseDialog::OnInitDialog();
  if (m_indicator == nullptr) {
    EndDialog(controls::kIdCancel);
    return true;
  }
  char title[256];
  std::snprintf(title, sizeof title, "设置 \" %s \" 颜色...", IndicatorName(*m_indicator).c_str());
  setWindowTitle(QString::fromUtf8(title));
  m_widthBox.FillWidths(kWidestOfferedPen);
  m_widthBox.SelectByValue(m_penWidth);
  m_colourBox.FillLineColours();
  m_colourBox.SelectByValue(static_cast<std::int32_t>(m_colour));
  m_styleBox.FillPenStyles();
  m_styleBox.SelectByValue(m_penStyle);
  QComboBox* lines = LineList();
  if (lines != nullptr) {
    formula::FormulaLine* first = nullptr;
    for (int i = 0; i < m_indicator->LineCount(); ++i) {
      formula::FormulaLine* line = m_indicator->GetLine(i);
      if (line == nullptr || !IsOfferedLine(*line)) continue;
      // The list keeps its entries sorted by name.
      const QString name = QString::fromStdString(line->GetName());
      int at = 0;
      while (at < lines->count() && QString::compare(lines->itemText(at), name, Qt::CaseInsensitive) <= 0) ++at;
      lines->insertItem(at, name, QVariant::fromValue(reinterpret_cast<quintptr>(line)));
      if (first == nullptr) first = line;
    }
    // The first line offered is chosen, wherever it sorts.
    lines->setCurrentIndex(first != nullptr ? lines->findData(QVariant::fromValue(reinterpret_cast<quintptr>(first))) : -1);
    connect(lines, &QComboBox::activated, this, [this] { ShowSelectedLine(); });
  }
  for (CLineColorComboBox* box : {&m_widthBox, &m_colourBox, &m_styleBox}) {
    connect(box, &QComboBox::activated, this, [this] { ApplyChange(); });
  }
  ShowSelectedLine();
  return true;
}

void CExpressStylePage::SelectOrAdd(CLineColorComboBox& box, std::int32_t value, const std::string& text) {
  if (box.SelectByValue(value) >= 0) return;
  box.setCurrentIndex(box.AddItem({value, text, 0}));
}

void CExpressStylePage::ShowSelectedLine() {
  const formula::FormulaLine* line = SelectedLine();
  if (line == nullptr) return;
  SelectOrAdd(m_widthBox, line->Colour().penWidth, {});
  SelectOrAdd(m_colourBox, static_cast<std::int32_t>(line->Colour().colour), kCurrentColourText);
  SelectOrAdd(m_styleBox, line->Colour().penStyle, {});
}

void CExpressStylePage::ApplyChange() {
  UpdateData(true);
  const LineComboItem* width = m_widthBox.SelectedRecord();
  const LineComboItem* style = m_styleBox.SelectedRecord();
  const LineComboItem* colour = m_colourBox.SelectedRecord();
  if (width == nullptr || style == nullptr || colour == nullptr) return;
  m_penWidth = width->value;
  m_penStyle = style->value;
  m_colour = static_cast<std::uint32_t>(colour->value);
  formula::FormulaLine* line = SelectedLine();
  if (m_view == nullptr || line == nullptr) return;
  line->Colour().colour = m_colour;
  line->Colour().penStyle = m_penStyle;
  line->Colour().penWidth = m_penWidth;
  m_view->InvalidateObject(nullptr);
}

void InstallExpressStylePage() {
  pages::InstallIndicatorColourDialog([](pages::CViewCutPage& page, charts::CTechAnalysisObj* indicator) {
    CExpressStylePage dialog(&page);
    dialog.SetIndicator(indicator);
    dialog.SetView(&page);
    dialog.DoModal();
  });
}

void RemoveExpressStylePage() { pages::InstallIndicatorColourDialog({}); }

}  // namespace dialogs
