#pragma once
// The tool commands of the menus and the dialogs they open: 功能 → 股市计算器 (29815, the one
// stock calculator window, shown and centred on every command), 功能 → 期货计算器 (29818, modal)
// and 系统 → 修改密码 (30057: the password dialog, then the password change sent to the quote
// server); 功能 → 浮动盈亏计算器 (30059, modal) and 条件列表 (27189: the one window of the server's
// stock-selection conditions, shown again on every command); 窗口 → 交易框 (TradingBox.h); 功能 → 系统股票池 (27190: the server's
// stock pool asked for and listed as the sector "系统股票池"); 工具 → 截屏... (27191) runs the screen capture tool (CatchScreenDlg.h). User-interface
// thread only.

#include <cstdint>

namespace childframe {
class CZQChildFrame;
}  // namespace childframe

namespace dialogs {

class CDlgInvestCalc;
class PimDlgSrvCondition;

inline constexpr std::uint32_t kCommandStockCalculator = 29815;
inline constexpr std::uint32_t kCommandFuturesCalculator = 29818;
inline constexpr std::uint32_t kCommandChangePassword = 30057;
inline constexpr std::uint32_t kCommandFloatProfit = 30059;
inline constexpr std::uint32_t kCommandServerConditions = 27189;
inline constexpr std::uint32_t kCommandSystemStockPool = 27190;
inline constexpr char kSystemStockPoolName[] = "系统股票池";

inline constexpr char kNotConnectedForPassword[] = "没有连接到行情服务器,修改密码的请求未能发出!";
inline constexpr char kFuturesFileNotSaved[] = "期货费率文件FuturesCalc.ini无法保存!";

// Installs the commands' work.
void InstallToolDialogs();
// Removes it and closes the stock calculator, which writes its profile values.
void RemoveToolDialogs();

// The stock calculator window while it is open, or null.
CDlgInvestCalc* StockCalculator();
// The server condition window while it is open, or null.
PimDlgSrvCondition* ServerConditions();

// The commands' work, for a frame.
bool OpenStockCalculator(childframe::CZQChildFrame& frame, std::uint32_t command);
bool RunFuturesCalculator(childframe::CZQChildFrame& frame, std::uint32_t command);
bool RunChangePassword(childframe::CZQChildFrame& frame, std::uint32_t command);
bool RunFloatProfitCalculator(childframe::CZQChildFrame& frame, std::uint32_t command);
bool OpenServerConditions(childframe::CZQChildFrame& frame, std::uint32_t command);
// Asks the quote server for the stock pool (the condition request under the pool's name with the
// key 27190, whose answer the frame writes as the pool's sector file and lists again) and lists the
// pool in the frame's quote list, or in the quote report page when the frame's page shows none.
bool OpenSystemStockPool(childframe::CZQChildFrame& frame, std::uint32_t command);

}  // namespace dialogs
