#pragma once
// The basic-information object a view shows beside its content when no other object takes that
// role: a plain text table, made by class name, that takes the view's answers once attached. It
// builds no layout of its own and shows what the view later gives it.

#include "charts/tables/CDrawRTable.h"

namespace charts {

class CDrawRBasicInfo : public CDrawRTable {
 public:
  CDrawRBasicInfo() = default;

  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  bool IsOwnKind() const override { return IsKindOf(&kRuntimeClass); }

  // Takes the view and joins its receivers (once); 0 and nothing done without a view.
  int AttachToView(views::CZQView* view, bool registerObject) override;
};

// Registers the class and installs it as the views' basic-information object.
void InstallBasicInfoObject();

}  // namespace charts
