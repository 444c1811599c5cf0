#include "info/browse/CDlgZQInfoDataBrowse.h"

#include <QtCore/QDate>
#include <QtCore/QMetaObject>
#include <QtCore/QThread>
#include <QtGui/QAction>
#include <QtGui/QFontMetrics>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "childframe/CZQChildFrame.h"
#include "childframe/CommDataWindows.h"
#include "childframe/RequestTag.h"
#include "commands/ViewCommands.h"
#include "controls/Resources.h"
#include "controls/dialogs/DialogTemplate.h"
#include "controls/dialogs/DialogTip.h"
#include "foundation/CStockRecord.h"
#include "foundation/HttpDownloader.h"
#include "foundation/InfoPackets.h"
#include "foundation/InfoSites.h"
#include "foundation/PacketTypes.h"
#include "foundation/ProgramPaths.h"
#include "foundation/ZiXunTables.h"
#include "frame/AppProfile.h"
#include "frame/RegisteredMessages.h"
#include "info/service/CViewInfo.h"
#include "foundation/OutsideRecords.h"
#include "platform/AtomicFile.h"
#include "platform/Gbk.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"
#include "settings/CurrentStock.h"

namespace info {
namespace {

namespace ib = info_browser;
namespace f = info_field;

using controls::DialogTemplate;
using controls::ItemKind;

constexpr platform::WParam kItemClicked = 24;
constexpr platform::WParam kItemAttachment = 22;
constexpr platform::WParam kItemTemplateQuery = 30872;
constexpr std::size_t kAnswerHead = 420;
constexpr std::size_t kAnswerLengthAt = 416;
constexpr int kFirstColumnReserve = 30;
// The largest HTTP list read.
constexpr std::int64_t kHttpListLimit = std::int64_t{8} << 20;

void RegisterInfoBrowserTemplates() {
  for (const int id : {ib::kPopupTemplate, ib::kEmbeddedTemplate}) {
    DialogTemplate t;
    t.id = id;
    const bool popup = id == ib::kPopupTemplate;
    t.caption = popup ? ib::kCaption : "";
    t.size = popup ? QSize(536, 390) : QSize(536, 394);
    t.style = popup ? controls::dialog_style::kSysMenu | controls::dialog_style::kMinimizeBox |
                          controls::dialog_style::kMaximizeBox
                    : controls::dialog_style::kChild;
    t.items.push_back({ib::kList, ItemKind::ListView, "", {0, 0, 536, 60}});
    t.items.push_back({ib::kTitle, ItemKind::Static, "标题", {0, 62, 460, 10}});
    controls::RegisterDialogTemplate(std::move(t));
  }
}

std::uint32_t BrowseToday() {
  const QDate today = QDate::currentDate();
  return static_cast<std::uint32_t>(today.year() * 10000 + today.month() * 100 + today.day());
}

std::mutex& HttpUrlMutex() {
  static std::mutex mutex;
  return mutex;
}

std::string& HttpUrlText() {
  static std::string url;
  return url;
}

CDlgZQInfoDataBrowse::ReportSender& ReportSenderSlot() {
  static CDlgZQInfoDataBrowse::ReportSender sender = [](std::span<const std::byte> packet, std::uint32_t token) {
    foundation::SendZiXunRequest(packet, token);
  };
  return sender;
}

std::string ProfilePathOfBrowser() { return frame::AppProfilePath(); }

int ReadPlacementValue(const char* key, int fallback) {
  return platform::ReadProfileInt(ProfilePathOfBrowser(), ib::kSection, key, fallback);
}

void WritePlacementValue(const char* key, int value) {
  platform::WriteProfileString(ProfilePathOfBrowser(), ib::kSection, key, std::to_string(value));
}

}  // namespace

const platform::CRuntimeClass CDlgZQInfoDataBrowse::kRuntimeClass{"CDlgZQInfoDataBrowse", sizeof(CDlgZQInfoDataBrowse),
                                                                   0xFFFF, &controls::COrvBaseDialog::kRuntimeClass,
                                                                   nullptr};

CDlgZQInfoDataBrowse*& InfoBrowserSlot() {
  static CDlgZQInfoDataBrowse* slot = nullptr;
  return slot;
}

std::string InfoHttpUrl() {
  std::lock_guard lock(HttpUrlMutex());
  return HttpUrlText();
}

void SetInfoHttpUrl(const std::string& url) {
  std::lock_guard lock(HttpUrlMutex());
  HttpUrlText() = url;
}

std::vector<std::string>& InfoTextItems() {
  static std::vector<std::string> texts;
  return texts;
}

int& InfoPageCounter() {
  static int counter = 0;
  return counter;
}

int& InfoBrowserSelectIndex() {
  static int index = -1;
  return index;
}

CViewInfo* CDlgZQInfoDataBrowse::ContentView() const { return m_contentView.data(); }

void CDlgZQInfoDataBrowse::InstallReportSender(ReportSender sender) {
  ReportSenderSlot() = sender ? std::move(sender) : [](std::span<const std::byte> packet, std::uint32_t token) {
    foundation::SendZiXunRequest(packet, token);
  };
}

int InfoHttpGetText(QPointer<CDlgZQInfoDataBrowse> dialog) {
  std::string url = InfoHttpUrl();
  const std::string asked = url;
  {
    foundation::CHttpDownloader downloader;
    downloader.SetMaxBodyBytes(kHttpListLimit);
    std::vector<char> body;
    // The whole body or nothing: a body cut short or larger than the bound gives no list.
    if (downloader.Request(url, body, nullptr) == foundation::HttpRequestResult::kComplete &&
        downloader.LastStatus() == 200) {
      const std::string text = platform::GbkToUtf8(std::string_view(body.data(), body.size()));
      QMetaObject::invokeMethod(
          qApp,
          [dialog, asked, text] {
            if (dialog) dialog->TakeHttpText(asked, text);
          },
          Qt::QueuedConnection);
    }
  }
  SetInfoHttpUrl({});
  return 1;
}

CDlgZQInfoDataBrowse::CDlgZQInfoDataBrowse(QWidget* parent, CDlgZQInfoDataBrowse** ownerSlot, const void* preselected,
                                           int templateId, bool listEnabled)
    : controls::COrvBaseDialog(templateId, parent),
      m_ownerSlot(ownerSlot),
      m_preselected(preselected),
      m_templateId(templateId),
      m_listEnabled(listEnabled) {
  setObjectName(QStringLiteral("InfoDataBrowse"));
  if (controls::FindDialogTemplate(templateId) == nullptr) RegisterInfoBrowserTemplates();
  if (ownerSlot != nullptr) SetOwnerSlot(controls::COrvBaseDialog::OwnerSlot(ownerSlot));
  if (templateId == ib::kEmbeddedTemplate) childframe::AddCommDataWindow(this);
}

CDlgZQInfoDataBrowse::~CDlgZQInfoDataBrowse() {
  m_attachments.clear();
  if (m_templateId == ib::kEmbeddedTemplate) childframe::RemoveCommDataWindow(this);
  if (m_contentToken != 0) platform::UnregisterLiveObject(m_contentToken);
  if (m_ownerSlot != nullptr && *m_ownerSlot == this) *m_ownerSlot = nullptr;
  if (childframe::GetAnswerWindow(childframe::AnswerWindow::kInfoBrowser) == Handle()) {
    childframe::SetAnswerWindow(childframe::AnswerWindow::kInfoBrowser, 0);
  }
}

QWidget* CDlgZQInfoDataBrowse::Open(QWidget* parent, const std::string& pathKey, const void* preselect,
                                    const foundation::CStockRecord* stockHolder, std::vector<InfoDayGroup>* dayGroups,
                                    const std::vector<InfoIndexRecord>* serverItems, const std::string& title,
                                    const std::string& listFile, const std::string& listKey,
                                    const std::string& sourceFile, const InfoFileRecord* records, int recordCount,
                                    std::uint8_t mode, std::uint8_t openKind) {
  if (openKind == 1) {
    if (auto* frame = qobject_cast<childframe::CZQChildFrame*>(parent)) {
      views::CZQBaseView* view = commands::GetActiveZQView(*frame);
      if (auto* infoView = dynamic_cast<CViewInfo*>(view)) {
        InfoTitleList list;
        list.keyFormat = pathKey;
        list.select = static_cast<const foundation::InfoRecord*>(preselect);
        list.stock = stockHolder;
        list.groups = dayGroups;
        std::vector<foundation::InfoRecord> titles;
        if (serverItems != nullptr) titles = *serverItems;
        list.titles = serverItems != nullptr ? &titles : nullptr;
        list.caption = title;
        list.provider = listFile;
        list.key = listKey;
        list.file = sourceFile;
        if (records != nullptr && recordCount > 0) {
          list.favourites = std::span<const std::byte>(reinterpret_cast<const std::byte*>(records),
                                                       static_cast<std::size_t>(recordCount) * kInfoFileRecordBytes);
        }
        infoView->SetTitleList(list);
        return infoView;
      }
      // Any other page: the items go to the pop-up browser.
    }
  }
  CDlgZQInfoDataBrowse*& slot = InfoBrowserSlot();
  if (slot == nullptr) {
    auto* dialog = new CDlgZQInfoDataBrowse(parent, &slot, preselect, ib::kPopupTemplate, openKind != 4);
    slot = dialog;
    if (!dialog->Create(ib::kPopupTemplate, parent)) {
      slot = nullptr;
      delete dialog;
      return nullptr;
    }
  }
  CDlgZQInfoDataBrowse* browser = slot;
  browser->ShowInfo(pathKey, preselect, stockHolder, dayGroups, serverItems, title, listFile, listKey, sourceFile,
                    records, recordCount, mode);
  if (browser->isMinimized()) browser->ShowDialog(controls::sw::kRestore);
  if (browser->isHidden()) browser->show();
  browser->raise();
  browser->activateWindow();
  return browser;
}

void CDlgZQInfoDataBrowse::DoDataExchange(controls::CDataExchange& exchange) {
  controls::COrvBaseDialog::DoDataExchange(exchange);
  controls::DDX_ControlEx(exchange, ib::kList, m_titleList);
  controls::DDX_ControlEx(exchange, ib::kTitle, m_titleText);
}

bool CDlgZQInfoDataBrowse::OnInitDialog() {
  controls::COrvBaseDialog::OnInitDialog();
  if (m_templateId == ib::kPopupTemplate) {
    ReadPlacement();
    m_firstLayout = true;
    move(m_placeX, m_placeY);
    resize(m_placeCX, m_placeCY);
    childframe::SetAnswerWindow(childframe::AnswerWindow::kInfoBrowser, Handle());
  }
  FillInfoStarTexts(m_starTexts);
  m_titleList.SetCustomBitmap(m_imageBitmapId);
  m_titleList.SetListStyle(21);
  m_titleList.SetDragEnabled(false);
  m_titleList.setSelectionMode(QAbstractItemView::SingleSelection);
  m_titleList.header()->setStretchLastSection(false);
  m_titleList.header()->setSectionsClickable(true);
  m_titleList.header()->hide();
  connect(m_titleList.header(), &QHeaderView::sectionClicked, this, [this](int column) { OnColumnClick(column); });
  // The title row is also the divider: presses on it reach the dialog.
  m_titleText.setAttribute(Qt::WA_TransparentForMouseEvents, true);
  m_titleText.setText(QString());
  m_titleText.setCursor(Qt::SizeVerCursor);
  setMouseTracking(true);
  m_contentView = new CViewInfo(this);
  m_contentView->setObjectName(QStringLiteral("InfoBrowseContent"));
  controls::SetControlId(m_contentView, ib::kContentPane);
  m_contentView->show();
  m_toolBar = new QToolBar(this);
  m_toolBar->setObjectName(QStringLiteral("InfoBrowseTools"));
  m_toolBar->setIconSize(QSize(16, 16));
  const std::vector<QPixmap> icons = controls::LoadImageList(ib::kToolBarBitmap, 16, 0x808000);
  const struct {
    std::uint32_t id;
    const char* text;
  } kTools[] = {{ib::kAddFavourite, "加入收藏夹"}, {ib::kSaveAs, "另存为"}, {ib::kClearData, "清空数据"}, {ib::kFind, "查找"}};
  for (std::size_t i = 0; i < std::size(kTools); ++i) {
    QAction* action = m_toolBar->addAction(QString::fromUtf8(kTools[i].text));
    if (i < icons.size()) action->setIcon(QIcon(icons[i]));
    action->setData(static_cast<unsigned>(kTools[i].id));
    const std::uint32_t id = kTools[i].id;
    connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
  }
  QAction* browse = new QAction(QStringLiteral("用浏览器打开"), m_toolBar);
  browse->setData(static_cast<unsigned>(ib::kOpenInBrowser));
  browse->setEnabled(false);
  m_toolBar->show();
  RecalcLayout();
  return true;
}

void CDlgZQInfoDataBrowse::ReadPlacement() {
  m_placeX = ReadPlacementValue("PosInfoMineTopLeftX", 135);
  m_placeY = ReadPlacementValue("PosInfoMineTopLeftY", 24);
  m_placeCX = ReadPlacementValue("sizeInfoMineCX", 500);
  m_placeCY = ReadPlacementValue("sizeInfoMineCY", 528);
  m_topCX = ReadPlacementValue("sizeTopCtrlCX", 500);
  m_topCY = ReadPlacementValue("sizeTopCtrlCY", 100);
  m_bottomCX = ReadPlacementValue("sizeBottomCtrlCX", 500);
  m_bottomCY = ReadPlacementValue("sizeBottomCtrlCY", 398);
}

void CDlgZQInfoDataBrowse::WritePlacement() {
  const QRect frameRect = frameGeometry();
  WritePlacementValue("PosInfoMineTopLeftX", frameRect.left());
  WritePlacementValue("PosInfoMineTopLeftY", frameRect.top());
  WritePlacementValue("sizeInfoMineCX", width());
  WritePlacementValue("sizeInfoMineCY", height());
  WritePlacementValue("sizeTopCtrlCX", m_titleList.width());
  WritePlacementValue("sizeTopCtrlCY", m_titleList.height());
  if (m_contentView != nullptr) {
    WritePlacementValue("sizeBottomCtrlCX", m_contentView->width());
    WritePlacementValue("sizeBottomCtrlCY", m_contentView->height());
  }
}

void CDlgZQInfoDataBrowse::SetToolEnabled(std::uint32_t id, bool enabled) {
  if (m_toolBar == nullptr) return;
  for (QAction* action : m_toolBar->actions()) {
    if (action->data().toUInt() == id) action->setEnabled(enabled);
  }
}

void CDlgZQInfoDataBrowse::RecalcLayout() {
  if (!IsCreated() || m_contentView == nullptr) return;
  const QFontMetrics metrics(font());
  const int h = metrics.height() + 6;
  const int c = std::max(1, metrics.horizontalAdvance(u'A'));
  const int w = width();
  if (!m_listEnabled) m_titleList.hide();
  m_contentView->show();
  m_titleText.show();
  int list = m_titleList.height();
  if (m_firstLayout) {
    list = m_topCY;
    m_firstLayout = false;
    if (list <= 0) list = ReadPlacementValue("sizeTopCtrlCY", 100);
  }
  if (!m_listEnabled) list = 0;
  list = std::clamp(list, 0, std::max(0, height() - h - 3));
  m_titleList.setGeometry(0, 0, w, list);
  m_titleText.setGeometry(0, list, std::max(0, w - ib::kToolBarWidth), h + 3);
  if (m_toolBar != nullptr) {
    m_toolBar->setVisible(m_listEnabled);
    if (m_listEnabled) m_toolBar->setGeometry(w - ib::kToolBarWidth, list, ib::kToolBarWidth, h + 3);
  }
  const int top = m_listEnabled ? list + h + 3 : 0;
  m_contentView->setGeometry(0, top, w, std::max(0, height() - top));
  if (m_listEnabled) {
    const int n = m_titleList.GetColumnCount();
    if (n < 2) {
      if (n == 1) m_titleList.setColumnWidth(0, std::max(0, w - kFirstColumnReserve));
    } else {
      for (int i = 1; i < n; ++i) m_titleList.setColumnWidth(i, 12 * c);
      m_titleList.setColumnWidth(0, std::max(12 * c, w - kFirstColumnReserve - (n - 1) * 12 * c));
    }
  }
  m_titleText.update();
}

void CDlgZQInfoDataBrowse::OnSize(int width, int height) {
  controls::COrvBaseDialog::OnSize(width, height);
  if (isMaximized() && m_templateId == ib::kPopupTemplate) {
    if (childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame()) {
      const QRect area(frame->mapToGlobal(QPoint(0, 0)), frame->size());
      const QRect fitted = area.adjusted(4, 2, 0, 0);
      if (fitted.isValid() && geometry() != fitted) {
        showNormal();
        setGeometry(fitted);
      }
    }
  }
  RecalcLayout();
}

void CDlgZQInfoDataBrowse::OnPaint(QPainter& painter, const QRect& dirty) {
  controls::COrvBaseDialog::OnPaint(painter, dirty);
  // Only the tool bar's strip right of the title is filled.
  const QRect title = m_titleText.geometry();
  painter.fillRect(QRect(title.right() + 1, title.top(), ib::kToolBarWidth, title.height() + 1),
                   palette().color(QPalette::Button));
}

void CDlgZQInfoDataBrowse::OnMouseDown(Qt::MouseButton button, QPoint point, Qt::KeyboardModifiers modifiers) {
  if (button == Qt::LeftButton && m_listEnabled && m_titleText.geometry().contains(point)) {
    if (m_templateId == ib::kEmbeddedTemplate && m_ownerView != nullptr) m_ownerView->setFocus();
    m_tracking = true;
    m_trackStart = point.y();
    m_trackLast = point.y();
    grabMouse();
    return;
  }
  controls::COrvBaseDialog::OnMouseDown(button, point, modifiers);
}

void CDlgZQInfoDataBrowse::OnMouseMove(QPoint point, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
  if (m_tracking) {
    m_trackLast = point.y();
    return;
  }
  controls::COrvBaseDialog::OnMouseMove(point, buttons, modifiers);
}

void CDlgZQInfoDataBrowse::OnMouseUp(Qt::MouseButton button, QPoint point, Qt::KeyboardModifiers modifiers) {
  if (m_tracking && button == Qt::LeftButton) {
    m_tracking = false;
    releaseMouse();
    const int distance = point.y() - m_trackStart;
    if (distance != 0) platform::SendMessage(Handle(), ib::kDividerMessage, 0, distance);
    return;
  }
  controls::COrvBaseDialog::OnMouseUp(button, point, modifiers);
}

void CDlgZQInfoDataBrowse::OnDividerMoved(int distance) {
  if (!m_listEnabled || m_contentView == nullptr) return;
  // Neither pane goes below nothing.
  const int list = m_titleList.height();
  distance = std::clamp(distance, -list, std::max(0, m_contentView->height()));
  m_titleList.setGeometry(m_titleList.x(), m_titleList.y(), m_titleList.width(), list + distance);
  m_titleText.move(m_titleText.x(), m_titleText.y() + distance);
  if (m_toolBar != nullptr) m_toolBar->move(m_toolBar->x(), m_toolBar->y() + distance);
  const QRect content = m_contentView->geometry();
  m_contentView->setGeometry(content.x(), content.y() + distance, content.width(), content.height() - distance);
  update();
}

void CDlgZQInfoDataBrowse::OnDestroy() {
  if (m_listEnabled && m_templateId == ib::kPopupTemplate) WritePlacement();
  if (childframe::GetAnswerWindow(childframe::AnswerWindow::kInfoBrowser) == Handle()) {
    childframe::SetAnswerWindow(childframe::AnswerWindow::kInfoBrowser, 0);
  }
  controls::COrvBaseDialog::OnDestroy();
}

void CDlgZQInfoDataBrowse::OnCancel() {
  if (m_templateId == ib::kEmbeddedTemplate) {
    if (auto* owner = dynamic_cast<platform::Window*>(m_ownerView.data())) {
      platform::SendMessage(owner->Handle(), platform::kMsgCommand, controls::kIdCancel, 1);
    }
    return;
  }
  DestroyWindow();
}

bool CDlgZQInfoDataBrowse::OnCommand(std::uint32_t id) {
  switch (id) {
    case ib::kAddFavourite:
    case ib::kSaveAs:
    case ib::kClearData:
    case ib::kFind:
      OnToolCommand(id);
      return true;
    case ib::kOpenInBrowser: return true;
    case ib::kUpgradeGrade:
      OnUpgradeGrade();
      return true;
    default: return controls::COrvBaseDialog::OnCommand(id);
  }
}

// --- Showing an item ---

void CDlgZQInfoDataBrowse::ShowContentText(const std::string& text) {
  m_shownText = text;
  if (m_contentView != nullptr) m_contentView->ShowInfoContent(text, -1, nullptr);
}

void CDlgZQInfoDataBrowse::ClearContent() {
  m_shownText.clear();
  if (m_contentView != nullptr) m_contentView->ShowInfoContent(std::string(), -1, nullptr);
}

void CDlgZQInfoDataBrowse::SendReadReport(const InfoBrowseItem& item) {
  const std::span<const std::byte> record = item.Record();
  foundation::CZiXunSendIndexTable table;
  const std::vector<std::string> values = {std::to_string(InfoWord(record, f::kIndexNo)),
                                           std::to_string(InfoDate(record)),
                                           std::to_string(InfoWord(record, f::kService)), InfoTitle(record)};
  if (m_contentToken == 0) m_contentToken = platform::RegisterLiveObject(this);
  const std::vector<std::byte> packet =
      foundation::BuildZiXunPacket(table.FormatRequest(values), table.GetFunctionNo(), m_contentToken);
  if (packet.empty()) return;
  ReportSenderSlot()(packet, m_contentToken);
  ++m_reportsSent;
}

platform::LResult CDlgZQInfoDataBrowse::OnItemMessage(platform::WParam wParam, platform::LParam lParam) {
  if (wParam == kItemClicked) {
    if (m_ownerView != nullptr) m_ownerView->setFocus();
    return 0;
  }
  if (wParam == kItemTemplateQuery) return m_templateId;
  if (m_filling) return 0;
  if (m_listMode == -2 && wParam != kItemAttachment) {
    const InfoBrowseItem* item = ItemOfData(lParam);
    // The item's place in the list, not its one-byte row number: every row of a long answer counts.
    const auto at = std::find_if(m_items.begin(), m_items.end(), [item](const auto& p) { return p.get() == item; });
    const std::size_t index = static_cast<std::size_t>(at - m_items.begin());
    if (item == nullptr || index >= InfoTextItems().size()) return 1;
    m_titleText.setText(QString::fromStdString("  " + InfoTitle(item->Record())));
    ShowContentText(InfoTextItems()[index]);
    return 1;
  }
  if (wParam == kItemAttachment) {
    DownloadAttachment(static_cast<int>(lParam));
    return 0;
  }
  ClearContent();
  if (lParam == 0) {
    m_attachmentItem = nullptr;
    return 0;
  }
  InfoBrowseItem* item = ItemOfData(lParam);
  if (item == nullptr || RowOfItem(item) < 0) {
    m_attachmentItem = nullptr;
    return 0;
  }
  const std::span<const std::byte> record = item->Record();
  std::string keyFormat = m_pathKey, provider = m_listFile, key = m_listKey, file = m_sourceFile;
  foundation::StockCode code;
  bool hasCode = false;
  m_attachmentItem = nullptr;
  if (item->kind == InfoBrowseItem::kFile) {
    const std::string_view entry(reinterpret_cast<const char*>(record.data() + f::kFilePathEntry),
                                 f::kFilePathEntryBytes);
    const foundation::InfoPathFields fields =
        foundation::ParseInfoPathEntry(platform::GbkToUtf8(entry.substr(0, entry.find('\0'))));
    keyFormat = fields.keyFormat;
    provider = fields.provider;
    key = fields.key;
    file = fields.file;
    code = foundation::StockCode::FromBytes(record.subspan<f::kFileStockCode, 8>());
    hasCode = !code.IsNull();
  } else {
    if (m_stockRecord != nullptr) {
      code = m_stockRecord->Code();
      hasCode = true;
    }
    if (IsInfoServerItem(record)) {
      if (InfoAttachmentCount(record) > 0) {
        std::copy_n(record.begin(), kInfoIndexRecordBytes, m_attachmentCopy.begin());
        m_attachmentItem = &m_attachmentCopy;
      }
      if (InfoUserGrade().reportRead == 1 && m_itemRows.count(item) != 0 && !m_suppressReport) SendReadReport(*item);
      if (m_imageBitmapId != 0) {
        const std::string markKey = FormatInfoListTitle(record);
        if (m_readMarks.count(markKey) == 0) {
          MarkInfoItemRead(markKey, InfoWord(record, f::kService), std::string());
          m_readMarks.insert(markKey);
          const int row = RowOfItem(item);
          if (row >= 0) m_titleList.SetItemImage(row, InfoDate(record) < BrowseToday() ? 5 : 3);
        }
      }
    }
  }
  m_suppressReport = false;
  m_titleText.setText(QString::fromStdString("  " + InfoTitle(record)));
  m_titleText.update();
  // The content request: a fresh token, so only the answer to this selection is taken.
  if (m_contentToken != 0) platform::UnregisterLiveObject(m_contentToken);
  m_contentToken = platform::RegisterLiveObject(this);
  const std::vector<std::byte> packet = foundation::BuildInfoFileRequest(
      hasCode ? &code : nullptr, static_cast<std::uint8_t>(childframe::AdvanceRequestTag(0)), ib::kContentRequest,
      keyFormat, m_contentToken, record.data(), provider, key, file);
  if (!packet.empty()) {
    if (childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame()) frame->SendRequestAutoKind(packet, 1, 0);
  }
  return 0;
}

int CDlgZQInfoDataBrowse::OnCommData(const CommEvent* event) {
  if (event == nullptr || event->answer == nullptr || event->state != comm_event::kAnswerComplete ||
      event->totalLength < static_cast<std::int32_t>(foundation::kEchoBytes)) {
    return 0;
  }
  // What arrived, no more.
  std::size_t size = static_cast<std::size_t>(event->totalLength);
  if (event->receivedLength > 0) size = std::min(size, static_cast<std::size_t>(event->receivedLength));
  const std::span<const std::byte> answer(event->answer, size);
  if (size < 8) return 0;
  const std::uint16_t type = foundation::PacketTypeOf(answer);
  const std::int8_t tag = static_cast<std::int8_t>(std::to_integer<std::uint8_t>(answer[2]));
  std::uint32_t key = 0;
  for (int i = 3; i >= 0; --i) key = (key << 8) | std::to_integer<std::uint32_t>(answer[4 + static_cast<std::size_t>(i)]);
  if (tag != childframe::AdvanceRequestTag(0) || m_contentToken == 0 || key != m_contentToken) return 0;
  if ((m_contentView == nullptr && type != ib::kAttachmentRequest) ||
      (type != ib::kContentRequest && type != ib::kAttachmentRequest) || size < kAnswerHead) {
    return 1;
  }
  std::int64_t length = 0;
  for (int i = 3; i >= 0; --i) {
    length = (length << 8) | std::to_integer<std::int64_t>(answer[kAnswerLengthAt + static_cast<std::size_t>(i)]);
  }
  length = static_cast<std::int32_t>(length);
  // A length beyond the bytes received is cut to them.
  length = std::clamp<std::int64_t>(length, 0, static_cast<std::int64_t>(size - kAnswerHead));
  const std::span<const std::byte> content = answer.subspan(kAnswerHead, static_cast<std::size_t>(length));
  if (type == ib::kAttachmentRequest) {
    TakeAttachmentAnswer(content);
    return 1;
  }
  std::string text;
  InfoNoteRecord first{}, second{};
  ParseInfoContent(m_attachmentItem != nullptr ? m_attachmentItem->data() : nullptr, content, text, m_attachments,
                   &first, &second);
  const int row = FocusedSelectedRow();
  if (row < 0) return 0;
  const InfoBrowseItem* item = ItemOfRow(row);
  if (item != nullptr && IsInfoServerItem(item->Record())) {
    const char* format = InfoState(item->Record()) == 2 ? "%d.mht" : "%d.htm";
    char name[32];
    std::snprintf(name, sizeof name, format, InfoPageCounter()++);
    const std::string path = foundation::GetPathByKind(foundation::path_kind::kHtml) + name;
    if (!platform::WriteFileAtomically(path, text)) return 1;
    m_pageFile = path;
    m_shownText = platform::GbkToUtf8(text);
    m_contentView->OrvOpenIE2(path, 0);
  } else {
    ShowContentText(platform::GbkToUtf8(text));
  }
  return 1;
}

void CDlgZQInfoDataBrowse::TakeHttpText(const std::string& url, const std::string& text) {
  ShowInfo(url, nullptr, nullptr, nullptr, nullptr, std::string(), std::string(), text, std::string(), nullptr, 0,
           ib::kModeTextAnswer);
}

// --- Keys and messages ---

bool CDlgZQInfoDataBrowse::HandleKey(int key, bool typedEnter) {
  childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
  if (frame == nullptr) return false;
  if (typedEnter) {
    const std::string typed = settings::CurrentRequest().text;
    if (typed.size() == 2 && typed[0] == '0' && typed[1] >= '1' && typed[1] <= '6') key = Qt::Key_F1 + (typed[1] - '1');
  }
  if (key == Qt::Key_F12) {
    platform::SendMessage(frame->Handle(), platform::kMsgCommand, ib::kPageCommand, 0);
    return true;
  }
  const platform::WindowHandle view = frame->ActiveView();
  if (view == 0) return false;
  if (platform::Window* window = platform::Window::FromHandle(view)) window->activateWindow();
  platform::SendMessage(view, controls::kMsgKeyDown, static_cast<platform::WParam>(key), 0);
  return true;
}

bool CDlgZQInfoDataBrowse::PreTranslateMessage(const controls::KeyMessage& message) {
  if (message.message == controls::key_msg::kKeyDown) {
    const bool function = message.key >= Qt::Key_F1 && message.key <= Qt::Key_F12;
    const bool enter = message.key == Qt::Key_Return || message.key == Qt::Key_Enter;
    if (function) return HandleKey(message.key, false);
    if (enter && message.target == &m_titleList) {
      const std::string typed = settings::CurrentRequest().text;
      if (typed.size() == 2 && typed[0] == '0' && typed[1] >= '1' && typed[1] <= '6') return HandleKey(message.key, true);
    }
  }
  return controls::COrvBaseDialog::PreTranslateMessage(message);
}

platform::LResult CDlgZQInfoDataBrowse::OnMessage(platform::MessageId message, platform::WParam wParam,
                                                  platform::LParam lParam) {
  if (message == ib::kItemMessage) return OnItemMessage(wParam, lParam);
  if (message == ib::kDividerMessage) {
    OnDividerMoved(static_cast<int>(lParam));
    return 1;
  }
  if (message == frame::CommDataMessage()) return OnCommData(reinterpret_cast<const CommEvent*>(lParam));
  if (message == platform::RegisterMessage("HTML_MSG_CLICKURL")) return OnClickUrl(wParam, lParam);
  return controls::COrvBaseDialog::OnMessage(message, wParam, lParam);
}

}  // namespace info
