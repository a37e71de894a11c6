// The update check end to end: the notice, the download from a server the
// test runs on 127.0.0.1, the verdict and its notes, and the two messages.
// This test program carries the build's version note (build 24), so the
// check compares with the running program's own file, as Zorvik's does.
#include <QCoreApplication>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "model/uPFce.h"
#include "platform/profile.h"
#include "platform/connection.h"
#include "screens/uAktualizace.h"
#include "screens/uZjistiA.h"
#include "support/HttpServer.h"
#include "support/ScreenFixture.h"

using namespace toolkit;
using testsupport::HttpServer;

namespace {

// Fixture for every update check: each check fetches from the local test server's one path, and
// the platform is told that a connection exists, so no test depends on the host's network.
class UpdateCheck : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // Forcing the answer to true keeps ZjistiNV from stopping at the no-connection message; the
    // test for that case sets it to false itself.
    platform::SetConnectionAnswer(true);
    Start();
    // The address is set after Start, as in the start-up test, where Start runs again and the
    // address has to be set anew before the menu is shown.
    fMenu->AdresaVerze = server.Url("/download/inf.dat");
  }

  void TearDown() override {
    // nullopt drops the forced connection answer, and the empty path drops any program file a test
    // pointed the version lookup at, so neither carries into the next test.
    platform::SetConnectionAnswer(std::nullopt);
    platform::SetProgramFile("");
    ScreenTest::TearDown();
  }

  // Replaces the handler for the one path the checks fetch, so a test may call it again to give
  // its next check a different body.
  void Serve(const std::string& body) { server.On("/download/inf.dat", HttpServer::Ok(body)); }

  // Runs the check; the result screen, when it opens, is closed by Zavřít
  // after the notice is seen still on screen behind it.
  void Check() {
    // The action runs when the next modal form opens. On a failed check no result screen opens and
    // the action stays queued, which is why ClearModals below discards it before it can fire in a
    // later check.
    TForm::QueueModal([this](TForm& form) {
      noticeBehindResult = fZjistiA->isVisible();
      Find<TButton>(&form, "bZavrit")->click();
    });
    Invoke([] { fMenu->ZjistiNV(); });
    // Both expectations hold on every outcome, including a failure message or an error inside the
    // check.
    EXPECT_FALSE(fZjistiA->isVisible()) << "the notice stayed on screen";
    EXPECT_TRUE(fZjistiA->Nakresleno()) << "the notice was not drawn before the check";
    // Read here so each test can look at whether this one check opened the result screen.
    resultShown = ResultShown();
    TForm::ClearModals();
  }

  // Searches the names of the modal forms shown, so it is true once fAktualizace has opened at
  // least once since that list was last emptied.
  bool ResultShown() const {
    return std::count(TForm::ShownModals().begin(), TForm::ShownModals().end(), "fAktualizace") > 0;
  }

  // Verdict and notes stay readable after the result screen is closed; a failed download leaves
  // both empty, even after an earlier successful check.
  std::string Verdict() const { return fAktualizace->lAktual->Caption(); }
  std::string Notes() const { return fAktualizace->Memo1->Text(); }

  // The ASSERT returns only from this helper, so a test that calls it goes on with its own
  // expectations after a wrong count.
  void ExpectFailureMessage() const {
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].Caption, "Aktualizace...");
    EXPECT_EQ(Boxes()[0].Text, LangText("AktualizaciNelzeZjistitNelzeNahratDataZNetu"));
    EXPECT_EQ(Boxes()[0].Icon, TMsgIcon::None);
    EXPECT_EQ(Boxes()[0].Buttons, std::vector<TMsgButton>{TMsgButton::Ok});
  }

  HttpServer server;
  bool noticeBehindResult = false;
  bool resultShown = false;
};

