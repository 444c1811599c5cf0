#pragma once
// Installs the star-field cut as the maker of the view's owned star-field panel (start-up), and
// removes it again (shutdown, tests).

namespace charts {

void InstallStarFieldMaker();
void RemoveStarFieldMaker();

}  // namespace charts

namespace views {
class CZQView;
}

namespace charts {

// The page kind of the star field.
inline constexpr int kStarFieldPageKind = 114;
// Shows the star field of all stocks of the current stock's class (all A shares without a current
// stock) in the view, fitted to its drawing area, and asks for its values: the cut, or null when
// the view cannot show it.
class CCutStarField;
CCutStarField* OpenStarField(views::CZQView& view);

}  // namespace charts
