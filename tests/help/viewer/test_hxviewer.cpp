// The help viewer library through its entry point, as the router calls it:
// contents, topics by context number, the index, popups, closing, bad files,
// and its windows taking input while a modal screen is open.
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QTreeWidget>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/TestSupport.h"
#include "help/hxhhapi.h"
#include "help/viewer/SmallHelp.h"

using namespace help;

namespace {

class Viewer : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir = new testsupport::TempDir;
    chm = smallhelp::Compile(*dir);
    SetHtmlHelpLibraryPath(testsupport::BinDir() + kHtmlHelpLibrary);
  }
  static void TearDownTestSuite() { delete dir; }
  void SetUp() override {
    ASSERT_FALSE(chm.empty()) << "chmcmd did not compile the small help";
    ASSERT_TRUE(HtmlHelpAvailable());
  }
  void TearDown() override { Call(nullptr, HH_CLOSE_ALL, 0); }

  static THelpHandle Call(const char* file, uint32_t command, uintptr_t data, THelpHandle caller = 0) {
    return HtmlHelpEntry()(caller, file, command, data);
  }
  static QWidget* Window(THelpHandle handle) { return reinterpret_cast<QWidget*>(handle); }
  static QTextBrowser* Topic(QWidget* window) { return window->findChild<QTextBrowser*>(QStringLiteral("Topic")); }
  static QWidget* PopupShown() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == QLatin1String("HelpPopup") && w->isVisible()) return w;
    return nullptr;
  }
  static int HelpWindowsShown() {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == QLatin1String("HelpWindow") && w->isVisible()) ++n;
    return n;
  }

  // What reading help files has cost the viewer so far.
  struct TCost {
    uint64_t Chunks = 0, Readers = 0;
    bool operator==(const TCost&) const = default;
  };
  static TCost Cost() {
    using TProc = void (*)(uint64_t*, uint64_t*);
    static const auto proc = reinterpret_cast<TProc>(
        dlsym(dlopen(HtmlHelpLibraryPath().c_str(), RTLD_NOW | RTLD_NOLOAD), "HtmlHelpReadCost"));
    TCost cost;
    if (proc) proc(&cost.Chunks, &cost.Readers);
    return cost;
  }
  static THelpFailure Failure() {
    std::string file;
    return HtmlHelpLastFailure(file);
  }
  static QString PopupText() {
    QWidget* shown = PopupShown();
    return shown ? shown->findChild<QLabel*>(QStringLiteral("PopupText"))->text() : QString();
  }

  static testsupport::TempDir* dir;
  static std::string chm;
};
testsupport::TempDir* Viewer::dir = nullptr;
std::string Viewer::chm;

}  // namespace

TEST_F(Viewer, ContentsWindowShowsTheTreeAndTheDefaultTopic) {
  const THelpHandle handle = Call(chm.c_str(), HH_DISPLAY_TOC, 0);
  ASSERT_NE(handle, 0u);
  QWidget* window = Window(handle);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->windowTitle(), QString::fromUtf8("Malá nápověda"));
  auto* tree = window->findChild<QTreeWidget*>(QStringLiteral("Contents"));
  ASSERT_NE(tree, nullptr);
  ASSERT_EQ(tree->topLevelItemCount(), 2);
  EXPECT_EQ(tree->topLevelItem(0)->text(0), QStringLiteral("A & spol."));
  EXPECT_EQ(tree->topLevelItem(0)->child(0)->text(0), QStringLiteral("B"));
  EXPECT_EQ(Topic(window)->source().path(), QStringLiteral("/a.htm"));
  EXPECT_TRUE(Topic(window)->toPlainText().contains(QString::fromUtf8("Stránka A")));

  // A click in the tree shows its page; a link there leads on, a picture comes from the file.
  QTreeWidgetItem* b = tree->topLevelItem(0)->child(0);
  tree->scrollToItem(b);
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(b).center());
  EXPECT_EQ(Topic(window)->source().path(), QStringLiteral("/sub/b.htm"));
  EXPECT_EQ(Topic(window)->loadResource(QTextDocument::ImageResource, QUrl(QStringLiteral("chm:/sub/pic.png"))),
            QVariant(QByteArray::fromStdString(smallhelp::kPicture)));
  emit Topic(window)->anchorClicked(QUrl(QStringLiteral("../c.htm")));
  EXPECT_EQ(Topic(window)->source().path(), QStringLiteral("/c.htm"));
  EXPECT_TRUE(Topic(window)->toPlainText().contains(QString::fromUtf8("Žluťoučký kůň")));  // a code page 1250 page

  // The same file again: the same window.
  EXPECT_EQ(Call(chm.c_str(), HH_DISPLAY_TOC, 0), handle);
}