// The first line, 25, is above build 24, so the verdict is the newer one and every line after the
// first goes to the notes.
TEST_F(UpdateCheck, ANewerBuildShowsTheVerdictAndTheNotesLineByLine) {
  Serve("25\r\nOprava tisku\r\nNov\xE9 jazyky\r\n");
  // This action also checks the screen's caption and heading, and that bZavrit is both its default
  // and its cancel button; nothing else closes the screen here.
  TForm::QueueModal([this](TForm& form) {
    noticeBehindResult = fZjistiA->isVisible();
    EXPECT_EQ(form.Caption(), "Aktualizace");
    EXPECT_EQ(Find<TLabel>(&form, "Label1")->Caption(), LangText("AktualnostProgramu"));
    EXPECT_TRUE(Find<TButton>(&form, "bZavrit")->Default());
    EXPECT_TRUE(Find<TButton>(&form, "bZavrit")->Cancel());
  });
  Invoke([] { fMenu->ZjistiNV(); });
  EXPECT_TRUE(ResultShown());
  EXPECT_TRUE(noticeBehindResult);
  EXPECT_FALSE(fZjistiA->isVisible());
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(Verdict(), LangText("KDispoziciNovaVerzeProgramu"));
  EXPECT_EQ(Notes(), "Oprava tisku\r\nNov\xE9 jazyky\r\n");
  EXPECT_EQ(fAktualizace->Memo1->LineCount(), 3);  // the two lines and the empty one after the last break
  // The copy stays beside the program for the next check to overwrite.
  EXPECT_EQ(testsupport::ReadBytes(dir.File("inf.dat")), "25\r\nOprava tisku\r\nNov\xE9 jazyky\r\n");
}

TEST_F(UpdateCheck, TheSameOrAnOlderBuildIsUpToDateWithoutNotes) {
  // Each first line is at or below build 24, including zero and a negative number. Each must give
  // the up-to-date verdict with empty notes, even though the body carries a note line.
  for (const char* first : {"24", "0", "-3", "23"}) {
    SCOPED_TRACE(first);
    // Cleared on each pass so Boxes holds only that pass's messages.
    MessageBoxes::Clear();
    Serve(std::string(first) + "\r\nstar\xE1 pozn\xE1mka\r\n");
    Check();
    EXPECT_TRUE(resultShown);
    EXPECT_TRUE(noticeBehindResult);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(Verdict(), LangText("PouzivateAktualniVerziProgramu"));
    EXPECT_EQ(Notes(), "");
  }
}

// The program file is a shell script with no version record, so its build counts as 0: a first
// line of 1 is newer and 0 is current.
TEST_F(UpdateCheck, AProgramWithoutAVersionRecordIsBuildZero) {
  testsupport::WriteBytes(dir.File("zorvik"), "#!/bin/sh\n");
  // Redirects which file's version the check compares with; TearDown resets it.
  platform::SetProgramFile(dir.File("zorvik"));
  Serve("1\r\n");
  Check();
  EXPECT_EQ(Verdict(), LangText("KDispoziciNovaVerzeProgramu"));
  Serve("0\r\n");
  Check();
  EXPECT_EQ(Verdict(), LangText("PouzivateAktualniVerziProgramu"));
}

// The first check leaves a verdict on the screen, so the later ones can show that a failure
// empties it instead of keeping the old verdict.
TEST_F(UpdateCheck, AnUnreadableVersionFileIsAFailedDownloadNotTheLastVerdict) {
  Serve("25\r\nnov\xE1 verze\r\n");
  Check();
  ASSERT_EQ(Verdict(), LangText("KDispoziciNovaVerzeProgramu"));

  // A school's login portal answers every address with its own page.
  const std::string pages[] = {"<html><body>P\xF8ihla\xB9te se</body></html>\r\n", "", "\r\n25\r\n",
                               std::string(kVersionFileMaxBytes, '9')};
  // The four bodies are a login page, an empty body, a body whose first line is blank, and
  // kVersionFileMaxBytes nines with no line break.
  for (const std::string& page : pages) {
    // Only the first 40 bytes go into the trace, which keeps the long page out of failure output.
    SCOPED_TRACE(page.substr(0, 40));
    MessageBoxes::Clear();
    Serve(page);
    testing::internal::CaptureStderr();
    Check();
    // Whoever looks after the computer learns why, as for a failed transfer.
    const std::string why = testing::internal::GetCapturedStderr();
    EXPECT_NE(why.find("inf.dat"), std::string::npos) << why;
    // The logged reason must quote the body's start: a quote sign, then up to 5 bytes before the
    // first CR. For the login page that is its first 5 bytes; for the empty body find gives npos,
    // min gives 5, and substr of the empty string is empty; for the body opening with CR, find
    // gives 0. Both of those expect the quote sign alone, and the nines expect five nines.
    EXPECT_NE(why.find("'" + page.substr(0, std::min<size_t>(page.find('\r'), 5))), std::string::npos) << why;
    EXPECT_FALSE(resultShown);
    ExpectFailureMessage();
    // The failed download has emptied the verdict the first check set.
    EXPECT_EQ(Verdict(), "");
    EXPECT_EQ(Notes(), "");
  }
}

