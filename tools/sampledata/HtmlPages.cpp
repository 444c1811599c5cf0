#include "tools/sampledata/HtmlPages.h"

#include <array>

#include "foundation/ProgramPaths.h"
#include "platform/AtomicFile.h"
#include "platform/FileBytes.h"
#include "platform/Gbk.h"
#include "platform/Profile.h"

namespace sampledata {
namespace {

// One line of the status bar: the index cell on the left, the news scrolling beside it.
constexpr const char kStatusPage[] = R"(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>状态栏</title><script></script>
<style>
html,body{margin:0;padding:0;overflow:hidden;background:#f0f0f0;color:#000;font:12px sans-serif;white-space:nowrap}
table{border-collapse:collapse;width:100%}
td{padding:1px 4px;vertical-align:middle}
#hs{width:1%;white-space:nowrap}
marquee{color:#00007f}
</style></head>
<body><table><tr><td id=hs></td><td><marquee scrollamount=2 scrolldelay=40>最新资讯</marquee></td></tr></table></body></html>
)";

// The news of the status line: each section's first values, in file order.
struct NewsEntry {
  const char* section;
  const char* time;
  const char* title;
  const char* source;
};
constexpr std::array<NewsEntry, 3> kNews = {{
    {"资讯1", "09:15", "沪深两市今日正常交易，集合竞价即将开始；", "本地资讯"},
    {"资讯2", "11:30", "上午收盘：两市成交较上一交易日小幅放大；", "本地资讯"},
    {"资讯3", "15:05", "收盘点评：指数窄幅整理，板块轮动明显。", "本地资讯"},
}};

// The HTML main menu: the ways into the terminal as links of every kind that its pages use. The
// typed code goes to the keyboard entry while no text input has the focus.
constexpr const char kHtmlMenu[] = R"(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>主菜单</title><script></script>
<style>
body{margin:0;background:#10203a;color:#e8e8e8;font:14px sans-serif}
h1{margin:0;padding:14px 24px;font-size:22px;background:#1c3560;color:#ffd860}
p.hint{margin:8px 24px;color:#a8c0e0}
table{margin:8px 20px;border-collapse:separate;border-spacing:10px}
th{text-align:left;color:#ffd860;font-size:15px;padding-top:6px}
td{padding:0}
a{display:block;width:190px;padding:7px 10px;background:#24426e;color:#ffffff;text-decoration:none;border:1px solid #3b6aa8}
a:focus,a:hover{background:#3b6aa8;outline:2px solid #ffd860}
input{width:180px;padding:4px;font-size:14px}
</style></head>
<body>
<h1>鼎泉行情分析系统　主菜单</h1>
<p class="hint">在本页直接键入股票代码或拼音简称，回车即可打开该股的图表；方向键在链接间移动，Esc 返回上一页。</p>
<table>
<tr><th colspan=3>行情图表</th></tr>
<tr><td><a href="menu&amp;Fenshi&amp;600000">浦发银行 分时走势</a></td>
<td><a href="menu&amp;Tech&amp;600000&amp;1101&amp;7">浦发银行 周K线</a></td>
<td><a href="menu&amp;addselfStock&amp;600000">浦发银行 加入自选</a></td></tr>
<tr><th colspan=3>报表与页面</th></tr>
<tr><td><a href="menu&amp;report&amp;1101&amp;&amp;">上海Ａ股 报价表</a></td>
<td><a href="menu&amp;page&amp;MYPAGE">打开保存的页面</a></td>
<td><a href="menu&amp;file&amp;SelfMenu/webmenu.htm">本地文件</a></td></tr>
<tr><th colspan=3>网页</th></tr>
<tr><td><a href="menu&amp;url&amp;127.0.0.1|news.htm">资讯网页</a></td>
<td><a href="menu&amp;urlie&amp;127.0.0.1|index.htm">在默认浏览器中打开</a></td>
<td><a href="menu&amp;txt&amp;127.0.0.1|notice.txt">公告文本</a></td></tr>
<tr><td><a href="menu&amp;xiadan&amp;127.0.0.1|trade.htm">委托下单</a></td>
<td><a href="menu&amp;urlnotBar&amp;127.0.0.1|page.htm">无工具条网页</a></td>
<td><a href="menu&amp;urlclose&amp;127.0.0.1|close.htm">打开后关闭</a></td></tr>
<tr><th colspan=3>工具条命令</th></tr>
<tr><td><a href="menu&amp;工具条&amp;-103&amp;0">系统菜单</a></td>
<td><a href="menu&amp;工具条&amp;-104&amp;600000">键盘精灵 600000</a></td>
<td><a href="menu&amp;工具条&amp;-105">刷新当前页面</a></td></tr>
<tr><td><a href="menu&amp;工具条&amp;28508&amp;1">资讯树</a></td>
<td><a href="menu.htm?OrvHttpConnectCommand=&amp;x">连接服务器</a></td>
<td><a href="webmenu.htm">回到主菜单</a></td></tr>
<tr><th colspan=3>选择代码</th></tr>
<tr><td><a href="ORV_GET_ORVMAIN?105">选择股票 看K线</a></td>
<td><a href="ORV_GET_ORVMAIN?130">选择市场 看报价</a></td>
<td><a href="ORV_GET_ORVMAIN?17">内置指数 17</a></td></tr>
<tr><th colspan=3>查找</th></tr>
<tr><td colspan=3><input id="find" type="text" placeholder="在此输入的文字不会打开图表"></td></tr>
</table>
</body></html>
)";

// The HTML tool bar of the main window: a button of each kind of link its pages use. The title
// gives the bar its height; the view's last 20 pixels lie beyond the bar (its scroll bar is kept out
// of sight), so the buttons on the right stand clear of them.
constexpr const char kHtmlToolBar[] = R"(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>height=34;align=1</title>
<style>
html,body{margin:0;padding:0;overflow:hidden;height:34px;background:#1c3560;font:13px sans-serif;white-space:nowrap}
a{display:inline-block;margin:4px 1px;padding:4px 7px;color:#ffffff;background:#24426e;border:1px solid #3b6aa8;text-decoration:none}
a:hover{background:#3b6aa8;color:#ffd860}
span.gap{display:inline-block;width:14px}
#right{position:absolute;right:22px;top:0}
</style></head>
<body>
<a href="bar&amp;工具条&amp;-103&amp;0">系统</a><a href="bar&amp;工具条&amp;-105">刷新</a><a href="bar&amp;工具条&amp;-104&amp;600000">浦发银行</a><a href="bar&amp;工具条&amp;29849">日线</a><span class="gap"></span><a href="bar&amp;工具条&amp;-106&amp;0&amp;-1&amp;-1&amp;0">多图组合</a><a href="bar&amp;工具条&amp;-111&amp;0&amp;-1&amp;-1&amp;0">画线工具</a><a href="bar&amp;工具条&amp;-112&amp;0&amp;-1&amp;-1&amp;0">多周期</a><span class="gap"></span><a href="bar&amp;工具条&amp;-115">用户信息</a><a href="bar&amp;工具条&amp;-113&amp;1&amp;服务中心">服务中心</a><a href="bar&amp;工具条&amp;-108">连接</a><a href="bar&amp;工具条&amp;-107">指数条</a><span class="gap"></span><a href="bar&amp;OpenTechSys&amp;tech&amp;MACD">MACD</a><a href="bar&amp;x&amp;page&amp;webmenu.htm">主菜单页</a><a href="bar&amp;x&amp;url&amp;127.0.0.1|news.htm">资讯网页</a><a href="bar&amp;E5B7A5E585B7E69DA1262D313035">刷新(编码)</a>
<div id="right"><a href="bar&amp;OpenTechSys&amp;group&amp;趋势组合">趋势组合</a><a href="bar&amp;工具条&amp;-102">最小化</a><a href="bar&amp;工具条&amp;-101">最大化</a></div>
</body></html>
)";

// The user-information pop-up: its title places it and names the account's placeholder.
constexpr const char kUserInfoPopup[] = R"(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>width=280;height=130;align=4;username=UserMark</title>
<style>
html,body{margin:0;padding:0;overflow:hidden;background:#fffbe8;font:13px sans-serif;color:#202020}
h1{margin:0;padding:6px 10px;font-size:14px;background:#1c3560;color:#ffd860}
p{margin:8px 10px}
a{color:#1c3560}
</style></head>
<body><h1>用户信息</h1>
<p>当前用户：<b>usermark</b></p>
<p>欢迎使用行情分析系统，祝您投资顺利！</p>
<p><a href="popup&amp;工具条&amp;-109">关闭</a></p>
</body></html>
)";

// The left tree bar's hypertext tab: a column of links that run terminal commands. The view's last
// 20 pixels lie beyond the tab (its scroll bar is kept out of sight): the page leaves them empty.
constexpr const char kLeftTab[] = R"(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>资讯导航</title>
<style>
html,body{margin:0;padding:0;background:#f4f6fa;font:13px sans-serif;color:#202020}
body{padding-right:20px}
h1{margin:0;padding:6px 8px;font-size:14px;background:#1c3560;color:#ffd860}
a{display:block;margin:4px 6px;padding:4px 6px;color:#1c3560;background:#ffffff;border:1px solid #b8c6dc;text-decoration:none}
a:hover{background:#dde6f4}
</style></head>
<body><h1>资讯导航</h1>
<a href="left&amp;工具条&amp;29849">日线</a>
<a href="left&amp;工具条&amp;29850">周线</a>
<a href="left&amp;工具条&amp;-105">刷新当前页面</a>
<a href="left&amp;左边资讯树">资讯树</a>
<a href="left&amp;x&amp;url&amp;127.0.0.1|news.htm">资讯网页</a>
</body></html>
)";

// The hypertext title bar: the system's name on the drag strip and, in the right-hand part that
// reaches the page, the buttons that minimise, maximise or restore and close the main window. The
// view's last 20 pixels lie beyond the bar, so the buttons stand 22 pixels from its right edge.
constexpr const char kTopTitle[] = R"(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>height=26;align=1</title>
<style>
html,body{margin:0;padding:0;overflow:hidden;height:26px;background:#0f2342;font:13px sans-serif;white-space:nowrap;color:#ffd860}
span.name{display:inline-block;padding:5px 10px;font-weight:bold}
span.hint{color:#8fa6c8;font-size:12px}
#right{position:absolute;right:22px;top:0}
a{display:inline-block;width:24px;margin:2px 1px;padding:2px 0;text-align:center;color:#ffffff;background:#24426e;border:1px solid #3b6aa8;text-decoration:none}
a:hover{background:#3b6aa8}
a.close:hover{background:#c03030}
</style></head>
<body><span class="name">行情分析系统</span><span class="hint">双击标题栏最大化或还原</span>
<div id="right"><a href="title&amp;工具条&amp;-102" title="最小化">－</a><a href="title&amp;工具条&amp;-101" title="最大化">□</a><a class="close" href="title&amp;工具条&amp;-100" title="关闭">×</a></div>
</body></html>
)";

// The browser page's local sample: links that open a second tab and a link that closes the tab.
constexpr const char kBrowserSample[] = R"(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>行情分析系统 浏览器示例页面</title>
<style>
body{margin:0;font:14px sans-serif;background:#ffffff;color:#202020}
h1{margin:0;padding:10px 14px;font-size:18px;background:#1c3560;color:#ffd860}
p,ul{margin:10px 14px}
a{color:#1c3560}
</style></head>
<body><h1>浏览器示例页面</h1>
<p>本页面是程序目录中的本地网页，用于查看浏览器页面的标签、导航和字体大小。</p>
<ul>
<li><a href="browser2.htm" target="_blank">在新标签中打开第二页</a></li>
<li><a href="browser2.htm">在本标签中打开第二页</a></li>
<li><a href="CLOSEWINDOW">关闭本标签</a></li>
</ul>
<p>沪深两市今日正常交易。上证指数、深证成指窄幅整理，板块轮动明显；银行、保险、证券板块成交活跃。</p>
</body></html>
)";

constexpr const char kBrowserSecond[] = R"(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>第二页</title>
<style>body{margin:0;font:14px sans-serif}h1{margin:0;padding:10px 14px;font-size:18px;background:#24426e;color:#fff}p{margin:10px 14px}</style></head>
<body><h1>第二页</h1><p>这是浏览器示例的第二页。</p><p><a href="browser.htm">返回示例页面</a></p></body></html>
)";

// The pages of 帮助 → 网上帮助 and 客服中心, named in "InfoTree.ini".
constexpr const char kOnlineHelpPage[] = R"(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>网上帮助</title>
<style>body{margin:0;font:14px sans-serif}h1{margin:0;padding:10px 14px;font-size:18px;background:#1c3560;color:#ffd860}p,ul{margin:10px 14px}</style></head>
<body><h1>网上帮助</h1><p>常用操作：</p>
<ul><li>输入股票代码或拼音首字母后按回车，打开该股票的分时走势。</li>
<li>F5 在分时走势与技术分析之间切换，F10 打开个股资料。</li>
<li>系统 → 通讯设置 修改行情服务器的地址和端口。</li></ul></body></html>
)";

constexpr const char kServiceCentrePage[] = R"(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>客服中心</title>
<style>body{margin:0;font:14px sans-serif}h1{margin:0;padding:10px 14px;font-size:18px;background:#24426e;color:#fff}p{margin:10px 14px}</style></head>
<body><h1>客服中心</h1><p>使用中遇到问题，请通过 帮助 → 用户反馈 告诉我们。</p></body></html>
)";

// The page shown in place of one that cannot be reached.
constexpr const char kFallbackPage[] = R"(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>无法显示该网页</title>
<style>body{margin:0;font:14px sans-serif;background:#fffbe8}h1{margin:0;padding:10px 14px;font-size:16px;background:#1c3560;color:#ffd860}p{margin:10px 14px}</style></head>
<body><h1>无法显示该网页</h1><p>该网页暂时无法连接，请检查网络连接或稍后再试。</p></body></html>
)";

// The pop-up page of the server's messages: the message goes into the cell that "FilterMenu.cfg"
// marks.
constexpr const char kPopupMessage[] = R"(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>系统消息</title>
<style>
html,body{margin:0;padding:0;overflow:hidden;background:#fffbe8;font:13px sans-serif;color:#202020}
h1{margin:0;padding:5px 10px;font-size:14px;background:#1c3560;color:#ffd860}
table{width:100%;height:90px;border-collapse:collapse}
td{padding:6px 10px;vertical-align:top}
</style></head>
<body><h1>系统消息</h1>
<table><tr><td valign=bottom></td></tr></table>
</body></html>
)";

bool WriteText(const std::string& path, std::string_view text, bool replace, std::string* error) {
  if (!replace && platform::IsRegularFile(path)) return true;
  if (platform::WriteFileAtomically(path, text)) return true;
  if (error) *error = "cannot write " + path;
  return false;
}

}  // namespace

std::string_view StatusPageText() { return kStatusPage; }
std::string_view HtmlMenuPageText() { return kHtmlMenu; }
std::string_view HtmlToolBarPageText() { return kHtmlToolBar; }
std::string_view UserInfoPopupText() { return kUserInfoPopup; }

bool WriteStatusPageFiles(bool replace, std::string* error) {
  if (!WriteText(foundation::GetPathByKind(foundation::path_kind::kFace) + kStatusPageFileName, kStatusPage, replace,
                 error)) {
    return false;
  }
  const std::string news = foundation::GetPathByKind(foundation::path_kind::kSetting) + kNewsFileName;
  if (!replace && platform::IsRegularFile(news)) return true;
  for (const NewsEntry& entry : kNews) {
    if (!platform::WriteProfileString(news, entry.section, "时间", entry.time) ||
        !platform::WriteProfileString(news, entry.section, "标题", entry.title) ||
        !platform::WriteProfileString(news, entry.section, "来源", entry.source)) {
      if (error) *error = "cannot write " + news;
      return false;
    }
  }
  return true;
}

bool WriteHtmlMenuPage(bool replace, std::string* error) {
  return WriteText(foundation::GetPathByKind(foundation::path_kind::kSelfMenu) + kHtmlMenuFileName, kHtmlMenu, replace,
                   error);
}

bool WriteHtmlToolBarFiles(bool replace, std::string* error) {
  const std::string face = foundation::GetPathByKind(foundation::path_kind::kFace) + "1/";
  if (!WriteText(face + "10/" + kHtmlToolBarFileName, kHtmlToolBar, replace, error) ||
      !WriteText(face + "7/" + kUserInfoFileName, kUserInfoPopup, replace, error) ||
      !WriteText(face + kLeftTabFileName, kLeftTab, replace, error)) {
    return false;
  }
  const std::string filterMenu = foundation::GetPathByKind(foundation::path_kind::kSetting) + "FilterMenu.cfg";
  struct Entry {
    const char* section;
    const char* key;
    const char* value;
  };
  static constexpr Entry kEntries[] = {
      {"多图组合页面名称0", "1", "四图组合"},
      {"多图组合页面名称0", "2", "九图组合"},
      {"多图组合页面名称0", "3", "MYPAGE"},
      {"画线工具条0", "30084", "线段"},
      {"画线工具条0", "30085", "直线"},
      {"画线工具条0", "30101", "水平线"},
      {"多周期0", "1", "日线,1,29849"},
      {"多周期0", "2", "周线,1,29850"},
      {"多周期0", "3", "60分钟,1,29848"},
      {"多周期0", "4", "5分钟,2,m5"},
      {"多周期0", "5", "15分钟,2,m15"},
      {"超文本弹出框", "宽度", "305"},
      {"超文本弹出框", "高度", "121"},
      {"超文本弹出框", "开始串", "valign=bottom>"},
      {"超文本弹出框", "终止串", "</td>"},
      {"超文本弹出框", "位置", "4"},
  };
  for (const Entry& entry : kEntries) {
    if (!replace && !platform::ReadProfileString(filterMenu, entry.section, entry.key, "").empty()) continue;
    if (!platform::WriteProfileString(filterMenu, entry.section, entry.key, entry.value)) {
      if (error) *error = "cannot write " + filterMenu;
      return false;
    }
  }
  return true;
}

bool WriteTopTitleFiles(bool replace, std::string* error) {
  const std::string face = foundation::GetPathByKind(foundation::path_kind::kFace) + "1/";
  if (!WriteText(face + kTopTitleFileName, kTopTitle, replace, error)) return false;
  const std::string cfg = foundation::GetPathByKind(foundation::path_kind::kSetting) + "TopTitleButton.cfg";
  if (!replace && !platform::ReadProfileString(cfg, "WebButton", "Url", "").empty()) return true;
  if (!platform::WriteProfileString(cfg, "WebButton", "Url", kTopTitleFileName)) {
    if (error) *error = "cannot write " + cfg;
    return false;
  }
  return true;
}

bool WriteBrowserPageFiles(bool replace, std::string* error) {
  const std::string selfMenu = foundation::GetPathByKind(foundation::path_kind::kSelfMenu);
  const std::string setting = foundation::GetPathByKind(foundation::path_kind::kSetting);
  const std::string face = foundation::GetPathByKind(foundation::path_kind::kFace) + "1/";
  if (!WriteText(selfMenu + kBrowserSampleFileName, kBrowserSample, replace, error) ||
      !WriteText(selfMenu + "browser2.htm", kBrowserSecond, replace, error) ||
      !WriteText(selfMenu + kOnlineHelpFileName, kOnlineHelpPage, replace, error) ||
      !WriteText(selfMenu + kServiceCentreFileName, kServiceCentrePage, replace, error) ||
      !WriteText(setting + kFallbackPageFileName, kFallbackPage, replace, error) ||
      !WriteText(face + "4/" + kPopupMessageFileName, kPopupMessage, replace, error)) {
    return false;
  }
  const std::string filterMenu = setting + "FilterMenu.cfg";
  static constexpr std::array<std::pair<const char*, const char*>, 5> kPopupSettings = {{
      {"宽度", "305"}, {"高度", "121"}, {"开始串", "valign=bottom>"}, {"终止串", "</td>"}, {"位置", "4"}}};
  for (const auto& [key, value] : kPopupSettings) {
    if (!platform::ReadProfileString(filterMenu, "超文本弹出框", key, "").empty()) continue;
    if (!platform::WriteProfileString(filterMenu, "超文本弹出框", key, value)) {
      if (error) *error = "cannot write " + filterMenu;
      return false;
    }
  }
  // Favourites: two sub-folders above the shortcuts of the folder itself. Shortcut files are
  // profiles (GBK on disk).
  const std::string favourites = setting + "Favorites/";
  const std::string sampleUrl = "file://" + selfMenu + kBrowserSampleFileName;
  struct Shortcut {
    std::string file;
    std::string url;
  };
  const Shortcut shortcuts[] = {
      {"本地页面/浏览器示例页面.url", sampleUrl},
      {"本地页面/第二页.url", "file://" + selfMenu + "browser2.htm"},
      {"交易所/上海证券交易所.url", "http://www.sse.com.cn/"},
      {"交易所/深圳证券交易所.url", "http://www.szse.cn/"},
      {"空文件夹/说明.txt", ""},
      {"行情分析系统.url", sampleUrl},
  };
  for (const Shortcut& shortcut : shortcuts) {
    const std::string text = shortcut.url.empty() ? std::string("这个文件夹没有收藏。\r\n")
                                                   : "[InternetShortcut]\r\nURL=" + shortcut.url + "\r\n";
    if (!WriteText(favourites + shortcut.file, platform::Utf8ToGbk(text), replace, error)) return false;
  }
  return true;
}

}  // namespace sampledata
