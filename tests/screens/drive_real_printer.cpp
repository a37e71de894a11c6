// Prints through the real screens on the print system's default printer, for
// the check on a real CUPS queue (tools/ci.d/cups.sh), which sets that printer
// up and looks at what arrives. Not part of the test suite: it prints paper.
//
//   ZORVIK_EXPECTED_PAGES=<file> screens_drive_real_printer --gtest_filter=...
//
// The printing case writes into that file the page count of every job as
// the same action lays them out on a recording printer of the real printer's
// size and resolution, one number a line in the order the jobs are made.
//
//   ZORVIK_ARRIVED=<folder> screens_drive_real_printer --gtest_filter=RealPrinter.TheArrivedPapersAreWhole
//
// looks at the jobs of the case before it as the queue got them, named
// 1-sent.pdf, 2-sent.pdf, ..., and at the PDF files it printed of them, 1.pdf,
// 2.pdf, ..., in the order the jobs were made.
#include <QDir>
#include <QImage>
#include <QImageWriter>
#include <cstdlib>
#include <fstream>
#include <iostream>

#include "support/PictureFiles.h"
#include "support/ScreenFixture.h"
#include "platform/qtgui/printer.h"
#include "platform/qtgui/recordingprinter.h"
#include "screens/uTisk.h"

using namespace toolkit;

namespace {

class RealPrinter : public ScreenTest {
 protected:
  void TearDown() override {
    ScreenTest::TearDown();
    platform::SetPrinter(nullptr);
  }

  // A test of n questions with four answers, saved and loaded through the command line.
  void StartWith(const std::string& name, int n, const std::string& picture2) {
    TDTest t = TestDocument().Name(name).Answers(4);
    SetQuestionCount(t, n);
    for (int i = 0; i < n; ++i) {
      TOtazky& q = t.Questions[static_cast<size_t>(i)];
      q.Text = "Kter\xE1 odpov\xEC\xEF na ot\xE1zku " + std::to_string(i + 1) + " je spr\xE1vn\xE1?";
      for (int a = 0; a < 4; ++a) q.Answers[static_cast<size_t>(a)] = "Odpov\xEC\xEF " + std::to_string(a + 1);
      q.Correct[static_cast<size_t>(i % 4)] = true;
    }
    t.Questions[1].Picture = picture2;
    const std::string path = dir.File(name + ".sst");
    SaveTest(t, path);
    Start({path});
  }

  // "Tisk testu", then "Tisk" with two variants, answer sheets and the summary.
  void PrintTwoVariants() {
    TForm::QueueModal([](TForm& form) {
      Find<TSpinEdit>(&form, "sePVariant")->SetValue(2);
      Find<TCheckBox>(&form, "chTiskVysledku")->SetChecked(true);
      Click(Find<TButton>(&form, "bTisk"));
    });
    fMenu->bTiskTestu->click();
  }

  // The first bytes of a picture of the format as the test's one picture; the
  // print action ends with a message, and nothing is left printing.
  std::string PrintCutPicture(const std::string& name, const char* format, size_t kept) {
    QImage photo(320, 240, QImage::Format_RGB32);
    photo.fill(QColor(120, 160, 40));
    const std::string cut = dir.File(name);
    testsupport::WriteBytes(cut, testsupport::Encoded(photo, format).substr(0, kept));
    StartWith("Poskozeny obrazek", 16, cut);
    PrintTwoVariants();
    EXPECT_FALSE(platform::Printer().Printing());
    return cut;
  }
};

TEST_F(RealPrinter, TwoVariantsWithSheetsAndTheSummary) {
  // A picture saved as PNG under a JPEG name, with a transparent half.
  QImage picture(300, 150, QImage::Format_ARGB32);
  picture.fill(Qt::transparent);
  for (int y = 0; y < 150; ++y)
    for (int x = 150; x < 300; ++x) picture.setPixelColor(x, y, QColor(30, 90, 200));
  const std::string png = dir.File("obrazek.jpg");
  ASSERT_TRUE(QImageWriter(ToQ(png), "png").write(picture));
  StartWith("Tisk na CUPS", 16, png);

  // The real printer's page, for the layout on the recording printer.
  platform::TPrinter& real = platform::Printer();
  auto recording = std::make_unique<platform::TRecordingPrinter>(QSize(real.PageWidth(), real.PageHeight()),
                                                                real.Resolution());
  const platform::TRecordingPrinter* laidOut = recording.get();
  platform::SetPrinter(std::move(recording));
  PrintTwoVariants();
  ASSERT_EQ(laidOut->Jobs().size(), 5u);
  if (const char* file = std::getenv("ZORVIK_EXPECTED_PAGES")) {
    std::ofstream out(file);
    for (const platform::TPrintJob& job : laidOut->Jobs()) out << job.Pages.size() << "\n";
  }

  platform::SetPrinter(nullptr);
  PrintTwoVariants();
  EXPECT_TRUE(Boxes().empty()) << (Boxes().empty() ? "" : Boxes()[0].Text);
}

TEST_F(RealPrinter, ADamagedPictureEndsTheActionAndSendsNothing) {
  const std::string damaged = PrintCutPicture("poskozena.jpg", "jpeg", 200);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_NE(Boxes()[0].Text.find(damaged), std::string::npos) << Boxes()[0].Text;
}

TEST_F(RealPrinter, AHalfBitmapEndsTheActionAndSendsNothing) {
  // The rest of its rows is never read, so never printed as whatever memory held.
  const std::string half = PrintCutPicture("pulka.bmp", "bmp", 115000);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].Text, "'" + half + "' is not a valid picture");
}

