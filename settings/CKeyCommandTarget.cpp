#include "settings/CKeyCommandTarget.h"

#include "settings/ShortcutTables.h"

namespace settings {

std::int32_t CKeyCommandTarget::OnKeyCommand(std::uint16_t keyCode, std::uint32_t repeat, std::uint32_t flags,
                                             Context context) {
  const std::optional<std::int32_t> kind = FindChordCommand(GetCurrentKeyChord(keyCode));
  if (!kind) return KeyCommandNotHandled;
  return DispatchKind(*kind, repeat, flags, context);
}

std::int32_t CKeyCommandTarget::DispatchKind(std::int32_t kind, std::uint32_t repeat, std::uint32_t flags,
                                             Context context) {
  switch (kind) {
    case 0: return OnTradeDetailKey(context, 0);
    case 1: return OnPriceTableKey(context, 0);
    case 2: return OnShanghaiLeadKey(context);
    case 3: return OnShenzhenLeadKey(context);
    case 4: return OnDayIntradaySwitchKey(context);
    case 5: return OnOwnSectorKey(context);
    case 6: return OnPeriodDownKey(context, repeat, flags);
    case 7: return OnPeriodUpKey(context, repeat, flags);
    case 8: return OnStockInfoKey(context);
    case 9: return OnSpareKey9(context);
    case 10: return OnSpareKey10(context);
    case 11: return OnSpareKey11(context);
    case 12: return OnSpareKey12(context);
    case 13: return OnSpareKey13(context);
    case 14: return OnSpareKey14(context);
    case 15: return OnSpareKey15(context);
    default: return KeyCommandNotHandled;
  }
}

std::int32_t CKeyCommandTarget::OnTradeDetailKey(Context, int) { return 0; }
std::int32_t CKeyCommandTarget::OnPriceTableKey(Context, int) { return 0; }
std::int32_t CKeyCommandTarget::OnShanghaiLeadKey(Context) { return 0; }
std::int32_t CKeyCommandTarget::OnShenzhenLeadKey(Context) { return 0; }
std::int32_t CKeyCommandTarget::OnDayIntradaySwitchKey(Context) { return 0; }
std::int32_t CKeyCommandTarget::OnOwnSectorKey(Context) { return 0; }
std::int32_t CKeyCommandTarget::OnPeriodDownKey(Context, std::uint32_t, std::uint32_t) { return 0; }
std::int32_t CKeyCommandTarget::OnPeriodUpKey(Context, std::uint32_t, std::uint32_t) { return 0; }
std::int32_t CKeyCommandTarget::OnStockInfoKey(Context) { return 0; }
std::int32_t CKeyCommandTarget::OnSpareKey9(Context) { return 0; }
std::int32_t CKeyCommandTarget::OnSpareKey10(Context) { return 0; }
std::int32_t CKeyCommandTarget::OnSpareKey11(Context) { return 0; }
std::int32_t CKeyCommandTarget::OnSpareKey12(Context) { return 0; }
std::int32_t CKeyCommandTarget::OnSpareKey13(Context) { return 0; }
std::int32_t CKeyCommandTarget::OnSpareKey14(Context) { return 0; }
std::int32_t CKeyCommandTarget::OnSpareKey15(Context) { return 0; }

}  // namespace settings