TEST_F(Viewer, ContextNumbersOpenTheirTopics) {
  const THelpHandle handle = Call(chm.c_str(), HH_HELP_CONTEXT, 1006);
  ASSERT_NE(handle, 0u);
  EXPECT_EQ(Topic(Window(handle))->source().path(), QStringLiteral("/sub/b.htm"));
  auto* tree = Window(handle)->findChild<QTreeWidget*>(QStringLiteral("Contents"));
  EXPECT_EQ(tree->currentItem()->text(0), QStringLiteral("B"));
  EXPECT_EQ(Call(chm.c_str(), HH_HELP_CONTEXT, 4242), 0u);  // no such context
}

TEST_F(Viewer, IndexOpensAtItsTopAndFindsKeywords) {
  const THelpHandle handle = Call(chm.c_str(), HH_DISPLAY_INDEX, 0);
  ASSERT_NE(handle, 0u);
  auto* index = Window(handle)->findChild<QListWidget*>(QStringLiteral("Index"));
  ASSERT_NE(index, nullptr);
  EXPECT_TRUE(index->isVisible());
  ASSERT_EQ(index->count(), 3);
  EXPECT_EQ(index->currentRow(), 0);
  // A keyword that starts with the text is found before a sub-entry of another that does.
  auto* keyword = Window(handle)->findChild<QLineEdit*>(QStringLiteral("IndexKeyword"));
  QTest::keyClicks(keyword, QStringLiteral("be"));
  EXPECT_EQ(index->currentItem()->text(), QStringLiteral("beta"));
  QTest::keyClick(keyword, Qt::Key_Return);
  EXPECT_EQ(Topic(Window(handle))->source().path(), QStringLiteral("/sub/b.htm"));
  // Where only a sub-entry starts with it, the sub-entry.
  QTest::keyClicks(keyword, QStringLiteral("ta u"));
  EXPECT_EQ(index->currentItem()->text().trimmed(), QStringLiteral("beta u alfy"));

  // From the contents, a click on the index's tab puts the cursor in its search box.
  ASSERT_EQ(Call(chm.c_str(), HH_DISPLAY_TOC, 0), handle);
  auto* tabs = Window(handle)->findChild<QTabWidget*>(QStringLiteral("Tabs"));
  ASSERT_EQ(tabs->currentIndex(), 0);
  ASSERT_TRUE(QTest::qWaitForWindowActive(Window(handle)));
  Topic(Window(handle))->setFocus();  // reading a page
  ASSERT_EQ(QApplication::focusWidget(), Topic(Window(handle)));
  QTabBar* bar = tabs->tabBar();
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
  EXPECT_EQ(tabs->currentIndex(), 1);
  EXPECT_EQ(QApplication::focusWidget(), keyword);
}

