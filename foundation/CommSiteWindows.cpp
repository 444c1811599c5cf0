#include "foundation/CommSiteWindows.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <utility>

#include "foundation/CommParamsFile.h"
#include "foundation/SiteSettings.h"
#include "platform/Gbk.h"

namespace foundation {
namespace {

namespace ids = comm_window_ids;

// The connection kinds the site window offers, the quote sites first.
constexpr std::pair<int, const char*> kKinds[] = {{1, "行情"}, {3, "资讯"}, {2, "期货"},
                                                  {4, "外汇"}, {5, "港股"}, {6, "外盘"}};

QString Text(const std::string& text) { return QString::fromStdString(text); }
std::string Text(const QString& text) { return text.toStdString(); }

template <typename Control>
Control* Tagged(Control* control, int id) {
  control->setProperty("controlId", id);
  return control;
}

QPushButton* Button(QWidget* parent, const char* text, int id) {
  auto* button = Tagged(new QPushButton(QString::fromUtf8(text), parent), id);
  button->setAutoDefault(false);
  return button;
}

QLabel* Message(QWidget* parent) {
  auto* label = Tagged(new QLabel(parent), ids::kMessage);
  label->setWordWrap(true);
  label->setStyleSheet(QStringLiteral("color: #c00000"));
  return label;
}

// OK and Cancel at the right of a row.
QHBoxLayout* OkCancel(QDialog* dialog) {
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  QPushButton* ok = Button(dialog, "确定", ids::kOk);
  ok->setDefault(true);
  QPushButton* cancel = Button(dialog, "取消", ids::kCancel);
  QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
  QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
  row->addWidget(ok);
  row->addWidget(cancel);
  return row;
}

}  // namespace

CCommSiteWindow::CCommSiteWindow(QWidget* parent, std::string file, int kind, bool kindFixed)
    : QDialog(parent), m_file(std::move(file)) {
  setWindowTitle(kindFixed && kind == 3 ? QStringLiteral("资讯站点") : QStringLiteral("通讯设置"));
  auto* layout = new QVBoxLayout(this);
  auto* kindRow = new QHBoxLayout;
  kindRow->addWidget(new QLabel(QStringLiteral("站点类别"), this));
  m_kindBox = Tagged(new QComboBox(this), ids::kKind);
  for (const auto& [number, word] : kKinds) {
    if (!kindFixed || number == kind) m_kindBox->addItem(QString::fromUtf8(word) + QStringLiteral("站点"), number);
  }
  m_kindBox->setEnabled(!kindFixed);
  kindRow->addWidget(m_kindBox, 1);
  layout->addLayout(kindRow);

  layout->addWidget(new QLabel(QStringLiteral("站点（按连接的先后次序）"), this));
  auto* middle = new QHBoxLayout;
  m_sites = Tagged(new QListWidget(this), ids::kSites);
  m_sites->setMinimumSize(360, 160);
  middle->addWidget(m_sites, 1);
  auto* side = new QVBoxLayout;
  QPushButton* up = Button(this, "上移", ids::kUp);
  QPushButton* down = Button(this, "下移", ids::kDown);
  QPushButton* current = Button(this, "设为当前站点", ids::kCurrent);
  QPushButton* remove = Button(this, "删除", ids::kDelete);
  for (QPushButton* button : {up, down, current, remove}) side->addWidget(button);
  side->addStretch(1);
  middle->addLayout(side);
  layout->addLayout(middle);

  auto* fields = new QGridLayout;
  m_name = Tagged(new QLineEdit(this), ids::kName);
  m_address = Tagged(new QLineEdit(this), ids::kAddress);
  m_port = Tagged(new QLineEdit(this), ids::kPort);
  m_port->setMaxLength(5);
  fields->addWidget(new QLabel(QStringLiteral("站点名称"), this), 0, 0);
  fields->addWidget(m_name, 0, 1);
  fields->addWidget(new QLabel(QStringLiteral("服务器地址"), this), 1, 0);
  fields->addWidget(m_address, 1, 1);
  fields->addWidget(new QLabel(QStringLiteral("端口"), this), 2, 0);
  fields->addWidget(m_port, 2, 1);
  QPushButton* add = Button(this, "添加", ids::kAdd);
  QPushButton* change = Button(this, "修改", ids::kChange);
  fields->addWidget(add, 0, 2);
  fields->addWidget(change, 1, 2);
  layout->addLayout(fields);
  m_message = Message(this);
  layout->addWidget(m_message);

  auto* bottom = OkCancel(this);
  if (!kindFixed) {
    QPushButton* options = Button(this, "通讯选项...", ids::kOptions);
    bottom->insertWidget(0, options);
    connect(options, &QPushButton::clicked, this, [this] { RunCommOptionsWindow(this, m_file); });
  }
  layout->addLayout(bottom);

  connect(m_kindBox, &QComboBox::currentIndexChanged, this,
          [this](int index) { ShowKind(m_kindBox->itemData(index).toInt()); });
  connect(m_sites, &QListWidget::currentRowChanged, this, [this] { ShowSelected(); });
  connect(add, &QPushButton::clicked, this, [this] { OnAdd(); });
  connect(change, &QPushButton::clicked, this, [this] { OnChange(); });
  connect(remove, &QPushButton::clicked, this, [this] { OnDelete(); });
  connect(up, &QPushButton::clicked, this, [this] { OnMove(-1); });
  connect(down, &QPushButton::clicked, this, [this] { OnMove(1); });
  connect(current, &QPushButton::clicked, this, [this] { OnCurrent(); });
  const int first = std::max(0, m_kindBox->findData(kind));
  {
    const QSignalBlocker quiet(m_kindBox);
    m_kindBox->setCurrentIndex(first);
  }
  ShowKind(m_kindBox->itemData(first).toInt());
}

CommSiteList& CCommSiteWindow::List() {
  auto [it, added] = m_lists.try_emplace(m_kind);
  if (added) it->second.Load(m_file, m_kind);
  return it->second;
}

void CCommSiteWindow::ShowKind(int kind) {
  m_kind = kind;
  Say({});
  FillSites(List().CurrentIndex());
}

void CCommSiteWindow::FillSites(int select) {
  const CommSiteList& list = List();
  const QSignalBlocker quiet(m_sites);
  m_sites->clear();
  const int current = list.CurrentIndex();
  for (std::size_t index = 0; index < list.Sites().size(); ++index) {
    const CommParams& site = list.Sites()[index].params;
    QString row = Text(site.siteName) + QStringLiteral("  ") + Text(site.address) + u':' + QString::number(site.port);
    if (static_cast<int>(index) == current) row += QStringLiteral("（当前）");
    m_sites->addItem(row);
  }
  if (select >= 0 && select < m_sites->count()) m_sites->setCurrentRow(select);
  ShowSelected();
}

void CCommSiteWindow::ShowSelected() {
  const int row = m_sites->currentRow();
  const CommSiteList& list = List();
  if (row < 0 || row >= static_cast<int>(list.Sites().size())) return;
  const CommParams& site = list.Sites()[static_cast<std::size_t>(row)].params;
  m_name->setText(Text(site.siteName));
  m_address->setText(Text(site.address));
  m_port->setText(QString::number(site.port));
}

void CCommSiteWindow::Say(const std::string& text) { m_message->setText(Text(text)); }

void CCommSiteWindow::OnAdd() {
  const std::string refused = List().Add(Text(m_name->text()), Text(m_address->text()), Text(m_port->text()));
  Say(refused);
  if (refused.empty()) FillSites(static_cast<int>(List().Sites().size()) - 1);
}

void CCommSiteWindow::OnChange() {
  const int row = m_sites->currentRow();
  const std::string refused = List().Change(row, Text(m_name->text()), Text(m_address->text()), Text(m_port->text()));
  Say(refused);
  if (refused.empty()) FillSites(row);
}

void CCommSiteWindow::OnDelete() {
  const int row = m_sites->currentRow();
  if (!List().Remove(row)) {
    Say("请先选择一个站点。");
    return;
  }
  Say({});
  FillSites(std::min(row, static_cast<int>(List().Sites().size()) - 1));
}

void CCommSiteWindow::OnMove(int step) {
  const int row = m_sites->currentRow();
  if (List().Move(row, step)) FillSites(row + step);
}

void CCommSiteWindow::OnCurrent() {
  const int row = m_sites->currentRow();
  if (!List().SetCurrent(row)) {
    Say("请先选择一个站点。");
    return;
  }
  Say({});
  FillSites(row);
}

void CCommSiteWindow::accept() {
  for (const auto& [kind, list] : m_lists) {
    std::string error;
    if (list.Changed() && !list.Save(m_file, &error)) {
      Say(error);
      return;
    }
  }
  QDialog::accept();
}

CCommOptionsWindow::CCommOptionsWindow(QWidget* parent, std::string file) : QDialog(parent), m_file(std::move(file)) {
  setWindowTitle(QStringLiteral("通讯选项"));
  SitePublicBlock block;
  CSiteSettings().LoadPublic(block, m_file);
  auto* layout = new QVBoxLayout(this);
  m_autoConnect = Tagged(new QCheckBox(QStringLiteral("启动后自动连接主站"), this), ids::kAutoConnect);
  m_randomStart = Tagged(new QCheckBox(QStringLiteral("从随机选取的行情站点开始连接"), this), ids::kRandomStart);
  m_commonUser = Tagged(new QCheckBox(QStringLiteral("所有站点使用同一用户信息"), this), ids::kCommonUser);
  m_autoConnect->setChecked(block.AutoConnect());
  m_randomStart->setChecked(block.RandomStart(1) != 0);
  m_commonUser->setChecked(block.CommonValues());
  for (QCheckBox* box : {m_autoConnect, m_randomStart, m_commonUser}) layout->addWidget(box);
  auto* fields = new QGridLayout;
  m_userName = Tagged(new QLineEdit(Text(block.CommonText1()), this), ids::kUserName);
  m_terminalName = Tagged(new QLineEdit(Text(block.CommonText2()), this), ids::kTerminalName);
  fields->addWidget(new QLabel(QStringLiteral("用户名"), this), 0, 0);
  fields->addWidget(m_userName, 0, 1);
  fields->addWidget(new QLabel(QStringLiteral("终端名"), this), 1, 0);
  fields->addWidget(m_terminalName, 1, 1);
  layout->addLayout(fields);
  m_message = Message(this);
  layout->addWidget(m_message);
  layout->addLayout(OkCancel(this));
  const auto follow = [this] {
    m_userName->setEnabled(m_commonUser->isChecked());
    m_terminalName->setEnabled(m_commonUser->isChecked());
  };
  connect(m_commonUser, &QCheckBox::toggled, this, follow);
  follow();
}

void CCommOptionsWindow::accept() {
  CSiteSettings settings;
  SitePublicBlock block;
  settings.LoadPublic(block, m_file);
  const std::string user = Text(m_userName->text());
  const std::string terminal = Text(m_terminalName->text());
  if (platform::Utf8ToGbk(user).size() >= 64 || platform::Utf8ToGbk(terminal).size() >= 64) {
    m_message->setText(QStringLiteral("用户名和终端名不能超过63个字节。"));
    return;
  }
  block.SetAutoConnect(m_autoConnect->isChecked());
  block.SetRandomStart(1, m_randomStart->isChecked() ? 1 : 0);
  block.SetCommonValues(m_commonUser->isChecked());
  block.SetCommonTexts(user, terminal);
  if (settings.SavePublic(block, m_file) != 1) {
    m_message->setText(Text("无法写入 " + m_file));
    return;
  }
  QDialog::accept();
}

int RunCommSiteWindow(QWidget* parent, const std::string& file, int kind, bool kindFixed) {
  CCommSiteWindow window(parent, file, kind, kindFixed);
  return window.exec() == QDialog::Accepted ? 1 : 0;
}

int RunCommOptionsWindow(QWidget* parent, const std::string& file) {
  CCommOptionsWindow window(parent, file);
  return window.exec() == QDialog::Accepted ? 1 : 0;
}

}  // namespace foundation
