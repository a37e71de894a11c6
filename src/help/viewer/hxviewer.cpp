#include "help/viewer/hxviewer.h"

#include <QApplication>
#include <QCursor>
#include <QCollator>
#include <QDesktopServices>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QToolTip>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <map>

#include "help/hxhhapi.h"
#include "help/viewer/hxchmmemo.h"
#include "platform/cp1250.h"

namespace hxviewer {

const char* const kNoHelpText = "K této položce není k dispozici žádná nápověda.";

namespace {

constexpr int kObjectRole = Qt::UserRole;
constexpr int kLevelRole = Qt::UserRole + 1;  // 0 for a keyword, 1 for its sub-entries, ...

QString FromUtf8(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
QString FromCp1250(const char* s) { return s ? FromUtf8(platform::Cp1250ToUtf8(s)) : QString(); }

std::map<std::string, QPointer<THelpWindow>>& Windows() {
  static std::map<std::string, QPointer<THelpWindow>> windows;
  return windows;
}

QPointer<TTextPopup>& Popup() {
  static QPointer<TTextPopup> popup;
  return popup;
}

// Every screen of the program is modal. A window is taken out of a modal
// screen's blocking by standing over it (its transient parent), so each help
// window follows the topmost modal screen.
void AttachToModal(QWidget* widget) {
  if (!widget->windowHandle()) widget->winId();
  QWindow* own = widget->windowHandle();
  QWindow* modal = QGuiApplication::modalWindow();
  if (!own || modal == own) return;
  if (own->transientParent() != modal) own->setTransientParent(modal);
}

void AttachAllToModal() {
  for (auto& [path, window] : Windows())
    if (window && window->isVisible()) AttachToModal(window);
}

// Follows modal screens as they open and close. Qt updates its list of modal
// windows around the show and hide events, so the re-attaching waits a turn.
class TModalWatcher : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if ((event->type() == QEvent::Show || event->type() == QEvent::Hide) && watched->isWidgetType()) {
      auto* widget = static_cast<QWidget*>(watched);
      if (widget->isWindow() && widget->isModal()) QTimer::singleShot(0, qApp, &AttachAllToModal);
    }
    return false;
  }
};

// The popup takes no input of its own: it stands without the focus or a
// grab, and the first key pressed or button pressed anywhere closes it and
// goes on to where it was aimed. A held key's repeats are no new press, so
// holding F1 leaves the popup standing. Escape is the popup's alone: it only
// closes the popup, and the screen under it stays open.
class TPopupCloser : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    bool own = false;
    switch (event->type()) {
      case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->isAutoRepeat()) return false;
        own = key->key() == Qt::Key_Escape;
        break;
      }
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
      case QEvent::ApplicationDeactivate: break;
      default: return false;
    }
    // Input is seen where it enters the program, at its window, once.
    if (event->type() != QEvent::ApplicationDeactivate && !watched->isWindowType()) return false;
    TTextPopup* popup = Popup().data();
    if (!popup || !popup->isVisible()) return false;
    // A text too long for the screen scrolls: its scroll bar takes the click.
    if (event->type() != QEvent::KeyPress && watched == popup->windowHandle() &&
        qobject_cast<QScrollBar*>(popup->childAt(static_cast<QMouseEvent*>(event)->position().toPoint())))
      return false;
    popup->close();
    return own;
  }
};

// One application-wide filter of the kind, made on first need and owned by
// the application object.
template <class TFilter>
void WatchOnce() {
  static TFilter* filter = nullptr;
  if (filter) return;
  filter = new TFilter;
  filter->setParent(qApp);
  qApp->installEventFilter(filter);
}

void WatchPopupInput() { WatchOnce<TPopupCloser>(); }
void WatchModals() { WatchOnce<TModalWatcher>(); }

