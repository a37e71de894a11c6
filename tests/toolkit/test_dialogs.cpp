// Message boxes and file dialogs: what they record, and their queued answers.
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>

#include "support/PictureFiles.h"
#include "support/TestSupport.h"
#include "toolkit/Toolkit.h"
#include "platform/messages.h"

using namespace toolkit;

namespace {

// Qt's own file dialog, run as the program runs it outside tests.
struct RealDialog : TFileDialog {
  using TFileDialog::TFileDialog;
  using TFileDialog::StartDirectory;
  bool RunReal(const std::string& directory, std::string& chosen) { return Run(directory, chosen); }
};

class DialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MessageBoxes::Clear();
    FileDialogs::Clear();
    TFontDialog::Clear();
    TForm::ClearModals();
  }
};

TEST_F(DialogsTest, BoxesRecordWhatTheyShowAndTakeQueuedAnswers) {
  MessageBoxes::QueueAnswer(TMsgButton::Yes);
  EXPECT_TRUE(MessageBoxes::AskYesNo("Na\xE8\xEDst...", "Test zm\xECn\xECn"));
  // Without a queued answer a confirmation is answered No.
  EXPECT_FALSE(MessageBoxes::AskYesNo("Ukon\xE8it...", "?"));
  MessageBoxes::Inform("Test", "Dv\xEC ot\xE1zky");
  const auto& shown = MessageBoxes::Shown();
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0].Caption, "Na\xE8\xEDst...");
  EXPECT_EQ(shown[0].Icon, TMsgIcon::Warning);
  EXPECT_EQ(shown[0].Buttons, (std::vector<TMsgButton>{TMsgButton::Yes, TMsgButton::No}));
  EXPECT_TRUE(shown[0].Queued);
  EXPECT_FALSE(shown[1].Queued);
  EXPECT_EQ(shown[1].Answer, TMsgButton::No);
  EXPECT_EQ(shown[2].Icon, TMsgIcon::None);
  EXPECT_EQ(shown[2].Buttons, std::vector<TMsgButton>{TMsgButton::Ok});
}

// A real box, as the program shows it: Esc and the close box give the last
// button given, so a question with Cancel never ends in No by a slip.
TEST_F(DialogsTest, EscapeOnARealBoxGivesItsLastButton) {
  SetTestMode(false);
  const auto pressEscape = [] {
    QTimer::singleShot(0, [] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box) QTest::keyClick(box, Qt::Key_Escape);
    });
  };
  pressEscape();
  const TMsgButton withCancel =
      MessageBoxes::Show("Editor", "?", TMsgIcon::Warning, {TMsgButton::Yes, TMsgButton::No, TMsgButton::Cancel});
  pressEscape();
  const bool yes = MessageBoxes::AskYesNo("Editor", "?");
  SetTestMode(true);
  EXPECT_EQ(withCancel, TMsgButton::Cancel);
  EXPECT_FALSE(yes);
}

// The program never switches recording on: its boxes and dialogs keep nothing
// of what they showed, while a test's queued answers still hold.
TEST_F(DialogsTest, WithRecordingOffTheSeamsKeepNothingButStillTakeQueuedAnswers) {
  SetRecording(false);
  MessageBoxes::QueueAnswer(TMsgButton::Yes);
  const bool yes = MessageBoxes::AskYesNo("Vytvo\xF8it...", "?");
  FileDialogs::QueueFileName("/tmp/a.sst");
  TOpenDialog od(nullptr, "od1");
  const bool chosen = od.Execute();
  TFontDialog::QueueFont(TFontSpec{"Arial", 12});
  TFontDialog fd(nullptr, "fd1");
  const bool font = fd.Execute();
  TForm form("fPokus");
  form.ShowModal();
  SetRecording(true);

  EXPECT_TRUE(yes);
  EXPECT_TRUE(chosen);
  EXPECT_EQ(od.FileName, "/tmp/a.sst");
  EXPECT_TRUE(font);
  EXPECT_EQ(fd.Font.Name, "Arial");
  EXPECT_TRUE(MessageBoxes::Shown().empty());
  EXPECT_TRUE(FileDialogs::Shown().empty());
  EXPECT_TRUE(TFontDialog::Shown().empty());
  EXPECT_TRUE(TForm::ShownModals().empty());
}

TEST_F(DialogsTest, MessagesRaisedBelowTheScreensBecomeInformingBoxes) {
  platform::ShowMessage("Chyba...", "Vybran\xFD soubor nelze otev\xF8\xEDt, chyba form\xE1tu.");
  ASSERT_EQ(MessageBoxes::Shown().size(), 1u);
  EXPECT_EQ(MessageBoxes::Shown()[0].Caption, "Chyba...");
  EXPECT_EQ(MessageBoxes::Shown()[0].Icon, TMsgIcon::None);
}

