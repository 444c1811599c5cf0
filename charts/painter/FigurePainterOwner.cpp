#include "charts/figures/CZQMinuteFigure.h"
#include "charts/painter/CIndicatorPainter.h"
#include "charts/painter/FormulaTitle.h"

namespace charts {
namespace {

// The painter's view of the figure that owns it.
class FigurePainterOwner : public IPainterOwner {
 public:
  explicit FigurePainterOwner(CZQMinuteFigure* figure) : m_ownerFigure(figure) {}
  std::uint16_t KindFlags() const override { return m_ownerFigure->OptionBits(); }
  std::uint32_t ObjectId() const override { return m_ownerFigure->GetId(); }
  std::uint32_t StyleBits() const override { return m_ownerFigure->GetStyle(); }
  std::uint32_t ParentStyleBits() const override {
    return m_ownerFigure->GetParent() != nullptr ? m_ownerFigure->GetParent()->GetStyle() : 0;
  }
  // A minute figure stands in no group of K-line panes: its scales label the values themselves
  // (in its own unit and decimals), never their difference or percentage from a base.
  bool IsInFirstGroup() const override { return false; }
  // The time texts of the axis are the cut's: it knows the mode and the market's minutes.
  bool FormatAxisText(int position, int style, std::string& out) const override {
    CZQBase* parent = m_ownerFigure->GetParent();
    if (parent == nullptr) return false;
    parent->FormatAxisText(out, position, 0.0, style);
    return !out.empty();
  }
  bool IsViewActive() const override { return m_ownerFigure->IsActive(); }
  std::vector<TitleParameter> FormulaParameters(const std::string& name, std::uint8_t kind) const override {
    return FormulaTitleParameters(name, kind);
  }

 private:
  CZQMinuteFigure* m_ownerFigure;
};

}  // namespace

void InstallIndicatorPainter() {
  InstallPainterMaker([](CZQMinuteFigure* figure) -> std::unique_ptr<CIndicatorPainterBase> {
    std::unique_ptr<IPainterOwner> owner;
    if (figure != nullptr) owner = std::make_unique<FigurePainterOwner>(figure);
    return std::make_unique<CIndicatorPainter>(figure, std::move(owner));
  });
}

}  // namespace charts