QUrl TopicUrl(const std::string& object) {
  std::string path = object;
  std::string part;
  if (const size_t hash = path.find('#'); hash != std::string::npos) {
    part = path.substr(hash + 1);
    path.resize(hash);
  }
  QUrl url;
  url.setScheme(QStringLiteral("chm"));
  url.setPath(FromUtf8(path));
  if (!part.empty()) url.setFragment(FromUtf8(part));
  return url;
}

std::string ObjectOfUrl(const QUrl& url) {
  std::string object = url.path().toStdString();
  if (url.hasFragment()) object += "#" + url.fragment().toStdString();
  return object;
}

// A Windows locale number as the locale it names, by its language; the
// program's own locale for one not known here.
QLocale LocaleOf(uint32_t lcid) {
  static const std::map<uint32_t, const char*> languages = {
      {0x05, "cs"}, {0x07, "de"}, {0x09, "en"}, {0x0A, "es"}, {0x0C, "fr"}, {0x0E, "hu"}, {0x10, "it"},
      {0x13, "nl"}, {0x15, "pl"}, {0x19, "ru"}, {0x1A, "hr"}, {0x1B, "sk"}, {0x22, "uk"}, {0x24, "sl"}};
  const auto found = languages.find(lcid & 0x3FF);
  return found == languages.end() ? QLocale() : QLocale(QString::fromLatin1(found->second));
}

// A text as the index search compares it: without accents, in one case.
QString Folded(const QString& text) {
  const QString decomposed = text.normalized(QString::NormalizationForm_D);
  QString out;
  out.reserve(decomposed.size());
  for (const QChar c : decomposed)
    if (c.category() != QChar::Mark_NonSpacing) out += c;
  return out.toCaseFolded();
}

QString PageOf(const QString& text) {
  return QStringLiteral("<html><body><p>%1</p></body></html>").arg(text.toHtmlEscaped());
}

}  // namespace

// --- TTopicBrowser ---

TTopicBrowser::TTopicBrowser(const TChmFile& file, QWidget* parent) : QTextBrowser(parent), file_(file) {
  setObjectName(QStringLiteral("Topic"));
  setOpenLinks(false);
  connect(this, &QTextBrowser::anchorClicked, this, &TTopicBrowser::Follow);
}

void TTopicBrowser::ShowTopic(const std::string& object) { setSource(TopicUrl(object)); }

void TTopicBrowser::Follow(const QUrl& link) {
  const QUrl target = source().resolved(link);
  if (target.scheme() == QLatin1String("chm")) {
    setSource(target);
  } else {
    QDesktopServices::openUrl(link);
  }
}

QVariant TTopicBrowser::loadResource(int type, const QUrl& name) {
  // Pages, pictures and style sheets come from the help file alone: a page
  // naming any other file or address (a device that never ends, a pipe that
  // blocks) finds it missing, and nothing outside is opened. A picture
  // written into the page itself ("data:") the document takes from the page.
  if (name.scheme() == QLatin1String("data")) return {};
  std::optional<std::string> bytes;
  if (name.scheme() == QLatin1String("chm")) {
    const std::string object = name.path().toStdString();
    bytes = file_.Read(object);
    if (!bytes) bytes = file_.Read(file_.ObjectPath(object));
  }
  if (!bytes) {
    // Missing, but never nothing: for nothing, the document would read a local file itself.
    if (type == QTextDocument::HtmlResource) return PageOf(QString::fromUtf8("Tato stránka v souboru nápovědy chybí."));
    if (type == QTextDocument::ImageResource) return QByteArray();
    return QString();
  }
  if (type == QTextDocument::ImageResource) return QByteArray(bytes->data(), static_cast<qsizetype>(bytes->size()));
  return FromUtf8(HelpTextToUtf8(*bytes));
}

// --- THelpWindow ---