TEST_F(DialogsTest, ANameWithoutExtensionGetsTheDefaultOneAndLiesInTheDialogsDirectory) {
  testsupport::TempDir dir;
  TSaveDialog sd(nullptr, "sd1");
  sd.Filter = "Soubory s testy|*.sst";
  sd.DefaultExt = "sst";
  sd.InitialDir = dir.Path();
  FileDialogs::QueueFileName("novy");
  ASSERT_TRUE(sd.Execute());
  EXPECT_EQ(sd.FileName, dir.Path() + "novy.sst");
  FileDialogs::QueueFileName(dir.Path() + "jiny.v2");
  ASSERT_TRUE(sd.Execute());
  EXPECT_EQ(sd.FileName, dir.Path() + "jiny.v2.sst");
  // Cancelling keeps the last chosen name, which the next showing offers.
  FileDialogs::QueueCancel();
  EXPECT_FALSE(sd.Execute());
  EXPECT_EQ(sd.FileName, dir.Path() + "jiny.v2.sst");
  // An open dialog takes what follows a dot as the extension.
  TOpenDialog od(nullptr, "od1");
  od.DefaultExt = "sst";
  FileDialogs::QueueFileName(dir.Path() + "jiny.v2");
  ASSERT_TRUE(od.Execute());
  EXPECT_EQ(od.FileName, dir.Path() + "jiny.v2");
  const auto& shown = FileDialogs::Shown();
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_EQ(shown[0].Name, "sd1");
  EXPECT_TRUE(shown[0].Save);
  EXPECT_EQ(shown[0].Filter, "Soubory s testy|*.sst");
  EXPECT_EQ(shown[2].FileName, dir.Path() + "jiny.v2.sst");
}

TEST_F(DialogsTest, TheSaveDialogAsksBeforeReplacingAndRefusesAMissingFolderAsItsOptionsSay) {
  testsupport::TempDir dir;
  testsupport::WriteBytes(dir.File("stary.sst"), "x");
  TSaveDialog sd(nullptr, "sd1");
  sd.DefaultExt = "sst";
  sd.InitialDir = dir.Path();
  // Without the options a name is taken as it is.
  sd.Options = ofHideReadOnly;
  FileDialogs::QueueFileName("stary");
  FileDialogs::QueueFileName("chybi/novy");
  EXPECT_TRUE(sd.Execute());
  EXPECT_TRUE(sd.Execute());
  EXPECT_TRUE(MessageBoxes::Shown().empty());

  sd.Options = ofOverwritePrompt | ofPathMustExist;
  sd.FileName.clear();
  // Not answered, the question counts as No; with no other name the dialog is cancelled.
  FileDialogs::QueueFileName("stary");
  EXPECT_FALSE(sd.Execute());
  EXPECT_EQ(sd.FileName, "");
  // Each box takes the next queued answer: the refusal its OK, the question Yes.
  FileDialogs::QueueFileName("chybi/novy");
  FileDialogs::QueueFileName("stary");
  MessageBoxes::QueueAnswer(TMsgButton::Ok);
  MessageBoxes::QueueAnswer(TMsgButton::Yes);
  EXPECT_TRUE(sd.Execute());
  EXPECT_EQ(sd.FileName, dir.Path() + "stary.sst");
  const auto& boxes = MessageBoxes::Shown();
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[0].Caption, "Save As");
  EXPECT_EQ(boxes[0].Text, "stary.sst already exists.\nDo you want to replace it?");
  EXPECT_EQ(boxes[0].Buttons, (std::vector<TMsgButton>{TMsgButton::Yes, TMsgButton::No}));
  EXPECT_EQ(boxes[1].Text, dir.Path() + "chybi/novy.sst\nPath does not exist.\nCheck the path and try again.");
  EXPECT_EQ(boxes[1].Buttons, std::vector<TMsgButton>{TMsgButton::Ok});
  EXPECT_TRUE(boxes[2].Queued);
  EXPECT_EQ(FileDialogs::Shown().size(), 4u);
}

// Qt's own save dialog, a name with a dot typed into it: the question before
// replacing is asked of the file that would be written, "Test 6.B.sst".
TEST_F(DialogsTest, TheRealSaveDialogAsksBeforeReplacingTheFileADottedNameWouldWrite) {
  testsupport::TempDir dir;
  testsupport::WriteBytes(dir.File("Test 6.B.sst"), "x");
  RealDialog sd(nullptr, "sd1", true);
  sd.Filter = "Soubory s testy|*.sst";
  sd.DefaultExt = "sst";
  sd.Options = ofOverwritePrompt | ofPathMustExist | ofHideReadOnly;
  bool stayedOpen = false;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    name->setText(QStringLiteral("Test 6.B"));
    QTest::keyClick(name, Qt::Key_Return);  // the question is answered No: the dialog stays open
    stayedOpen = dialog->isVisible();
    dialog->reject();
  });
  std::string chosen;
  EXPECT_FALSE(sd.RunReal(dir.Path(), chosen));
  EXPECT_TRUE(stayedOpen);
  ASSERT_EQ(MessageBoxes::Shown().size(), 1u);
  EXPECT_EQ(MessageBoxes::Shown()[0].Text, "Test 6.B.sst already exists.\nDo you want to replace it?");
  EXPECT_EQ(testsupport::ReadBytes(dir.File("Test 6.B.sst")), "x");
}

