// The main-menu page over any menu texts and page specifications. The input's first byte chooses
// the reader: 0 a level header, 1 an entry text, 2 a page specification, 3 a whole menu (lines:
// the root header, then entries; a line starting with '>' is a pop-up whose header and entries
// follow until a line "<"), shown on a page that then gets the keys of the last bytes. Whatever the
// texts, the header keeps its numbers within the list's range, the page never leaves its menu, and
// no specification names a page for a kind no case takes.

#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "charts/objects/CDrawList.h"
#include "controls/OrvMenu.h"
#include "dialogs/settings/PageSpecCommand.h"
#include "pages/CViewMenuPage.h"
#include "platform/PopupMenu.h"
#include "platform/VirtualKeys.h"
#include "settings/CSysConfig.h"
#include "tests/support/FuzzSupport.h"

namespace {

std::string g_menuText;

void AddItem(QMenu& menu, const std::string& text) {
  platform::SetCommandId(menu.addAction(QString::fromStdString(text)), static_cast<std::uint32_t>(pages::kMenuTextItemId));
}

// The menu of the input's lines (pop-ups nested at most 8 deep).
void BuildFuzzMenu(QMenu& bar) {
  std::vector<QMenu*> stack{bar.addMenu(QStringLiteral("root"))};
  std::string_view rest = g_menuText;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    const std::string line(rest.substr(0, end));
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    if (!line.empty() && line[0] == '>' && stack.size() < 8) {
      stack.push_back(stack.back()->addMenu(QString::fromStdString(line.substr(1))));
    } else if (line == "<" && stack.size() > 1) {
      stack.pop_back();
    } else {
      AddItem(*stack.back(), line);
    }
  }
}

void CheckHeader(const pages::MenuHeader& header) {
  if (header.columns > 100 || header.columns < -100 || header.rows > 100 || header.rows < -100) std::abort();
  if ((header.style & ~0xFF00u) != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  testsupport::MakeFuzzApplication<QApplication>("menu_page_fuzz");
  testsupport::FuzzProgramFolder("menu_page_fuzz");
  static settings::CSysConfig config;
  config.LoadDefaults();
  static settings::ScopedSysConfig scope(&config);
  pages::RegisterMenuPageView();
  controls::RegisterMenuResource(pages::kMainMenuResource, &BuildFuzzMenu);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto input = testsupport::SplitReaderInput(data, size, 4);
  if (!input) return 0;
  const std::string text(reinterpret_cast<const char*>(input->bytes.data()), input->bytes.size());
  if (input->reader == 0) {
    CheckHeader(pages::ParseMenuHeader(text, "previous"));
    return 0;
  }
  if (input->reader == 1) {
    std::string spec = text;
    const std::string display = pages::SplitMenuItemText(spec);
    if (display.size() + spec.size() + (text.find('?') != std::string::npos ? 1 : 0) != text.size()) std::abort();
    return 0;
  }
  if (input->reader == 2) {
    settings::CodeRecord record;
    std::uint16_t mode = 0;
    if (dialogs::ParsePageSpec(text, record, mode)) {
      const int kind = record.kind;
      const bool known = kind == 36 || kind == 96 || kind == 105 || kind == 130 || kind == 132 || kind == 256 ||
                         kind == 272 || kind == 80 || (kind >= 16 && kind <= 34);
      if (!known) std::abort();
      (void)dialogs::PageSpecPageCommand(record);
    }
    return 0;
  }
  // A whole menu on a page; the last up to 16 bytes are keys.
  const std::size_t keys = std::min<std::size_t>(16, text.size());
  g_menuText = text.substr(0, text.size() - keys);
  pages::CViewMenuPage page;
  page.resize(640, 480);
  page.OnInitialUpdate();
  static constexpr int kKeys[] = {platform::vk::kReturn, platform::vk::kEscape, platform::vk::kDown, platform::vk::kUp,
                                  platform::vk::kLeft,   platform::vk::kRight,  platform::vk::kHome, platform::vk::kNext};
  for (std::size_t i = text.size() - keys; i < text.size(); ++i) {
    // Without a page frame Enter runs nothing: the entry is run as Enter would run it.
    const int key = kKeys[static_cast<std::uint8_t>(text[i]) % 8];
    if (key == platform::vk::kReturn) {
      page.RunSelected();
    } else {
      page.OnViewKey(key, 1, 0);
    }
    if (page.GetObjectList().size() > 1) std::abort();
    if (page.SelectedEntry() >= static_cast<int>(page.Entries().size())) std::abort();
  }
  return 0;
}

// The font configuration library keeps its caches to the end.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\nleak:libdbus\n"; }