THelpWindow::THelpWindow(std::unique_ptr<TChmFile> file) : file_(std::move(file)) {
  setObjectName(QStringLiteral("HelpWindow"));
  setAttribute(Qt::WA_DeleteOnClose, false);
  resize(780, 540);

  back_ = new QPushButton(QString::fromUtf8("< Zpět"), this);
  back_->setObjectName(QStringLiteral("Back"));
  forward_ = new QPushButton(QString::fromUtf8("Vpřed >"), this);
  forward_->setObjectName(QStringLiteral("Forward"));
  home_ = new QPushButton(QString::fromUtf8("Úvod"), this);
  home_->setObjectName(QStringLiteral("Home"));
  back_->setEnabled(false);
  forward_->setEnabled(false);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(back_);
  buttons->addWidget(forward_);
  buttons->addWidget(home_);
  buttons->addStretch();

  tabs_ = new QTabWidget;
  tabs_->setObjectName(QStringLiteral("Tabs"));
  contents_ = new QTreeWidget;
  contents_->setObjectName(QStringLiteral("Contents"));
  contents_->setHeaderHidden(true);
  tabs_->addTab(contents_, QString::fromUtf8("Obsah"));

  auto* indexPage = new QWidget;
  indexEdit_ = new QLineEdit;
  indexEdit_->setObjectName(QStringLiteral("IndexKeyword"));
  indexEdit_->setPlaceholderText(QString::fromUtf8("Hledané slovo"));
  index_ = new QListWidget;
  index_->setObjectName(QStringLiteral("Index"));
  auto* indexLayout = new QVBoxLayout(indexPage);
  indexLayout->setContentsMargins(4, 4, 4, 4);
  indexLayout->addWidget(indexEdit_);
  indexLayout->addWidget(index_);
  tabs_->addTab(indexPage, QString::fromUtf8("Rejstřík"));

  browser_ = new TTopicBrowser(*file_, this);
  auto* splitter = new QSplitter;
  splitter->addWidget(tabs_);
  splitter->addWidget(browser_);
  splitter->setStretchFactor(1, 1);
  splitter->setSizes({240, 540});

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);
  layout->addLayout(buttons);
  layout->addWidget(splitter, 1);

  // The file's reader has run while the window was being made.
  if (!file_->Finish()) return;
  setWindowTitle(file_->Title().empty() ? QString::fromUtf8("Nápověda") : FromUtf8(file_->Title()));
  FillContents(nullptr, file_->Contents(), 0);
  contents_->expandToDepth(0);
  FillIndex(file_->Index(), 0);

  connect(contents_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
    const QString object = item->data(0, kObjectRole).toString();
    if (!object.isEmpty()) ShowTopic(object.toStdString());
  });
  connect(contents_, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
    const QString object = item->data(0, kObjectRole).toString();
    if (!object.isEmpty()) ShowTopic(object.toStdString());
  });
  connect(indexEdit_, &QLineEdit::textChanged, this, &THelpWindow::FilterIndex);
  // On the index's tab, typing goes to its search box.
  connect(tabs_, &QTabWidget::currentChanged, this, [this](int tab) {
    if (tabs_->widget(tab) == indexEdit_->parentWidget()) indexEdit_->setFocus();
  });
  connect(indexEdit_, &QLineEdit::returnPressed, this, [this] { OpenIndexItem(index_->currentItem()); });
  connect(index_, &QListWidget::itemClicked, this, &THelpWindow::OpenIndexItem);
  connect(index_, &QListWidget::itemActivated, this, &THelpWindow::OpenIndexItem);
  connect(back_, &QPushButton::clicked, browser_, &QTextBrowser::backward);
  connect(forward_, &QPushButton::clicked, browser_, &QTextBrowser::forward);
  connect(home_, &QPushButton::clicked, this, &THelpWindow::ShowDefaultTopic);
  connect(browser_, &QTextBrowser::backwardAvailable, back_, &QWidget::setEnabled);
  connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QWidget::setEnabled);
  connect(browser_, &QTextBrowser::sourceChanged, this,
          [this](const QUrl& url) { SelectContentsOf(ObjectOfUrl(url)); });
}