TEST_F(Viewer, PopupsFromTheTopicFileOrGivenText) {
  THHPopup popup;
  popup.idString = 1005;
  popup.pt = {40, 50};
  const std::string topics = chm + "::/popups.txt";
  const THelpHandle handle = Call(topics.c_str(), HH_DISPLAY_TEXT_POPUP, reinterpret_cast<uintptr_t>(&popup));
  ASSERT_NE(handle, 0u);
  QWidget* shown = PopupShown();
  ASSERT_EQ(shown, Window(handle));
  EXPECT_EQ(shown->findChild<QLabel*>(QStringLiteral("PopupText"))->text(),
            QStringLiteral("Text of 1005\nsecond line"));
  EXPECT_EQ(shown->pos(), QPoint(40, 50));
  QTest::mouseClick(shown, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(PopupShown(), nullptr);

  // A context without text shows that there is none, never an empty window; a key closes it.
  popup.idString = 1007;
  ASSERT_NE(Call(topics.c_str(), HH_DISPLAY_TEXT_POPUP, reinterpret_cast<uintptr_t>(&popup)), 0u);
  ASSERT_NE(PopupShown(), nullptr);
  EXPECT_EQ(PopupShown()->findChild<QLabel*>(QStringLiteral("PopupText"))->text(),
            QString::fromUtf8("K této položce není k dispozici žádná nápověda."));
  QTest::keyClick(PopupShown(), Qt::Key_Escape);
  QApplication::processEvents();
  EXPECT_EQ(PopupShown(), nullptr);

  // Given text, in code page 1250, with no file.
  popup.idString = 0;
  popup.pszText = "\x8Elut\xFD";
  ASSERT_NE(Call(nullptr, HH_DISPLAY_TEXT_POPUP, reinterpret_cast<uintptr_t>(&popup)), 0u);
  EXPECT_EQ(PopupShown()->findChild<QLabel*>(QStringLiteral("PopupText"))->text(), QString::fromUtf8("Žlutý"));
}

TEST_F(Viewer, ARecordOfTheWrongSizeOrNoneIsRefused) {
  THHPopup popup;
  popup.pszText = "x";
  popup.cbStruct = 52;
  EXPECT_EQ(Call(nullptr, HH_DISPLAY_TEXT_POPUP, reinterpret_cast<uintptr_t>(&popup)), 0u);
  EXPECT_EQ(Call(nullptr, HH_DISPLAY_TEXT_POPUP, 0), 0u);
  EXPECT_EQ(PopupShown(), nullptr);
}

TEST_F(Viewer, CloseAllClosesEveryWindow) {
  ASSERT_NE(Call(chm.c_str(), HH_DISPLAY_TOC, 0), 0u);
  THHPopup popup;
  popup.pszText = "x";
  ASSERT_NE(Call(nullptr, HH_DISPLAY_TEXT_POPUP, reinterpret_cast<uintptr_t>(&popup)), 0u);
  EXPECT_EQ(HelpWindowsShown(), 1);
  EXPECT_NE(Call(nullptr, HH_CLOSE_ALL, 0), 0u);
  EXPECT_EQ(HelpWindowsShown(), 0);
  EXPECT_EQ(PopupShown(), nullptr);
}

TEST_F(Viewer, MissingAndDamagedFilesGiveTheFailureResult) {
  const std::string missing = dir->File("missing.chm");
  EXPECT_EQ(Call(missing.c_str(), HH_DISPLAY_TOC, 0), 0u);
  EXPECT_EQ(Call(missing.c_str(), HH_HELP_CONTEXT, 1005), 0u);
  EXPECT_EQ(Call(nullptr, HH_DISPLAY_TOC, 0), 0u);
  THHPopup popup;
  popup.idString = 1005;
  const std::string missingTopics = missing + "::/popups.txt";
  EXPECT_EQ(Call(missingTopics.c_str(), HH_DISPLAY_TEXT_POPUP, reinterpret_cast<uintptr_t>(&popup)), 0u);

  const std::string bytes = testsupport::ReadBytes(chm);
  const std::string cut = dir->File("cut.chm");
  for (size_t length : {size_t{0}, size_t{100}, bytes.size() / 2}) {
    testsupport::WriteBytes(cut, bytes.substr(0, length));
    EXPECT_EQ(Call(cut.c_str(), HH_DISPLAY_TOC, 0), 0u) << length;  // part of it is gone
    EXPECT_EQ(Call(cut.c_str(), HH_HELP_CONTEXT, 1005), 0u) << length;
    Call(nullptr, HH_CLOSE_ALL, 0);
  }
  EXPECT_EQ(Call(chm.c_str(), 99, 0), 0u);  // a command the viewer does not know
}

TEST_F(Viewer, HelpWindowsTakeInputWhileAModalScreenIsOpen) {
  QDialog modal;
  modal.setObjectName(QStringLiteral("modal"));
  bool clicked = false;
  QTimer::singleShot(0, &modal, [&] {
    // The help is asked for from inside the modal screen, as F1 would.
    const THelpHandle handle = Call(chm.c_str(), HH_HELP_CONTEXT, 1006);
    ASSERT_NE(handle, 0u);
    QWidget* window = Window(handle);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    // Through the window, as the display delivers it: a blocked window would drop it.
    QPushButton* home = window->findChild<QPushButton*>(QStringLiteral("Home"));
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, home->mapTo(window, home->rect().center()));
    clicked = Topic(window)->source().path() == QLatin1String("/a.htm");

    // A popup over the modal screen takes its click as well.
    THHPopup popup;
    popup.pszText = "over the screen";
    Call(nullptr, HH_DISPLAY_TEXT_POPUP, reinterpret_cast<uintptr_t>(&popup), reinterpret_cast<THelpHandle>(&modal));
    QWidget* shown = PopupShown();
    if (shown) QTest::mouseClick(shown->windowHandle(), Qt::LeftButton, {}, QPoint(3, 3));
    QApplication::processEvents();
    EXPECT_EQ(PopupShown(), nullptr);
    modal.accept();
  });
  modal.exec();
  EXPECT_TRUE(clicked) << "the help window was blocked by the modal screen";
}