// A failure status, or a body that is too long, must leave the copy from an earlier check byte for
// byte as it was.
TEST_F(UpdateCheck, AServerErrorOrAnOversizedBodyWritesNothing) {
  testsupport::WriteBytes(dir.File("inf.dat"), "24\r\n");
  // The 404 carries an HTML body, which must not be written as the version file.
  server.On("/download/inf.dat", HttpServer::Status("404 Not Found", "", "<html>nic</html>"));
  Check();
  ExpectFailureMessage();
  EXPECT_FALSE(resultShown);
  EXPECT_EQ(testsupport::ReadBytes(dir.File("inf.dat")), "24\r\n");

  MessageBoxes::Clear();
  // A literal raw response with no length header, ended by closing the connection, whose body is
  // twice kVersionFileMaxBytes long.
  server.On("/download/inf.dat",
            {"HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n25\r\n" + std::string(2 * kVersionFileMaxBytes, 'x')});
  Check();
  ExpectFailureMessage();
  EXPECT_EQ(testsupport::ReadBytes(dir.File("inf.dat")), "24\r\n");
}

// With each of the three limits set to 1, a check against a server that never answers ends instead
// of waiting, and nothing is written.
TEST_F(UpdateCheck, AServerThatNeverAnswersEndsTheCheckAtTheTimeLimit) {
  server.On("/download/inf.dat", HttpServer::Silent());
  fMenu->LimityVerze.connect = 1;
  fMenu->LimityVerze.stalled = 1;
  fMenu->LimityVerze.total = 1;
  Check();
  ExpectFailureMessage();
  EXPECT_FALSE(std::filesystem::exists(dir.File("inf.dat")));
}

TEST_F(UpdateCheck, WithoutAConnectionOnlyTheMessageIsShownAndNothingIsFetched) {
  // With no connection reported, the check shows only its message; it never contacts the server
  // and writes no file.
  platform::SetConnectionAnswer(false);
  Serve("25\r\n");
  Check();
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].Caption, "Aktualizace...");
  EXPECT_EQ(Boxes()[0].Text, LangText("AktualizaciNelzeZjistitNejstePripojeni"));
  EXPECT_EQ(Boxes()[0].Icon, TMsgIcon::None);
  EXPECT_FALSE(resultShown);
  // Zero requests shows that the connection answer is consulted before any download.
  EXPECT_EQ(server.Requests(), 0);
  EXPECT_FALSE(std::filesystem::exists(dir.File("inf.dat")));
}

// An environment variable set for one test and put back after it.
class EnvVar {
 public:
  // The old value is saved only when the variable is set, so the destructor can tell set from
  // unset. A null value unsets the variable while the object lives.
  EnvVar(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    value ? ::setenv(name, value, 1) : ::unsetenv(name);
  }
  // Puts back the saved value, or unsets the variable if it had none before.
  ~EnvVar() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

 private:
  // Only the pointer is kept, so the name must outlive the object; every use here passes a string
  // literal.
  const char* name_;
  std::optional<std::string> old_;
};