void THelpWindow::FillContents(QTreeWidgetItem* parent, const std::vector<TSitemapEntry>& entries, int depth) {
  for (const TSitemapEntry& entry : entries) {
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(contents_);
    item->setText(0, FromUtf8(entry.Name));
    if (!entry.Local.empty()) item->setData(0, kObjectRole, FromUtf8(file_->ObjectPath(entry.Local)));
    if (depth < kMaxSitemapDepth) FillContents(item, entry.Children, depth + 1);
  }
}

void THelpWindow::FillIndex(const std::vector<TSitemapEntry>& unsorted, int level) {
  // In the order of the help file's language, each entry's own entries under it.
  std::vector<const TSitemapEntry*> entries;
  for (const TSitemapEntry& entry : unsorted) entries.push_back(&entry);
  QCollator collator(LocaleOf(file_->Language()));
  std::stable_sort(entries.begin(), entries.end(), [&](const TSitemapEntry* a, const TSitemapEntry* b) {
    return collator.compare(FromUtf8(a->Name), FromUtf8(b->Name)) < 0;
  });
  for (const TSitemapEntry* e : entries) {
    const TSitemapEntry& entry = *e;
    auto* item = new QListWidgetItem(QString(level * 4, QLatin1Char(' ')) + FromUtf8(entry.Name), index_);
    if (!entry.Local.empty()) item->setData(kObjectRole, FromUtf8(file_->ObjectPath(entry.Local)));
    item->setData(kLevelRole, level);
    if (level < kMaxSitemapDepth) FillIndex(entry.Children, level + 1);
  }
}

void THelpWindow::FilterIndex(const QString& text) {
  const QString wanted = Folded(text.trimmed());
  if (wanted.isEmpty()) return;
  // The first keyword that starts with the text; a sub-entry only where no keyword does.
  QListWidgetItem* found = nullptr;
  for (int row = 0; row < index_->count(); ++row) {
    QListWidgetItem* item = index_->item(row);
    if (!Folded(item->text().trimmed()).startsWith(wanted)) continue;
    if (item->data(kLevelRole).toInt() == 0) {
      found = item;
      break;
    }
    if (!found) found = item;
  }
  if (!found) return;
  index_->setCurrentItem(found);
  index_->scrollToItem(found, QAbstractItemView::PositionAtTop);
}

void THelpWindow::OpenIndexItem(QListWidgetItem* item) {
  if (!item) return;
  const QString object = item->data(kObjectRole).toString();
  if (!object.isEmpty()) ShowTopic(object.toStdString());
}

void THelpWindow::SelectContentsOf(const std::string& object) {
  const QString wanted = FromUtf8(object);
  const QString page = wanted.section(QLatin1Char('#'), 0, 0);
  // An entry chosen by the user stays chosen, though another before it may
  // name the same page.
  if (QTreeWidgetItem* current = contents_->currentItem()) {
    const QString own = current->data(0, kObjectRole).toString();
    if (own.compare(wanted, Qt::CaseInsensitive) == 0 ||
        (!wanted.contains(QLatin1Char('#')) &&
         own.section(QLatin1Char('#'), 0, 0).compare(page, Qt::CaseInsensitive) == 0))
      return;
  }
  QTreeWidgetItem* best = nullptr;
  for (QTreeWidgetItemIterator it(contents_); *it; ++it) {
    const QString own = (*it)->data(0, kObjectRole).toString();
    if (own.compare(wanted, Qt::CaseInsensitive) == 0) {
      best = *it;
      break;
    }
    if (!best && own.section(QLatin1Char('#'), 0, 0).compare(page, Qt::CaseInsensitive) == 0) best = *it;
  }
  if (!best) return;
  const QSignalBlocker blocker(contents_);
  contents_->setCurrentItem(best);
  contents_->scrollToItem(best);
}

