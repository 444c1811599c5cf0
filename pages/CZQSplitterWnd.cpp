#include "pages/CZQSplitterWnd.h"

#include <QtWidgets/QGridLayout>

#include <cstring>
#include <vector>

#include "childframe/CZQChildFrame.h"
#include "pages/COrvGridTableSpe.h"
#include "platform/VirtualKeys.h"

namespace pages {

const platform::CRuntimeClass CZQSplitterWnd::kRuntimeClass =
    platform::MakeRuntimeClass<CZQSplitterWnd>("CZQSplitterWnd", &platform::CObject::kRuntimeClass);

namespace {

// The message of the key record a pane's table sends, and the key-down message in it.
platform::MessageId PaneKeyMessage() {
  static const platform::MessageId message = platform::RegisterMessage("ORV_PARENT_MSG");
  return message;
}
constexpr std::uint32_t kKeyDownMessage = 0x100;

}  // namespace

CZQSplitterWnd::CZQSplitterWnd(QWidget* parent) : platform::Window(parent) {
  setObjectName(QStringLiteral("CZQSplitterWnd"));
}

platform::LResult CZQSplitterWnd::OnMessage(platform::MessageId message, platform::WParam wParam,
                                            platform::LParam lParam) {
  if (message == PaneKeyMessage() && lParam != 0) {
    // The record: the message at byte 4, the key code at byte 8.
    std::uint32_t keyMessage = 0;
    std::uint32_t key = 0;
    std::memcpy(&keyMessage, reinterpret_cast<const std::byte*>(lParam) + 4, sizeof keyMessage);
    std::memcpy(&key, reinterpret_cast<const std::byte*>(lParam) + 8, sizeof key);
    return keyMessage == kKeyDownMessage ? OnPaneKey(wParam, key) : 0;
  }
  return platform::Window::OnMessage(message, wParam, lParam);
}

int CZQSplitterWnd::OnPaneKey(platform::WParam pane, std::uint32_t key) {
  const auto down = static_cast<std::uint32_t>(platform::vk::kDown);
  const auto up = static_cast<std::uint32_t>(platform::vk::kUp);
  if (key != down && key != up) return 0;
  auto* layout = qobject_cast<QGridLayout*>(this->layout());
  if (layout == nullptr) return 0;
  // The panes in reading order: row by row, left to right.
  std::vector<QWidget*> panes;
  for (int row = 0; row < layout->rowCount(); ++row) {
    for (int column = 0; column < layout->columnCount(); ++column) {
      QLayoutItem* item = layout->itemAtPosition(row, column);
      if (item != nullptr && item->widget() != nullptr) panes.push_back(item->widget());
    }
  }
  for (std::size_t i = 0; i < panes.size(); ++i) {
    auto* table = qobject_cast<grids::CZQGridTable*>(panes[i]);
    if (table == nullptr || static_cast<platform::WParam>(table->GetIdentity()) != pane) continue;
    const std::size_t next = key == down ? (i + 1) % panes.size() : (i + panes.size() - 1) % panes.size();
    auto* target = qobject_cast<COrvGridTableSpe*>(panes[next]);
    if (target == nullptr || !target->TakeFocusFrom(table, key)) return 0;
    if (childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame()) frame->SetCurrentView(target);
    return 1;
  }
  return 0;
}

}  // namespace pages
