#pragma once
// CKeyCommandTarget: the part of every quote view through which a key that the view does not
// handle itself reaches the view's command handlers. OnKeyCommand looks the key, with the
// modifiers held down, up in the chord map of the keyboard command table (ShortcutTables.h) and
// calls the handler of the bound kind; a view overrides the handlers of the commands it supports.

#include <cstdint>

namespace settings {

class CKeyCommandTarget {
 public:
  // The context a key command carries (the view's own value, passed through).
  using Context = std::intptr_t;

  virtual ~CKeyCommandTarget() = default;

  // The handler's result for a bound key; KeyCommandNotHandled when no command is bound.
  virtual std::int32_t OnKeyCommand(std::uint16_t keyCode, std::uint32_t repeat, std::uint32_t flags, Context context);

  // The handlers of kinds 0 to 15, in kind order; each answers 0 and does nothing unless overridden.
  virtual std::int32_t OnTradeDetailKey(Context context, int reserved);
  virtual std::int32_t OnPriceTableKey(Context context, int reserved);
  virtual std::int32_t OnShanghaiLeadKey(Context context);
  virtual std::int32_t OnShenzhenLeadKey(Context context);
  virtual std::int32_t OnDayIntradaySwitchKey(Context context);
  virtual std::int32_t OnOwnSectorKey(Context context);
  virtual std::int32_t OnPeriodDownKey(Context context, std::uint32_t repeat, std::uint32_t flags);
  virtual std::int32_t OnPeriodUpKey(Context context, std::uint32_t repeat, std::uint32_t flags);
  virtual std::int32_t OnStockInfoKey(Context context);
  virtual std::int32_t OnSpareKey9(Context context);
  virtual std::int32_t OnSpareKey10(Context context);
  virtual std::int32_t OnSpareKey11(Context context);
  virtual std::int32_t OnSpareKey12(Context context);
  virtual std::int32_t OnSpareKey13(Context context);
  virtual std::int32_t OnSpareKey14(Context context);
  virtual std::int32_t OnSpareKey15(Context context);

  // Calls the handler of a kind; KeyCommandNotHandled for a kind outside 0 to 15.
  std::int32_t DispatchKind(std::int32_t kind, std::uint32_t repeat, std::uint32_t flags, Context context);
};

}  // namespace settings