// A damaged file costs its reading once: further requests, for topics or
// popups, answer at once until the file changes.
TEST_F(Viewer, ADamagedFileIsRememberedUntilItChanges) {
  const std::string bytes = testsupport::ReadBytes(chm);
  const std::string file = dir->File("remembered.chm");
  testsupport::WriteBytes(file, bytes.substr(0, bytes.size() - 7));
  THHPopup popup;
  popup.idString = 1005;
  const std::string topics = file + "::/popups.txt";

  const TCost before = Cost();
  EXPECT_EQ(Call(file.c_str(), HH_HELP_CONTEXT, 1005), 0u);
  EXPECT_EQ(Failure(), THelpFailure::FileDamaged);
  const TCost found = Cost();
  ASSERT_NE(found, before) << "the file was not read";
  EXPECT_EQ(Call(file.c_str(), HH_HELP_CONTEXT, 1005), 0u);
  EXPECT_EQ(Failure(), THelpFailure::FileDamaged);
  EXPECT_EQ(Call(file.c_str(), HH_DISPLAY_TOC, 0), 0u);
  EXPECT_EQ(Call(topics.c_str(), HH_DISPLAY_TEXT_POPUP, reinterpret_cast<uintptr_t>(&popup)), 0u);
  EXPECT_EQ(Failure(), THelpFailure::FileDamaged);
  EXPECT_EQ(Cost(), found);

  // Mended, it opens.
  testsupport::WriteBytes(file, bytes);
  EXPECT_NE(Call(file.c_str(), HH_HELP_CONTEXT, 1005), 0u);
}

// With the help window closed, the popup texts are read from the help file
// once, and again only when the file has changed.
TEST_F(Viewer, PopupTextsAreReadOnceWhileTheFileIsUnchanged) {
  const std::string file = dir->File("popups.chm");
  testsupport::WriteBytes(file, testsupport::ReadBytes(chm));
  const std::string topics = file + "::/popups.txt";
  THHPopup popup;
  const TCost before = Cost();
  for (const uint32_t context : {1005u, 1006u, 1005u}) {
    popup.idString = context;
    ASSERT_NE(Call(topics.c_str(), HH_DISPLAY_TEXT_POPUP, reinterpret_cast<uintptr_t>(&popup)), 0u);
    EXPECT_EQ(PopupText(), context == 1005 ? QStringLiteral("Text of 1005\nsecond line")
                                           : QStringLiteral("  Text of 1006"));
  }
  EXPECT_EQ(Cost().Readers, before.Readers + 1);

  testsupport::TempDir other;
  const std::string large = smallhelp::CompileLarge(other, 1);
  ASSERT_FALSE(large.empty());
  testsupport::WriteBytes(file, testsupport::ReadBytes(large));
  popup.idString = 5000;
  ASSERT_NE(Call(topics.c_str(), HH_DISPLAY_TEXT_POPUP, reinterpret_cast<uintptr_t>(&popup)), 0u);
  EXPECT_EQ(PopupText(), QStringLiteral("Popup 0"));
  EXPECT_EQ(Cost().Readers, before.Readers + 2);
}

// However long or wide its text, a popup stays on the screen's available
// area, and what does not fit scrolls.
TEST_F(Viewer, APopupNeverOutgrowsTheScreen) {
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  std::string lines;
  for (int n = 0; n < 3000; ++n) lines += "Line " + std::to_string(n) + "\n";
  const std::string word(3000, 'W');
  THHPopup popup;
  popup.pt = {area.left() + 10, area.top() + 10};
  for (const std::string& text : {lines, word}) {
    popup.pszText = text.c_str();
    ASSERT_NE(Call(nullptr, HH_DISPLAY_TEXT_POPUP, reinterpret_cast<uintptr_t>(&popup)), 0u);
    QWidget* shown = PopupShown();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(area.contains(shown->frameGeometry())) << shown->width() << "x" << shown->height();
    QScrollBar* scrolling = nullptr;
    for (QScrollBar* bar : shown->findChildren<QScrollBar*>())
      if (bar->isVisible() && bar->maximum() > 0) scrolling = bar;
    ASSERT_NE(scrolling, nullptr) << text.size();
    // Its scroll bar takes a click as the display delivers it; the text's click closes it.
    const int before = scrolling->value();
    QTest::mouseClick(shown->windowHandle(), Qt::LeftButton, {},
                      scrolling->mapTo(shown, QPoint(scrolling->width() - 4, scrolling->height() - 4)));
    EXPECT_EQ(PopupShown(), shown);
    EXPECT_GT(scrolling->value(), before);
    QTest::mouseClick(shown->windowHandle(), Qt::LeftButton, {}, QPoint(20, 20));
    QApplication::processEvents();
    EXPECT_EQ(PopupShown(), nullptr);
  }
  popup.pszText = "small";
  popup.rcMargins = {5000, 5000, 5000, 5000};
  ASSERT_NE(Call(nullptr, HH_DISPLAY_TEXT_POPUP, reinterpret_cast<uintptr_t>(&popup)), 0u);
  EXPECT_TRUE(area.contains(PopupShown()->frameGeometry()));
}

