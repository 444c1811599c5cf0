#include "info/service/ZiXunDialogs.h"

#include "childframe/FrameHooks.h"
#include "commands/CommandTargets.h"
#include "info/service/DlgLQZiXunInfo.h"
#include "info/service/ZiXunUserGrade.h"

namespace info {

void InstallZiXunDialogs() {
  childframe::InstallGradeDialogHook(&RunGradeWizard);
  commands::InstallCommandTarget(kCommandReservation, &RunReservationDialog);
}

void RemoveZiXunDialogs() {
  childframe::InstallGradeDialogHook({});
  commands::InstallCommandTarget(kCommandReservation, {});
}

}  // namespace info
