#pragma once
// CDlgInputName ("保存指标模板"): names an indicator template of a chart page and sets its scope
// (every instrument, the instrument's market, its market class or the instrument alone) and its
// automatic switching. It lists the templates of the page's section of "AdvanceFile.cfg" that apply
// to the page's instrument; choosing one takes over its name and scope, "删除" removes it from the
// file at once. The page view writes the new template after OK.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "controls/dialogs/OrvBaseDialog.h"
#include "foundation/MarketType.h"
#include "pages/FormulaTabLists.h"

namespace foundation {
class CStockRecord;
}  // namespace foundation

namespace pages {
class CViewCutPage;
struct TemplateNameChoice;
}  // namespace pages

namespace dialogs {

inline constexpr int kInputNameTemplate = 10310;

namespace input_name {
inline constexpr int kName = 1316;
inline constexpr int kList = 1318;
inline constexpr int kScopeGeneral = 10307;
inline constexpr int kScopeMarket = 10324;
inline constexpr int kScopeClass = 10308;
inline constexpr int kScopeStock = 10325;
inline constexpr int kAutoSwitch = 10131;
inline constexpr int kDelete = 3;
// The image of a listed template in the shared small images.
inline constexpr int kTemplateImage = 12;
}  // namespace input_name

// The caption of a market class in the scope buttons: "国内股票市场" for 0x1000, "港股市场",
// "期货市场", "外盘市场", "外汇市场" for 0x2000, 0x4000, 0x5000, 0x8000; empty for the others.
std::string TemplateClassName(foundation::MarketType type);

// Whether a stored template is listed for the instrument: a value without a scope, scope 0, or a
// scope the instrument matches (1: the type & 0xFFF0, 2: the type & 0xF000, 3: type and code).
// Without an instrument only the templates without a scope and those of scope 0 are listed.
bool IsTemplateListed(const std::optional<pages::TemplateEntry>& entry, const foundation::CStockRecord* stock);

class CDlgInputName : public controls::COrvBaseDialog {
  Q_OBJECT
 public:
  explicit CDlgInputName(QWidget* parent);

  // Set before the dialog runs: the section of the page's templates and the page's instrument.
  void SetSection(std::string section) { m_section = std::move(section); }
  void SetStock(const foundation::CStockRecord* stock);

  // After OK: the name, the scope (0 to 3) and automatic switching.
  const std::string& Name() const { return m_name; }
  int Scope() const { return m_scope; }
  bool AutoSwitch() const { return m_autoSwitch; }

  // The names the list shows, in its order.
  std::vector<std::string> ListedNames() const;
  // Takes over the listed template of a row (the list's selection follows).
  void SelectRow(int row);
  // "删除": removes the template of the list's focused row from the file and the list.
  void OnDelete();

 protected:
  bool OnInitDialog() override;
  bool OnCommand(std::uint32_t id) override;
  void OnOK() override;

 private:
  void FillList();
  void TakeOver(int row);
  void CheckScope(int scope);

  std::string m_path;
  std::string m_section;
  bool m_hasStock = false;
  foundation::MarketType m_marketType = 0;
  std::string m_code;
  std::string m_stockName;
  std::string m_name;
  int m_scope = pages::kTemplateGeneral;
  bool m_autoSwitch = false;
};

// What the page views install: runs the dialog for the page's section and instrument; true after
// OK with the choice filled.
bool RunTemplateNameDialog(pages::CViewCutPage& page, const std::string& section,
                           const foundation::CStockRecord* stock, pages::TemplateNameChoice& choice);

}  // namespace dialogs