// A page may name any file or address as a picture or a style sheet: only
// objects of its own help file are read, everything else is missing.
TEST_F(Viewer, PagesReadNothingButTheirOwnHelpFile) {
  const THelpHandle handle = Call(chm.c_str(), HH_DISPLAY_TOC, 0);
  ASSERT_NE(handle, 0u);
  QTextDocument* page = Topic(Window(handle))->document();
  // As the page's document asks for them.
  auto resource = [&](int type, const QUrl& url) { return page->resource(type, url).toByteArray(); };
  const std::string outside = dir->File("outside.png");
  testsupport::WriteBytes(outside, smallhelp::kPicture);
  ASSERT_EQ(resource(QTextDocument::ImageResource, QUrl::fromLocalFile(QString::fromStdString(outside))), "");
  // Neither a pipe nor an endless device is opened.
  const std::string fifo = dir->File("pipe");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(resource(QTextDocument::ImageResource, QUrl::fromLocalFile(QString::fromStdString(fifo))), "");
  EXPECT_EQ(resource(QTextDocument::StyleSheetResource, QUrl(QStringLiteral("file:///dev/zero"))), "");
  EXPECT_EQ(resource(QTextDocument::ImageResource, QUrl(QStringLiteral("chm:/sub/pic.png"))),
            QByteArray::fromStdString(smallhelp::kPicture));
  // A picture written into the page is the page's own.
  EXPECT_EQ(resource(QTextDocument::ImageResource, QUrl(QStringLiteral("data:image/png;base64,QUJD"))), "ABC");

  // A page that names them shows.
  const std::string out = chm + "::/out.htm";
  ASSERT_EQ(Call(out.c_str(), HH_DISPLAY_TOC, 0), handle);
  EXPECT_EQ(Topic(Window(handle))->source().path(), QStringLiteral("/out.htm"));
  EXPECT_TRUE(Topic(Window(handle))->toPlainText().contains(QStringLiteral("Out")));
}

// The help window opens on the screen it was asked from, all of it on that
// screen's available area: beside the asking window where there is room (if
// need be a little narrower), else centred on the screen.
TEST_F(Viewer, TheHelpWindowOpensBesideOrCentredOnTheScreenItWasAskedFrom) {
  ASSERT_EQ(QGuiApplication::screens().size(), 2) << "runs on the two screens of screens.json";
  const QRect area = QGuiApplication::screens().back()->availableGeometry();
  enum TAsking { kLowLeft, kMiddle, kWide };
  for (const TAsking where : {kLowLeft, kMiddle, kWide}) {
    QDialog asking;
    // Low at the left, narrow in the middle as the main menu stands, or wide.
    asking.resize(where == kMiddle ? 170 : where == kLowLeft ? 300 : area.width() - 300, 500);
    asking.move(where == kMiddle ? area.center().x() - 85 : area.left() + 20, area.bottom() - 600);
    QRect askingFrame, help;
    QTimer::singleShot(0, &asking, [&] {
      const THelpHandle handle = Call(chm.c_str(), HH_HELP_CONTEXT, 1006);
      if (handle && QTest::qWaitForWindowExposed(Window(handle))) help = Window(handle)->frameGeometry();
      askingFrame = asking.frameGeometry();
      asking.accept();
    });
    asking.exec();
    Call(nullptr, HH_CLOSE_ALL, 0);
    ASSERT_FALSE(help.isEmpty()) << where;
    EXPECT_TRUE(area.contains(help)) << where;
    if (where == kWide) {
      EXPECT_LE((help.center() - area.center()).manhattanLength(), 2);
    } else {
      EXPECT_FALSE(help.intersects(askingFrame)) << where;
      EXPECT_GE(help.width(), 480) << where;
      EXPECT_EQ(help.top(), askingFrame.top()) << where;
    }
  }
}
