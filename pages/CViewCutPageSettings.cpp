// The page view's settings-change operation: data that the page shows was edited elsewhere (an
// ex-rights record, a memo index), so its objects read it again and the page is drawn anew.

#include <algorithm>
#include <vector>

#include "pages/CViewCutPage.h"
#include "frame/RegisteredMessages.h"

namespace pages {

int CViewCutPage::OnSettingsChange(platform::MessageId message, std::intptr_t value) {
  const platform::MessageId notice = frame::CompileUpdateDataMessage();
  if (notice == 0 || (message != notice && message + 1 != notice)) return 0;
  // The main object first, then the page's other objects; an object an answer deletes is skipped.
  std::vector<views::CViewObject*> objects;
  if (views::CViewObject* main = GetMainObject()) objects.push_back(main);
  for (views::CViewObject* object : GetObjectList()) {
    if (std::find(objects.begin(), objects.end(), object) == objects.end()) objects.push_back(object);
  }
  int taken = 0;
  for (views::CViewObject* object : objects) {
    if (!views::CViewObject::IsLive(object)) continue;
    if (object->OnRegisteredMessage(this, message, value) != 0) taken = 1;
  }
  // Drawn again from the objects (no new request: the objects have their data).
  update();
  return taken;
}

}  // namespace pages