// A program installed where its user may not write.
class ReadOnlyProgramFolder : public UpdateCheck {
 protected:
  // Write permission is taken from the program folder after the base SetUp has put its files
  // there.
  void SetUp() override {
    UpdateCheck::SetUp();
    ::chmod(dir.Path().c_str(), 0555);
  }
  // Write permission comes back before the base TearDown, because files in a folder without it
  // cannot be removed.
  void TearDown() override {
    ::chmod(dir.Path().c_str(), 0755);
    UpdateCheck::TearDown();
  }
  // Serves as HOME or as the cache root, and stays writable while the program folder is not.
  testsupport::TempDir home;
};

TEST_F(ReadOnlyProgramFolder, TheVersionFileGoesIntoTheUsersCacheAndTheCheckGoesOn) {
  // HOME is set for the whole test, so the pass without XDG_CACHE_HOME falls back to the .cache
  // folder under it.
  const EnvVar homeVar("HOME", home.Path().c_str());
  for (const std::string& cache : {home.File("cache"), home.File(".cache")}) {
    SCOPED_TRACE(cache);
    // The first pass points XDG_CACHE_HOME at the cache folder; the second passes null, which
    // unsets it, so both cache rules are exercised.
    const EnvVar xdg("XDG_CACHE_HOME", cache == home.File("cache") ? cache.c_str() : nullptr);
    MessageBoxes::Clear();
    Serve("25\r\nnov\xE1 verze\r\n");
    Check();
    EXPECT_TRUE(resultShown);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(Verdict(), LangText("KDispoziciNovaVerzeProgramu"));
    EXPECT_EQ(Notes(), "nov\xE1 verze\r\n");
    // The copy lands in the program's own subfolder of the cache, and none beside the program.
    EXPECT_EQ(testsupport::ReadBytes(cache + "/zorvik/inf.dat"), "25\r\nnov\xE1 verze\r\n");
    EXPECT_FALSE(std::filesystem::exists(dir.File("inf.dat")));
  }
  // A cache folder the check made is the user's alone.
  EXPECT_EQ(std::filesystem::status(home.File(".cache")).permissions(), std::filesystem::perms::owner_all);
}

// With both the program folder and the cache subfolder read-only, there is nowhere to store the
// file.
TEST_F(ReadOnlyProgramFolder, WhereTheCacheTakesNoFileEitherTheMessageSaysItCannotBeStored) {
  std::filesystem::create_directories(home.File("cache/zorvik"));
  ::chmod(home.File("cache/zorvik").c_str(), 0555);
  const EnvVar xdg("XDG_CACHE_HOME", home.File("cache").c_str());
  Serve("25\r\n");
  Check();
  ::chmod(home.File("cache/zorvik").c_str(), 0755);
  // Write permission on the cache subfolder was given back right after the check, before the
  // ASSERT below can end the test early.
  EXPECT_FALSE(resultShown);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].Caption, "Aktualizace...");
  EXPECT_EQ(Boxes()[0].Text, LangText("AktualizaciNelzeZjistitNelzeUlozitSoubor"));
  EXPECT_EQ(Boxes()[0].Icon, TMsgIcon::None);
  // No request is made, so where the file can go is settled before the download starts.
  EXPECT_EQ(server.Requests(), 0);
}