void THelpWindow::ShowDefaultTopic() {
  std::string topic = file_->DefaultTopic();
  if (topic.empty()) {
    for (QTreeWidgetItemIterator it(contents_); *it; ++it) {
      const QString own = (*it)->data(0, kObjectRole).toString();
      if (!own.isEmpty()) {
        topic = own.toStdString();
        break;
      }
    }
  }
  if (!topic.empty()) ShowTopic(topic);
}

void THelpWindow::ShowContents() {
  tabs_->setCurrentIndex(0);
  if (browser_->source().isEmpty()) ShowDefaultTopic();
}

void THelpWindow::ShowIndex(const QString& keyword) {
  tabs_->setCurrentIndex(1);
  if (browser_->source().isEmpty()) ShowDefaultTopic();
  if (keyword.isEmpty()) {
    index_->scrollToTop();
    if (index_->count() > 0) index_->setCurrentRow(0);
  } else {
    indexEdit_->setText(keyword);
  }
  indexEdit_->setFocus();
}

void THelpWindow::ShowTopic(const std::string& object) { browser_->ShowTopic(object); }

std::string THelpWindow::CurrentTopic() const { return ObjectOfUrl(browser_->source()); }

void THelpWindow::Present() {
  WatchModals();
  // Placed before its window is made, the position is the frame's.
  if (!isVisible()) PlaceFor(AskingWindow());
  AttachToModal(this);
  if (isMinimized()) showNormal();
  show();
  raise();
  activateWindow();
}

QWidget* THelpWindow::AskingWindow() {
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  QWidget* active = QApplication::activeWindow();
  if (!active || qobject_cast<THelpWindow*>(active) || qobject_cast<TTextPopup*>(active)) return nullptr;
  return active;
}

void THelpWindow::PlaceFor(const QWidget* asking) {
  QScreen* screen = asking ? asking->screen() : QGuiApplication::screenAt(QCursor::pos());
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  // This window has no frame before it is shown: it takes the one the asking window has.
  const QSize frame = asking ? asking->frameGeometry().size() - asking->size() : QSize();
  QSize outer = (size() + frame).boundedTo(area.size());
  QRect placed(QPoint(), outer);
  placed.moveCenter(area.center());
  if (asking) {
    // Beside the asking window, on its roomier side, narrowed to that room
    // as long as a page still reads well there.
    constexpr int kLeastWidth = 480;
    const QRect by = asking->frameGeometry();
    const int right = area.right() - by.right();
    const int left = by.left() - area.left();
    const int room = std::max(left, right);
    if (room >= std::min(outer.width(), kLeastWidth + frame.width())) {
      outer.setWidth(std::min(outer.width(), room));
      const int top = std::clamp(by.top(), area.top(), area.bottom() + 1 - outer.height());
      placed = QRect(QPoint(right >= left ? by.right() + 1 : by.left() - outer.width(), top), outer);
    }
  }
  resize(placed.size() - frame);
  if (testAttribute(Qt::WA_WState_Created) && windowHandle()) {
    windowHandle()->setFramePosition(placed.topLeft());
  } else {
    move(placed.topLeft());
  }
}

// --- TTextPopup ---

TTextPopup::TTextPopup(const QString& text, const QFont& font, const QColor& foreground, const QColor& background,
                       const QMargins& margins)
    : QFrame(nullptr, Qt::ToolTip | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("HelpPopup"));
  setAttribute(Qt::WA_DeleteOnClose);
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFocusPolicy(Qt::NoFocus);
  setFrameShape(QFrame::Box);
  setLineWidth(1);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, background);
  palette.setColor(QPalette::WindowText, foreground);
  setPalette(palette);
  setAutoFillBackground(true);
  label_ = new QLabel(text);
  label_->setObjectName(QStringLiteral("PopupText"));
  label_->setFont(font);
  label_->setWordWrap(true);
  label_->setTextFormat(Qt::PlainText);
  // A text longer or wider than the screen allows scrolls (ShowAt).
  scroll_ = new QScrollArea(this);
  scroll_->setObjectName(QStringLiteral("PopupScroll"));
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setFocusPolicy(Qt::NoFocus);
  scroll_->setWidgetResizable(true);
  scroll_->setWidget(label_);
  scroll_->setMinimumSize(1, 1);  // the popup's size is ShowAt's, not the scroll bars'
  scroll_->viewport()->setAutoFillBackground(false);
  label_->setAutoFillBackground(false);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(margins);
  layout->addWidget(scroll_);
}