TEST_F(RealPrinter, APhotoTaggedToBeTurnedPrintsUpright) {
  // A phone photo lying on its side (wide), tagged to be turned a quarter right.
  QImage photo(300, 150, QImage::Format_RGB32);
  photo.fill(QColor(200, 60, 30));
  const std::string turned = dir.File("telefon.jpg");
  testsupport::WriteBytes(turned, testsupport::WithOrientation(testsupport::Encoded(photo, "jpeg"), 6));
  StartWith("Otoceny snimek", 16, turned);
  PrintTwoVariants();
  EXPECT_TRUE(Boxes().empty()) << (Boxes().empty() ? "" : Boxes()[0].Text);
}

// A picture in one blue, saved as PNG.
std::string BluePicture(const std::string& path, QSize size) {
  QImage picture(size, QImage::Format_RGB32);
  picture.fill(QColor(0, 0, 255));
  EXPECT_TRUE(QImageWriter(ToQ(path), "png").write(picture));
  return path;
}

// An 80-character name, a scanned A4 worksheet on question 2 and a tall strip
// on question 4: printed at the default picture factor with the answer sheet
// and the summary (three jobs), then at the largest factor alone (one job).
TEST_F(RealPrinter, ALongNameAndPicturesLargerThanThePage) {
  const std::string name =
      "P\xF8\xEDrodopis, zem\xECpis a \xE8" "e\x9Atina \x96 pololetn\xED opakov\xE1n\xED pro 7. ro\xE8n\xEDk z\xE1kladn\xED \x9Akoly";
  TDTest t = TestDocument().Name(name).Answers(3);
  SetQuestionCount(t, 5);
  for (int i = 0; i < 5; ++i) {
    TOtazky& q = t.Questions[static_cast<size_t>(i)];
    q.Text = "Ot\xE1zka " + std::to_string(i + 1);
    for (int a = 0; a < 3; ++a) q.Answers[static_cast<size_t>(a)] = "Odpov\xEC\xEF " + std::to_string(a + 1);
    q.Correct[0] = true;
  }
  // A worksheet with its task in three lines above it.
  t.Questions[1].Text.clear();
  for (int i = 0; i < 5; ++i) t.Questions[1].Text += "Pod\xEDvej se na pracovn\xED list a vyber spr\xE1vnou odpov\xEC\xEF. ";
  t.Questions[1].Picture = BluePicture(dir.File("sken.png"), QSize(2480, 3508));
  t.Questions[3].Picture = BluePicture(dir.File("pruh.png"), QSize(300, 1800));
  const std::string path = dir.File("dlouhy.sst");
  SaveTest(t, path);
  Start({path});
  for (const int factor : {4, 100}) {
    TForm::QueueModal([factor](TForm& form) {
      Find<TSpinEdit>(&form, "seVelObr")->SetValue(factor);
      Find<TCheckBox>(&form, "chTiskVysledku")->SetChecked(factor == 4);
      Find<TCheckBox>(&form, "chbHVysledky")->SetChecked(factor == 4);
      Click(Find<TButton>(&form, "bTisk"));
    });
    fMenu->bTiskTestu->click();
  }
  EXPECT_TRUE(Boxes().empty()) << (Boxes().empty() ? "" : Boxes()[0].Text);
}