// A disk that is full: a file can still be made there, but not one byte written.
class FullDisk : public UpdateCheck {
 protected:
  // After the base SetUp, the program folder is moved to a full tmpfs that holds a copy of the
  // language table, so the screens can still read their texts but no byte more fits.
  void SetUp() override {
    UpdateCheck::SetUp();
    // File systems of our own, in a mount namespace of this thread alone.
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
      // Reached when unshare fails, or when making every mount private fails; private mounts keep
      // the tmpfs mounts below out of the host's namespace.
      GTEST_SKIP() << "no mount namespace for a full file system here";
    }
    program = dir.File("program");
    // The table is copied from the fixture's folder onto the new mount before the filler takes the
    // rest of the space.
    Fill(program, testsupport::ReadBytes(dir.File("jazyk.ini")));
    platform::SetProgramDir(program);
  }
  void TearDown() override {
    // MNT_DETACH detaches each mount even if something still holds it open.
    for (const std::string& at : mounted) ::umount2(at.c_str(), MNT_DETACH);
    UpdateCheck::TearDown();
  }

  // Mounts a small file system at the folder and fills it to the last byte,
  // with the language table first when one is given.
  void Fill(const std::string& at, const std::string& table = "") {
    std::filesystem::create_directories(at);
    // 256k keeps the file system small, so filling it takes few writes.
    ASSERT_EQ(::mount("none", at.c_str(), "tmpfs", 0, "size=256k"), 0) << at;
    mounted.push_back(at);
    if (!table.empty()) testsupport::WriteBytes(at + "/jazyk.ini", table);
    const int fd = ::open((at + "/filler").c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    const std::string block(4096, 'x');
    // Writes 4096-byte blocks until a write returns 0 or -1; a short last write returns a positive
    // count, and the next pass takes the bytes left.
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    // ENOSPC confirms that the loop stopped because the file system was full, not on some other
    // error.
    EXPECT_EQ(errno, ENOSPC);
    ::close(fd);
  }

  testsupport::TempDir home;
  std::string program;
  // Every mount point made by Fill, so TearDown can detach them all.
  std::vector<std::string> mounted;
};

// First the full program folder sends the copy to the cache; then the cache is made full as well,
// and the check must fail.
TEST_F(FullDisk, TheVersionFileGoesIntoTheCacheAndWhereThatIsFullTooTheMessageSaysItCannotBeStored) {
  const EnvVar xdg("XDG_CACHE_HOME", home.File("cache").c_str());
  Serve("25\r\nnov\xE1 verze\r\n");
  Check();
  EXPECT_TRUE(Boxes().empty());
  EXPECT_TRUE(resultShown);
  EXPECT_EQ(Verdict(), LangText("KDispoziciNovaVerzeProgramu"));
  EXPECT_EQ(testsupport::ReadBytes(home.File("cache/zorvik/inf.dat")), "25\r\nnov\xE1 verze\r\n");
  // Only the table and the filler: the check left no file in the full folder, not even an empty
  // one.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(program), {}), 2);  // the table and the filler

  MessageBoxes::Clear();
  // The cache is removed, and a full file system is mounted at its path.
  std::filesystem::remove_all(home.File("cache"));
  Fill(home.File("cache"));
  Check();
  EXPECT_FALSE(resultShown);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].Text, LangText("AktualizaciNelzeZjistitNelzeUlozitSoubor"));
}

// Files that may not grow: the same refusal of every byte, for any user.
TEST_F(UpdateCheck, WhereNoFolderTakesTheDataTheMessageSaysItCannotBeStored) {
  testsupport::TempDir home;
  const EnvVar xdg("XDG_CACHE_HOME", home.File("cache").c_str());
  Serve("25\r\n");
  struct rlimit old;
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  // A write over the limit also raises SIGXFSZ, which ends the process unless it is ignored; the
  // old handler is kept so it can be restored.
  const auto oldSignal = ::signal(SIGXFSZ, SIG_IGN);
  struct rlimit none = old;
  none.rlim_cur = 0;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &none), 0);
  // Limit and handler are restored on the next two lines, right after the check and before the
  // ASSERT below can end the test.
  Check();
  ::setrlimit(RLIMIT_FSIZE, &old);
  ::signal(SIGXFSZ, oldSignal);
  EXPECT_FALSE(resultShown);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].Text, LangText("AktualizaciNelzeZjistitNelzeUlozitSoubor"));
  EXPECT_FALSE(std::filesystem::exists(dir.File("inf.dat")));
}

TEST_F(UpdateCheck, AnErrorInsideTheCheckStillHidesTheNotice) {
  // The message's text is missing and the table cannot take the placeholder.
  platform::ProfileFile(dir.File("jazyk.ini"))
      .WriteString(
          "\xC8"
          "esky",
          "AktualizaciNelzeZjistitNejstePripojeni", "");
  ::chmod(dir.File("jazyk.ini").c_str(), 0444);
  // With no connection the check looks up the message whose text was emptied and made unwritable,
  // so an error arises inside the check; Check still verifies that the notice is hidden.
  platform::SetConnectionAnswer(false);
  Check();
  ASSERT_EQ(Boxes().size(), 1u);
  // The error box is the only box, and it carries the Error icon.
  EXPECT_EQ(Boxes()[0].Icon, TMsgIcon::Error);
}