QString TTextPopup::Text() const { return label_->text(); }

void TTextPopup::ShowAt(const QPoint& point) {
  QScreen* screen = QGuiApplication::screenAt(point);
  if (!screen) screen = QGuiApplication::primaryScreen();
  // The text's lines wrapped at kTextWidth pixels (or at its longest word);
  // the popup no larger than the screen's available area, and a scroll bar
  // where the text does not fit.
  constexpr int kTextWidth = 360;
  ensurePolished();
  QLabel shape(label_->text());  // the text's own shape, as a label of that width lays it out
  shape.setFont(label_->font());
  shape.setWordWrap(true);
  shape.setTextFormat(Qt::PlainText);
  shape.setMaximumWidth(kTextWidth);
  const QSize least = label_->minimumSizeHint();
  const int textWidth = std::max(shape.sizeHint().width(), least.width());
  const int textHeight = std::max(label_->heightForWidth(textWidth), least.height());
  const QMargins margins = layout()->contentsMargins();
  const QSize chrome(margins.left() + margins.right() + 2 * frameWidth(),
                     margins.top() + margins.bottom() + 2 * frameWidth());
  const QRect area = screen ? screen->availableGeometry() : QRect(point, QSize(1 << 20, 1 << 20));
  const QSize room = area.size() - chrome;
  const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  bool tall = textHeight > room.height();
  bool wide = textWidth + (tall ? bar : 0) > room.width();
  tall = tall || (wide && textHeight + bar > room.height());
  scroll_->setVerticalScrollBarPolicy(tall ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  scroll_->setHorizontalScrollBarPolicy(wide ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  const QSize size = QSize(textWidth + (tall ? bar : 0), textHeight + (wide ? bar : 0)) + chrome;
  resize(size.boundedTo(area.size()));
  QPoint at = point;
  at.setX(std::max(area.left(), std::min(at.x(), area.right() - width())));
  at.setY(std::max(area.top(), std::min(at.y(), area.bottom() - height())));
  move(at);
  WatchPopupInput();
  AttachToModal(this);
  show();
}

void TTextPopup::mousePressEvent(QMouseEvent*) { close(); }
void TTextPopup::keyPressEvent(QKeyEvent*) { close(); }

THelpWindow* HelpWindowOf(const std::string& file) {
  auto it = Windows().find(file);
  return it == Windows().end() ? nullptr : it->second.data();
}

TTextPopup* CurrentPopup() { return Popup().data(); }

// --- the viewer calls ---

namespace {

// Why the call under way showed nothing; each call starts with none.
struct TFailure {
  help::THelpFailure Reason = help::THelpFailure::None;
  std::string File;
};

TFailure& LastFailure() {
  static TFailure failure;
  return failure;
}

void Failed(const TChmFile& chm, const std::string& file) {
  switch (chm.Failure()) {
    case TOpenFailure::None: break;
    case TOpenFailure::Missing: LastFailure() = {help::THelpFailure::FileMissing, file}; break;
    case TOpenFailure::Damaged: LastFailure() = {help::THelpFailure::FileDamaged, file}; break;
    case TOpenFailure::ReaderMissing: LastFailure() = {help::THelpFailure::ViewerMissing, ChmReaderProgram()}; break;
  }
}

void CloseAll() {
  if (TTextPopup* popup = Popup().data()) delete popup;
  auto windows = std::move(Windows());
  Windows().clear();
  for (auto& [path, window] : windows) delete window.data();
}

// A file found damaged is not read again while it stays as it was.
bool KnownDamaged(const std::string& file, const std::optional<TFileStamp>& stamp) {
  if (!stamp || !KnownFile(file, *stamp).Damaged) return false;
  LastFailure() = {help::THelpFailure::FileDamaged, file};
  return true;
}

void Failed(const TChmFile& chm, const std::string& file, const std::optional<TFileStamp>& stamp) {
  Failed(chm, file);
  if (stamp && chm.Failure() == TOpenFailure::Damaged) KnownFile(file, *stamp).Damaged = true;
}

THelpWindow* OpenWindow(const std::string& file) {
  if (THelpWindow* window = HelpWindowOf(file)) return window;
  const std::optional<TFileStamp> stamp = StampOf(file);
  if (KnownDamaged(file, stamp)) return nullptr;
  auto chm = std::make_unique<TChmFile>();
  if (!chm->Begin(file)) {
    Failed(*chm, file, stamp);
    return nullptr;
  }
  auto* window = new THelpWindow(std::move(chm));
  if (!window->File().IsOpen()) {
    Failed(window->File(), file, stamp);
    delete window;
    return nullptr;
  }
  Windows()[file] = window;
  return window;
}

// The popup topic file inner of a help file: from its open window, else as
// read before while the file is unchanged, else read from it now. False when
// the help file does not open.
bool PopupTopics(const std::string& file, const std::string& inner, std::optional<std::string>& topics) {
  if (THelpWindow* window = HelpWindowOf(file)) {
    topics = inner.empty() ? std::nullopt : window->File().Read(inner);
    return true;
  }
  const std::optional<TFileStamp> stamp = StampOf(file);
  if (KnownDamaged(file, stamp)) return false;
  if (stamp) {
    const TKnownFile& known = KnownFile(file, *stamp);
    if (const auto found = known.Topics.find(inner); found != known.Topics.end()) {
      topics = found->second;
      return true;
    }
  }
  TChmFile chm;
  if (!chm.Open(file)) {
    Failed(chm, file, stamp);
    return false;
  }
  topics = inner.empty() ? std::nullopt : chm.Read(inner);
  if (stamp) KnownFile(file, *stamp).Topics[inner] = topics;
  return true;
}

QFont PopupFont(const char* spec) {
  QFont font = QApplication::font();
  if (!spec || !*spec) return font;
  const QStringList parts = FromCp1250(spec).split(QLatin1Char(','));
  if (!parts.value(0).trimmed().isEmpty()) font.setFamily(parts.value(0).trimmed());
  bool ok = false;
  const int points = parts.value(1).trimmed().toInt(&ok);
  if (ok && points > 0 && points < 200) font.setPointSize(points);
  return font;
}

QColor PopupColour(int32_t colour, const QColor& own) {
  if (colour < 0) return own;
  const auto c = static_cast<uint32_t>(colour);
  return QColor(c & 0xFF, c >> 8 & 0xFF, c >> 16 & 0xFF);
}

help::THelpHandle ShowPopup(const char* file, uintptr_t data) {
  const auto* record = reinterpret_cast<const help::THHPopup*>(data);
  if (!record || record->cbStruct < static_cast<int32_t>(sizeof(help::THHPopup))) return 0;
  QString text = FromCp1250(record->pszText);
  if (text.isEmpty() && record->idString != 0 && file && *file) {
    std::string chmPath, inner;
    SplitHelpPath(file, chmPath, inner);
    std::optional<std::string> topics;
    if (!PopupTopics(chmPath, inner, topics)) return 0;
    if (topics)
      if (const auto found = PopupTopicText(*topics, record->idString)) text = FromUtf8(*found);
  }
  if (text.trimmed().isEmpty()) text = QString::fromUtf8(kNoHelpText);

  if (TTextPopup* old = Popup().data()) delete old;
  const QPalette palette = QToolTip::palette();
  // -1 for the viewer's own; at most a few lines' worth, so that the text keeps its room.
  static constexpr int kMaxMargin = 48;
  auto margin = [](int32_t given, int own) { return given < 0 ? own : std::min<int32_t>(given, kMaxMargin); };
  const QMargins margins(margin(record->rcMargins.left, 8), margin(record->rcMargins.top, 6),
                         margin(record->rcMargins.right, 8), margin(record->rcMargins.bottom, 6));
  auto* popup = new TTextPopup(text, PopupFont(record->pszFont),
                               PopupColour(record->clrForeground, palette.color(QPalette::ToolTipText)),
                               PopupColour(record->clrBackground, palette.color(QPalette::ToolTipBase)), margins);
  Popup() = popup;
  popup->ShowAt(QPoint(record->pt.x, record->pt.y));
  return reinterpret_cast<help::THelpHandle>(static_cast<QWidget*>(popup));
}

help::THelpHandle Dispatch(const char* file, uint32_t command, uintptr_t data) {
  LastFailure() = {};
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return 0;
  if (command == help::HH_CLOSE_ALL) {
    CloseAll();
    return 1;
  }
  if (command == help::HH_DISPLAY_TEXT_POPUP) return ShowPopup(file, data);
  if (command != help::HH_DISPLAY_TOC && command != help::HH_DISPLAY_INDEX && command != help::HH_HELP_CONTEXT)
    return 0;
  if (!file || !*file) return 0;
  std::string chmPath, inner;
  SplitHelpPath(file, chmPath, inner);
  const bool existed = HelpWindowOf(chmPath) != nullptr;
  THelpWindow* window = OpenWindow(chmPath);
  if (!window) return 0;

  if (command == help::HH_HELP_CONTEXT) {
    const std::string topic = window->File().TopicOfContext(static_cast<uint32_t>(data));
    if (topic.empty()) {
      if (!existed) {
        Windows().erase(chmPath);
        delete window;
      }
      return 0;
    }
    window->ShowTopic(topic);
  } else if (command == help::HH_DISPLAY_INDEX) {
    window->ShowIndex(data ? FromCp1250(reinterpret_cast<const char*>(data)) : QString());
  } else {
    if (!inner.empty()) window->ShowTopic(window->File().ObjectPath(inner));
    window->ShowContents();
  }
  window->Present();
  return reinterpret_cast<help::THelpHandle>(static_cast<QWidget*>(window));
}

}  // namespace

}  // namespace hxviewer

// The library's one entry point. Nothing may leave it as an exception.
extern "C" __attribute__((visibility("default"))) help::THelpHandle HtmlHelpA(help::THelpHandle caller,
                                                                              const char* file, uint32_t command,
                                                                              uintptr_t data) {
  (void)caller;
  // The program hears that nothing was shown; why goes to standard error.
  try {
    return hxviewer::Dispatch(file, command, data);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "Help viewer: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "Help viewer: an unknown error\n");
  }
  return 0;
}

// Why the last call showed nothing, and the file that concerns.
extern "C" __attribute__((visibility("default"))) int32_t HtmlHelpFailure(const char** file) {
  const hxviewer::TFailure& failure = hxviewer::LastFailure();
  if (file) *file = failure.File.c_str();
  return static_cast<int32_t>(failure.Reason);
}

// What reading help files has cost so far (tests and benchmarks).
extern "C" __attribute__((visibility("default"))) void HtmlHelpReadCost(uint64_t* chunks, uint64_t* readers) {
  const hxviewer::TReadCost cost = hxviewer::ReadCost();
  if (chunks) *chunks = cost.Chunks;
  if (readers) *readers = cost.Readers;
}
