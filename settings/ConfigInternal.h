#pragma once
// Shared inside the settings library only.

namespace settings {

class CSysConfig;
struct DialogTipStyle;

void RunDialogTipStyleSink(const DialogTipStyle& style);

}  // namespace settings