TEST_F(UpdateCheck, TheMenuChecksAtStartOnlyWhenTheSettingsAskForIt) {
  Serve("25\r\nnov\xE1 verze\r\n");
  fMenu->show();
  // Without the setting, showing the menu neither opens the result screen nor contacts the server.
  EXPECT_FALSE(ResultShown());
  EXPECT_EQ(server.Requests(), 0);
  fMenu->hide();

  // The forms are destroyed and Start runs again, so the menu is built anew after the settings
  // file with ZjistiAV=1 is written.
  toolkit::Application()->DestroyForms();
  testsupport::WriteBytes(dir.File("Nastaveni.ini"), "[Nastaveni]\r\nZjistiAV=1\r\n");
  Start();
  // The rebuilt menu needs the address again.
  fMenu->AdresaVerze = server.Url("/download/inf.dat");
  fMenu->show();
  EXPECT_TRUE(ResultShown());
  EXPECT_EQ(Verdict(), LangText("KDispoziciNovaVerzeProgramu"));
  EXPECT_FALSE(fZjistiA->isVisible());
  fMenu->hide();
}

TEST_F(UpdateCheck, ALongVerdictWrapsInsideTheScreenAndTheNotesFollowBelowIt) {
  Settings.pJazyk = "English";
  platform::ProfileFile(dir.File("jazyk.ini"))
      .WriteString("English", "PouzivateAktualniVerziProgramu",
                   "You are using the current version of the program, there is nothing newer to download.");
  Serve("24\r\n");
  TForm::QueueModal([](TForm& form) {
    const TLabel* heading = Find<TLabel>(&form, "Label1");
    const TLabel* verdict = Find<TLabel>(&form, "lAktual");
    const QWidget* memo = Find<TMemo>(&form, "Memo1");
    EXPECT_EQ(heading->Caption(), "Program status:");
    // The verdict starts to the right of the heading, ends inside the form, and is taller than the
    // heading, so the long text wrapped within the screen.
    EXPECT_GT(verdict->x(), heading->x() + heading->width());
    EXPECT_LE(verdict->x() + verdict->width(), form.width());
    EXPECT_GT(verdict->height(), heading->height());  // more than one line
    EXPECT_GE(memo->y(), verdict->y() + verdict->height());
    EXPECT_EQ(memo->y() + memo->height(), 32 + 241);
    EXPECT_EQ(form.width(), 383);
    EXPECT_EQ(form.height(), 311);
  });
  Invoke([] { fMenu->ZjistiNV(); });
  EXPECT_TRUE(ResultShown());
}

TEST_F(UpdateCheck, TheNoticeIsASmallWindowWithoutCaptionButtonsInTheChosenLanguage) {
  Settings.pJazyk = "English";
  // UkazANakresli shows the notice, and Nakresleno reports that it was drawn.
  fZjistiA->UkazANakresli();
  EXPECT_TRUE(fZjistiA->Nakresleno());
  EXPECT_EQ(fZjistiA->Caption(), "Update...");
  EXPECT_EQ(fZjistiA->Label1->Caption(), "Checking for updates, please wait...");
  // Without a close button or a system menu, the notice gives the user no way to close it by hand.
  EXPECT_FALSE(fZjistiA->windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(fZjistiA->windowFlags() & Qt::WindowSystemMenuHint);
  EXPECT_EQ(fZjistiA->ClientWidth(), 259);
  EXPECT_EQ(fZjistiA->ClientHeight(), 31);
  EXPECT_LE(fZjistiA->Label1->x() + fZjistiA->Label1->width(), 259);
  fZjistiA->hide();
}

}  // namespace