// The text a reader takes off the file, and its pages as pictures.
std::string PdfText(const std::string& pdf) { return testsupport::PdfText(pdf); }

std::vector<QImage> PdfPages(const std::string& pdf, const std::string& folder) {
  const std::string command = "pdftoppm -q -r 40 -png '" + pdf + "' '" + folder + "p'";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  std::vector<QImage> pages;
  for (const QString& file : QDir(ToQ(folder)).entryList({QStringLiteral("p*.png")}, QDir::Files, QDir::Name))
    pages.emplace_back(ToQ(folder) + file);
  return pages;
}

bool Blue(QRgb c) { return qBlue(c) > 150 && qRed(c) < 100 && qGreen(c) < 100; }
bool Ink(QRgb c) { return qBlue(c) < 110 && qRed(c) < 110 && qGreen(c) < 110; }
bool RowHas(const QImage& page, int y, bool (*kind)(QRgb)) {
  for (int x = 0; x < page.width(); ++x)
    if (kind(page.pixel(x, y))) return true;
  return false;
}

TEST_F(RealPrinter, TheArrivedPapersAreWhole) {
  const char* arrived = std::getenv("ZORVIK_ARRIVED");
  ASSERT_NE(arrived, nullptr);
  const std::string folder = std::string(arrived) + "/";
  auto utf8 = [](const std::string& cp) { return ToQ(cp).toStdString(); };
  const std::string heading = utf8(
      "Test: P\xF8\xEDrodopis, zem\xECpis a \xE8" "e\x9Atina \x96 pololetn\xED opakov\xE1n\xED pro 7. ro\xE8n\xEDk z\xE1kladn\xED \x9Akoly");
  // The whole heading, the variant and the answers' mark on every job (the
  // printed files carry their texts as shapes alone).
  EXPECT_NE(PdfText(folder + "1-sent.pdf").find(heading + " (Varianta: 1)"), std::string::npos) << PdfText(folder + "1-sent.pdf");
  EXPECT_NE(PdfText(folder + "2-sent.pdf").find(heading + utf8(" (Varianta: 1 - Odpov\xEC" "di)")), std::string::npos)
      << PdfText(folder + "2-sent.pdf");
  EXPECT_NE(PdfText(folder + "3-sent.pdf").find(heading + utf8(" (Odpov\xEC" "di)")), std::string::npos)
      << PdfText(folder + "3-sent.pdf");

  // On paper the pictures of both question papers end above their pages' footers.
  for (const char* job : {"1", "4"}) {
    testsupport::TempDir pages;
    const std::vector<QImage> images = PdfPages(folder + job + ".pdf", pages.Path());
    ASSERT_GE(images.size(), 2u) << job;
    int seen = 0;
    for (size_t k = 0; k < images.size(); ++k) {
      const QImage& page = images[k];
      int lowestBlue = -1, footerTop = page.height() - 1;
      for (int y = 0; y < page.height(); ++y)
        if (RowHas(page, y, Blue)) lowestBlue = y;
      while (footerTop > 0 && !RowHas(page, footerTop, Ink)) --footerTop;  // the footer's foot
      while (footerTop > 0 && RowHas(page, footerTop - 1, Ink)) --footerTop;
      if (lowestBlue < 0) continue;
      ++seen;
      EXPECT_LT(lowestBlue, footerTop) << "job " << job << ", page " << k + 1;
    }
    EXPECT_EQ(seen, 2) << job;  // each picture on a page of its own
  }
}

// The queue takes no jobs: the message says why, in the print system's words.
TEST_F(RealPrinter, AJobTheQueueRefusesNamesTheReason) {
  StartWith("Odmitnuto", 3, "");
  PrintTwoVariants();
  ASSERT_EQ(Boxes().size(), 1u);
  const std::string text = Boxes()[0].Text;
  EXPECT_EQ(text.rfind("Printing failed: ", 0), 0u) << text;
  EXPECT_GT(text.size(), std::string("Printing failed: ").size() + 5) << text;
  std::cout << "refused: " << text << "\n";
  EXPECT_FALSE(platform::Printer().Printing());
}

}  // namespace