// A default folder removed since: Qt's dialog opens in the nearest folder
// above that is still there, and its name box stays empty rather than
// holding the removed folder's name.
TEST_F(DialogsTest, AMissingStartFolderOpensTheNearestOneAboveWithAnEmptyName) {
  testsupport::TempDir dir;
  std::filesystem::create_directories(dir.File("Testy"));
  RealDialog od(nullptr, "od1", false);
  od.Filter = "Soubory s testy|*.sst";
  od.DefaultExt = "sst";
  od.Options = ofHideReadOnly | ofFileMustExist | ofEnableSizing;
  od.InitialDir = dir.File("Testy/2024/leden");
  EXPECT_EQ(od.StartDirectory(), dir.File("Testy"));
  QString opened, name = QStringLiteral("?");
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    opened = dialog->directory().absolutePath();
    name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
    dialog->reject();
  });
  std::string chosen;
  EXPECT_FALSE(od.RunReal(od.StartDirectory(), chosen));
  EXPECT_EQ(opened, PathToQ(dir.File("Testy")));
  EXPECT_EQ(name, QString());

  // So does the folder of the last file chosen, gone with it.
  od.InitialDir.clear();
  od.FileName = dir.File("Testy/2024/test.sst");
  EXPECT_EQ(od.StartDirectory(), dir.File("Testy"));
}

TEST_F(DialogsTest, TheStartDirectoryIsInitialDirElseTheLastFilesElseTheCurrentOne) {
  testsupport::TempDir a, b;
  TOpenDialog od(nullptr, "od1");
  EXPECT_FALSE(od.Execute());  // no queued answer: cancelled
  od.FileName = b.Path() + "x.sst";
  od.Execute();
  od.InitialDir = a.Path();
  od.Execute();
  const auto& shown = FileDialogs::Shown();
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0].Directory, FromQ(QDir::currentPath()));
  EXPECT_EQ(shown[1].Directory + "/", b.Path());
  EXPECT_EQ(shown[2].Directory, a.Path());
  EXPECT_EQ(shown[2].InitialDir, a.Path());
}

TEST_F(DialogsTest, TheFontDialogOffersItsPresetAndKeepsItOnCancel) {
  TFontDialog fd(nullptr, "FontDialog1");
  fd.Font = TFontSpec{"Comic Sans MS", 14, true};
  TFontSpec chosen{"DejaVu Sans", 12, false, true, false, false, 0x0000FF};
  TFontDialog::QueueFont(chosen);
  ASSERT_TRUE(fd.Execute());
  EXPECT_EQ(fd.Font, chosen);
  EXPECT_FALSE(fd.Execute());
  EXPECT_EQ(fd.Font, chosen);
  ASSERT_EQ(TFontDialog::Shown().size(), 2u);
  EXPECT_EQ(TFontDialog::Shown()[0].Name, "Comic Sans MS");
}

TEST_F(DialogsTest, ThePicturePreviewReadsAsTheTestScreenDoesAndShowsNothingItRefuses) {
  testsupport::TempDir dir;
  QImage photo(60, 30, QImage::Format_RGB32);
  photo.fill(Qt::darkGreen);
  const std::string bmp = testsupport::Encoded(photo, "bmp");
  QImage grey(256, 256, QImage::Format_Grayscale8);
  grey.fill(128);
  // A photo tagged to be turned a quarter right; half of a bitmap; a
  // progressive JPEG whose last scan repeats 2,000 times.
  const std::string files[] = {dir.File("telefon.jpg"), dir.File("pulka.bmp"), dir.File("skenu.jpg")};
  testsupport::WriteBytes(files[0], testsupport::WithOrientation(testsupport::Encoded(photo, "jpeg"), 6));
  testsupport::WriteBytes(files[1], bmp.substr(0, bmp.size() / 2));
  testsupport::WriteBytes(files[2], testsupport::WithRepeatedLastScan(testsupport::Encoded(grey, "jpeg", true), 2000));

  // The real dialog, its current file changed as a click in its list changes it.
  TOpenPictureDialog picker(nullptr, "opd1");
  picker.InitialDir = dir.Path();
  std::vector<QSize> previews;
  QTimer::singleShot(0, [&] {
    QFileDialog* dialog = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible()) dialog = d;
    ASSERT_NE(dialog, nullptr);
    QLabel* preview = dialog->findChild<QLabel*>(QStringLiteral("Preview"));
    for (const std::string& file : files) {
      if (preview) {
        emit dialog->currentChanged(PathToQ(file));
        previews.push_back(preview->pixmap().size());
      }
    }
    dialog->reject();
  });
  SetTestMode(false);
  const bool chosen = picker.Execute();
  SetTestMode(true);
  EXPECT_FALSE(chosen);
  EXPECT_EQ(previews, (std::vector<QSize>{QSize(80, 160), QSize(0, 0), QSize(0, 0)}));
}

}  // namespace
