#pragma once
// The line-study property sheet "属性" that a view shows when a study is double-clicked: the pen
// page always, the statistics page for a list of twelve values (kind 4), the text-and-font page
// for font fields (kind 96; the text of kind 48 goes with it). The sheet copies the records in
// before it shows and back only after OK; Cancel leaves them as they were. Records shorter than
// their kind are left out.

#include <vector>

#include "controls/dialogs/PropertyBases.h"
#include "views/DrawObjectProperties.h"

namespace dialogs {

// The sheet's OK: every page made so far applies; one that does not keeps the sheet open on it.
class CLineStudyPropertySheet : public controls::CZQPropertySheetBase {
  Q_OBJECT
 public:
  explicit CLineStudyPropertySheet(QWidget* parent);

 protected:
  bool OnCommand(std::uint32_t id) override;
};

// Shows the sheet over the records for the view (its window is the owner); the modal result (1 OK).
int ShowPropertiesSheet(views::CZQView* view, std::vector<views::PropertyRecord>& records);
// Installs ShowPropertiesSheet as the views' property sheet.
void InstallLineStudyPropertySheet();

}  // namespace dialogs
