#include "platform/VirtualKeys.h"

#include <Qt>
#include <array>
#include <utility>

namespace platform {
namespace {

constexpr std::array<std::pair<int, int>, 22> kKeys{{
    {Qt::Key_Backspace, vk::kBack},   {Qt::Key_Tab, vk::kTab},         {Qt::Key_Return, vk::kReturn},
    {Qt::Key_Enter, vk::kReturn},     {Qt::Key_Shift, vk::kShift},     {Qt::Key_Control, vk::kControl},
    {Qt::Key_Alt, vk::kMenu},         {Qt::Key_Escape, vk::kEscape},   {Qt::Key_Space, vk::kSpace},
    {Qt::Key_PageUp, vk::kPrior},     {Qt::Key_PageDown, vk::kNext},   {Qt::Key_End, vk::kEnd},
    {Qt::Key_Home, vk::kHome},        {Qt::Key_Left, vk::kLeft},       {Qt::Key_Up, vk::kUp},
    {Qt::Key_Right, vk::kRight},      {Qt::Key_Down, vk::kDown},       {Qt::Key_Select, vk::kSelect},
    {Qt::Key_Insert, vk::kInsert},    {Qt::Key_Delete, vk::kDelete},   {Qt::Key_Backtab, vk::kTab},
    {Qt::Key_Cancel, 0x03},
}};

}  // namespace

int VirtualKeyOf(int qtKey) {
  if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)) return qtKey;
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return vk::kF1 + (qtKey - Qt::Key_F1);
  for (const auto& [qt, code] : kKeys) {
    if (qt == qtKey) return code;
  }
  return 0;
}

int QtKeyOf(int virtualKey) {
  if ((virtualKey >= '0' && virtualKey <= '9') || (virtualKey >= 'A' && virtualKey <= 'Z')) return virtualKey;
  if (virtualKey >= vk::kF1 && virtualKey <= vk::kF24) return Qt::Key_F1 + (virtualKey - vk::kF1);
  for (const auto& [qt, code] : kKeys) {
    if (code == virtualKey) return qt;
  }
  return 0;
}

}  // namespace platform
