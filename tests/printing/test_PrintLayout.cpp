// The print layout on a recording printer, driven without any window: where
// every line, rule and picture of a job stands, and where a page breaks.
#include <gtest/gtest.h>

#include <QString>
#include <string>
#include <vector>

#include "model/uDTest.h"
#include "platform/appdir.h"
#include "platform/cp1250.h"
#include "platform/qtgui/printer.h"
#include "platform/qtgui/recordingprinter.h"
#include "printing/PrintLayout.h"
#include "support/TestSupport.h"

using namespace printing;
using platform::TPrintStep;
using platform::TRecordingPrinter;

namespace {

// The print screen's defaults.
const TRoleFonts kFonts{{"Comic Sans MS", 14, true},
                        {"Comic Sans MS", 12},
                        {"Comic Sans MS", 10},
                        {"Comic Sans MS", 12, true},
                        {"Comic Sans MS", 10}};

// Converts recorded Qt text back to code page 1250 bytes so it compares equal to the test's byte
// strings.
std::string Cp(const QString& text) { return platform::Utf8ToCp1250(text.toStdString()); }

// A step as "text x,y: ...", "line x,y-x2,y2 pen", "picture x,y wxh".
std::string Shown(const TPrintStep& s) {
  const std::string at = std::to_string(s.x) + "," + std::to_string(s.y);
  // Each kind of step gets one line, in the format that Text below also builds for expected text
  // steps.
  switch (s.kind) {
    case TPrintStep::Text: return "text " + at + ": " + Cp(s.text);
    case TPrintStep::Line:
      return "line " + at + "-" + std::to_string(s.x2) + "," + std::to_string(s.y2) + " pen " +
             std::to_string(s.penWidth);
    case TPrintStep::Picture:
      return "picture " + at + " " + std::to_string(s.pictureSize.width()) + "x" +
             std::to_string(s.pictureSize.height());
  }
  return "";
}

std::vector<std::string> Shown(const std::vector<TPrintStep>& page) {
  std::vector<std::string> out;
  for (const TPrintStep& s : page) out.push_back(Shown(s));
  return out;
}

std::string Text(int x, int y, const std::string& text) {
  return "text " + std::to_string(x) + "," + std::to_string(y) + ": " + text;
}

class PrintLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    // The program folder becomes a temporary folder holding a copy of the source tree's
    // data/jazyk.ini.
    testsupport::WriteBytes(dir.File("jazyk.ini"), testsupport::ReadBytes(testsupport::SourceDir() + "data/jazyk.ini"));
    platform::SetProgramDir(dir.Path());
    Use(QSize(4960, 7015));
    // CurrentTest is shared state, so it is reset to keep questions from earlier tests out of this
    // one.
    CurrentTest = TDTest{};
    CurrentTest.Name = "Zem\xECpis";
    CurrentTest.AnswerCount = 2;
    CurrentTest.Exists = true;
  }
  void TearDown() override {
    // Clears the recorder and the program folder so no later test prints through this fixture's
    // printer.
    platform::SetPrinter(nullptr);
    platform::SetProgramDir("");
  }

  void Use(QSize page) {
    // A raw pointer is kept for inspection while ownership moves to the platform; each Use points
    // printer at the newest recorder.
    auto p = std::make_unique<TRecordingPrinter>(page);
    printer = p.get();
    platform::SetPrinter(std::move(p));
  }

  void Add(const std::string& text, const std::string& a, const std::string& b, int correct) {
    TOtazky q;
    q.Text = text;
    q.Answers = {a, b};
    // The index of the right answer, 0 or 1, becomes one flag per answer.
    q.Correct = {correct == 0, correct == 1};
    CurrentTest.Questions.push_back(q);
  }

  void Print(TPrintSettings settings, const TPictureLoader& load = {}) {
    // The count is taken from CurrentTest so that every added question is printed.
    settings.Questions = QuestionCount(CurrentTest);
    PrintTest(settings, kFonts, load);
  }

  testsupport::TempDir dir;
  TRecordingPrinter* printer = nullptr;
};

// The margin is pixels times millimetres over the sheet's millimetres: 24.5 and 23.5 both round to
// the even 24.
TEST_F(PrintLayout, MarginsRoundHalvesToEvenInWholeNumbers) {
  EXPECT_EQ(MarginPixels(5145, 1, kSheetWidthMm), 24);  // 24.5
  EXPECT_EQ(MarginPixels(4935, 1, kSheetWidthMm), 24);  // 23.5
  EXPECT_EQ(MarginPixels(4960, 10, kSheetWidthMm), 236);
  EXPECT_EQ(MarginPixels(7015, 10, kSheetHeightMm), 236);
  // 2147483 × 5000 is about 1.07e10, beyond a 32-bit int, so the product must be formed in a wider
  // type.
  EXPECT_EQ(MarginPixels(2147483, 5000, kSheetWidthMm), 51130548);  // no overflow
}

TEST_F(PrintLayout, EveryJobStandsWhereTheMarginsAndTheLinesPutIt) {
  std::string wrapping;
  // Twenty-four words are too long for one line, so the question must wrap.
  for (int i = 1; i <= 24; ++i) wrapping += (i > 1 ? " slovo" : "slovo") + std::to_string(i);
  Add(wrapping, "1.1", "1.2", 0);
  Add("Ot\xE1zka 2", "2.1", "2.2", 1);
  CurrentTest.Questions[0].Picture = dir.File("obrazek.png");
  // The loader below, not these bytes, supplies the image.
  testsupport::WriteBytes(CurrentTest.Questions[0].Picture, "stands for a picture");
  int loads = 0;
  const TPictureLoader load = [&](const std::string& path) {
    ++loads;
    EXPECT_EQ(path, CurrentTest.Questions[0].Picture);
    QImage image(30, 20, QImage::Format_RGB32);
    image.fill(Qt::darkRed);
    return image;
  };
  TPrintSettings settings;
  settings.AnswerSheets = true;
  // A factor of 2 draws the 30 × 20 image as the 60 × 40 picture expected below.
  settings.PictureFactor = 2;
  settings.Variants = 2;
  Print(settings, load);
  // Job 0 is variant 1's paper, job 1 its answer sheet, and job 4 the summary; the loader runs
  // only once for both variants.
  ASSERT_EQ(printer->Jobs().size(), 5u);
  EXPECT_EQ(loads, 1);  // once for both variants

  // 10 mm of an A4 sheet of 4960 x 7015 pixels.
  const int L = 236, T = 236, W = 4960 - 2 * L;
  const std::string heading = "Test: Zem\xECpis";
  const int titleH = VyskaTextu(heading, kFonts.Nadpis);
  const int headerH = VyskaTextu("Jm\xE9no:", kFonts.Hlavicka);
  const int footH = VyskaTextu("Strana: 1", kFonts.Stranka);
  // N is the width of the question-number column and A the width of the answer-letter column; text
  // starts after them.
  const int N = SirkaTextu("999.)", kFonts.Otazky), A = SirkaTextu("a.)", kFonts.Odpovedi);
  const int questionH = VyskaTextu("Ot\xE1zka 2", kFonts.Otazky);
  const int answerH = VyskaTextu("1.1", kFonts.Odpovedi);
  // The long question in the lines it must take, written out: as many whole
  // words as fit the column beside the numbers, the rest on the next line.
  const std::vector<std::string> wrapped = {
      "slovo1 slovo2 slovo3 slovo4 slovo5 slovo6 slovo7 slovo8 slovo9 slovo10 slovo11 slovo12 slovo13 slovo14",
      "slovo15 slovo16 slovo17 slovo18 slovo19 slovo20 slovo21 slovo22 slovo23 slovo24"};
  // These two checks pin the break after slovo14 to the actual font metrics, so a metric change
  // fails here rather than in the page comparison.
  ASSERT_LE(SirkaTextu(wrapped[0], kFonts.Otazky), W - N);
  ASSERT_GT(SirkaTextu(wrapped[0] + " slovo15", kFonts.Otazky), W - N);

  std::vector<std::string> paper = {Text(L, T, heading + " (Varianta: 1)"), Text(L + N, T + titleH, "Jm\xE9no:"),
                                    Text(L + N, T + titleH + headerH, "Datum:"),
                                    Text(L + N, T + titleH + 2 * headerH, "Hodnocen\xED:")};
  // The first question starts 20 pixels below the three header lines, and a 2-pixel rule runs 15
  // pixels above it across the full width.
  int y = T + titleH + 3 * headerH + 20;
  paper.push_back("line " + std::to_string(L) + "," + std::to_string(y - 15) + "-" + std::to_string(L + W) + "," +
                  std::to_string(y - 15) + " pen 2");
  paper.push_back(Text(L, y, "1)"));
  for (const std::string& line : wrapped) {
    paper.push_back(Text(L + N, y, line));
    y += questionH;
  }
  for (const char* answer : {"a) 1.1", "b) 1.2"}) {
    // The letter stands at L + N and its answer at L + N + A; answer + 3 skips the leading "a) ".
    paper.push_back(Text(L + N, y, std::string(answer, 2)));
    paper.push_back(Text(L + N + A, y, answer + 3));
    y += answerH;
  }
  // The picture goes under the answers, indented like the answer text, and the next question
  // starts 40 pixels lower.
  paper.push_back("picture " + std::to_string(L + N + A) + "," + std::to_string(y) + " 60x40");
  y += 40;
  paper.push_back(Text(L, y, "2)"));
  paper.push_back(Text(L + N, y, "Ot\xE1zka 2"));
  y += questionH;
  for (const char* answer : {"a) 2.1", "b) 2.2"}) {
    paper.push_back(Text(L + N, y, std::string(answer, 2)));
    paper.push_back(Text(L + N + A, y, answer + 3));
    y += answerH;
  }
  // The footer sits 10 pixels above its own height from the bottom margin.
  paper.push_back(Text(L, 7015 - T - footH - 10, "Strana: 1"));
  ASSERT_EQ(printer->Jobs()[0].Pages.size(), 1u);
  EXPECT_EQ(Shown(printer->Jobs()[0].Pages[0]), paper);

  const int lineH = VyskaTextu("1) a", kFonts.Otazky);
  const std::string answers =
      " (Odpov\xEC"
      "di)";
  // substr(2) drops the leading " (" so the sheet's heading reads "(Varianta: 1 - " followed by
  // the rest of answers.
  const std::vector<std::string> sheet = {Text(L, T, heading + " (Varianta: 1 - " + answers.substr(2)),
                                          Text(L + N, T + titleH, "1) a"), Text(L + N, T + titleH + lineH, "2) b")};
  EXPECT_EQ(Shown(printer->Jobs()[1].Pages.at(0)), sheet);
  // Both variants list 1a, 2b here, since the questions have the same answers in each.
  const std::vector<std::string> summary = {Text(L, T, heading + answers), Text(L + N, T + titleH, "V1) 1a, 2b"),
                                            Text(L + N, T + titleH + lineH, "V2) 1a, 2b")};
  EXPECT_EQ(Shown(printer->Jobs()[4].Pages.at(0)), summary);
}

TEST_F(PrintLayout, ABlockThatJustFitsStaysOnItsPageAndOnePixelMoreMovesIt) {
  Add("Ot\xE1zka 1", "1.1", "1.2", 0);
  TPrintSettings settings;
  settings.TopBottomMm = 0;
  settings.LeftRightMm = 0;
  settings.Summary = false;
  const int titleH = VyskaTextu("Test: Zem\xECpis", kFonts.Nadpis);
  const int headerH = VyskaTextu("Jm\xE9no:", kFonts.Hlavicka);
  const int footH = VyskaTextu("Strana: 1", kFonts.Stranka);
  const int block = VyskaTextu("Ot\xE1zka 1", kFonts.Otazky) + 2 * VyskaTextu("1.1", kFonts.Odpovedi);
  // The heading, the header lines with the gap under them, the block, and
  // the space kept above the footer, which stands at the bottom.
  const int fits = titleH + 3 * headerH + 20 + block + 20 + footH;

  Use(QSize(2000, fits));
  Print(settings);
  ASSERT_EQ(printer->Jobs().at(0).Pages.size(), 1u);

  // One pixel less moves the block to page 2, whose footer stands at fits - 1 - footH - 10.
  Use(QSize(2000, fits - 1));
  Print(settings);
  const auto& pages = printer->Jobs().at(0).Pages;
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(Shown(pages[0]).back(), Text(0, fits - 1 - footH - 10, "Strana: 1"));
  // Page 2 repeats the heading but not the header lines, so the number "1)" stands right under it
  // at titleH.
  EXPECT_EQ(Shown(pages[1]).at(1), Text(0, titleH, "1)"));
}

// The texts at the top of a page set in the heading's font, in order.
std::vector<std::string> HeadingLines(const std::vector<TPrintStep>& page, const TFontSpec& font) {
  std::vector<std::string> lines;
  for (const TPrintStep& s : page) {
    // Collection stops at the first step that is not text in the heading's point size and
    // boldness.
    if (s.kind != TPrintStep::Text || s.font.pointSize() != font.Size || s.font.bold() != font.Bold) break;
    lines.push_back(Cp(s.text));
  }
  return lines;
}

TEST_F(PrintLayout, AHeadingWiderThanTheLineGoesOnOntoFurtherLinesAndWhatFollowsMovesDown) {
  // 80 characters
  CurrentTest.Name =
      "P\xF8\xEDrodopis, zem\xECpis a \xE8" "e\x9Atina \x96 pololetn\xED opakov\xE1n\xED pro 7. ro\xE8n\xEDk z\xE1kladn\xED \x9Akoly";
  ASSERT_EQ(CurrentTest.Name.size(), 80u);
  Add("Ot\xE1zka 1", "1.1", "1.2", 0);
  Add("Ot\xE1zka 2", "2.1", "2.2", 1);
  const int L = 236, T = 236, W = 4960 - 2 * L;
  const std::string name = "Test: " + CurrentTest.Name;
  // A second, larger heading font forces even more wrapped lines.
  for (int size : {14, 24}) {
    SCOPED_TRACE(size);
    TRoleFonts fonts = kFonts;
    fonts.Nadpis.Size = size;
    Use(QSize(4960, 7015));
    TPrintSettings settings;
    settings.AnswerSheets = true;
    settings.Questions = QuestionCount(CurrentTest);
    PrintTest(settings, fonts, {});
    // Without variants the run gives three jobs: the paper, its answer sheet and the summary.
    ASSERT_EQ(printer->Jobs().size(), 3u);
    const int titleH = VyskaTextu(name, fonts.Nadpis);
    const std::string whole[] = {name + " (Varianta: 1)", name + " (Varianta: 1 - Odpov\xEC" "di)",
                                 name + " (Odpov\xEC" "di)"};
    for (size_t job = 0; job < 3; ++job) {
      const std::vector<TPrintStep>& page = printer->Jobs()[job].Pages.at(0);
      const std::vector<std::string> lines = HeadingLines(page, fonts.Nadpis);
      ASSERT_GT(lines.size(), 1u);
      std::string joined;
      for (size_t k = 0; k < lines.size(); ++k) {
        joined += (k ? " " : "") + lines[k];
        EXPECT_EQ(page[k].x, L);
        // Line k of the heading stands k heading heights below the top margin, and each line fits
        // the width.
        EXPECT_EQ(page[k].y, T + int(k) * titleH);
        EXPECT_LE(SirkaTextu(lines[k], fonts.Nadpis), W) << lines[k];
      }
      EXPECT_EQ(joined, whole[job]);
      // What comes next stands under the last line.
      EXPECT_EQ(page[lines.size()].y, T + int(lines.size()) * titleH) << Cp(page[lines.size()].text);
    }
  }
}

// A picture as a scanner or a camera gives it, in one colour.
TPictureLoader Sized(const std::string& path, QSize size) {
  testsupport::WriteBytes(path, "stands for a picture");
  // The loader ignores its path and returns a plain blue image of the requested size.
  return [size](const std::string&) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(0, 0, 255));
    return image;
  };
}

TEST_F(PrintLayout, AQuestionWithAPictureLargerThanThePageStaysAboveTheFooter) {
  // A4 at 150 pixels per inch keeps the pictures small.
  const QSize sheet(1240, 1754);
  const int T = MarginPixels(sheet.height(), 10, kSheetHeightMm);
  struct Case {
    QSize picture;
    int factor;
  };
  // A scanned A4 worksheet at the default factor; a tall strip at the largest.
  for (const Case& c : {Case{{2480, 3508}, 4}, Case{{300, 1800}, 100}}) {
    SCOPED_TRACE(c.factor);
    CurrentTest.Questions.clear();
    Add("Ot\xE1zka 1", "1.1", "1.2", 0);
    Add("Pod\xEDvej se na obr\xE1zek a odpov\xEC\xEF.", "ano", "ne", 1);
    Add("Ot\xE1zka 3", "3.1", "3.2", 0);
    CurrentTest.Questions[1].Picture = dir.File("sken.jpg");
    auto p = std::make_unique<TRecordingPrinter>(sheet, 150);
    printer = p.get();
    platform::SetPrinter(std::move(p));
    const int footH = VyskaTextu("Strana: 1", kFonts.Stranka);
    // bottom is the lowest point any step may reach: 20 pixels above the footer's top.
    const int bottom = sheet.height() - T - footH - 20;
    TPrintSettings settings;
    settings.PictureFactor = c.factor;
    Print(settings, Sized(CurrentTest.Questions[1].Picture, c.picture));
    const auto& pages = printer->Jobs().at(0).Pages;
    // Three pages: the picture question cannot share a page with the others.
    ASSERT_EQ(pages.size(), 3u);
    const TPrintStep* picture = nullptr;
    for (size_t k = 0; k < pages.size(); ++k) {
      const std::vector<std::string> shown = Shown(pages[k]);
      EXPECT_EQ(shown.back(), Text(MarginPixels(sheet.width(), 10, kSheetWidthMm), sheet.height() - T - footH - 10,
                                   "Strana: " + std::to_string(k + 1)));
      // The last step on each page is the footer, which was checked above, so it is skipped.
      for (size_t i = 0; i + 1 < pages[k].size(); ++i) {
        const TPrintStep& s = pages[k][i];
        int h = s.pictureSize.height();
        if (s.kind == TPrintStep::Text) {
          // A text step carries no height, so it is measured by the printer in the step's own
          // font.
          printer->SetFont(s.font);
          h = printer->TextHeight(s.text);
          // Only the picture is made smaller: the text keeps its fonts.
          EXPECT_TRUE(s.font.pointSize() == 12 || s.font.pointSize() == 10 || s.font.pointSize() == 14) << shown[i];
        }
        if (s.kind == TPrintStep::Picture) picture = &s;
        EXPECT_LE(s.y + h, bottom) << shown[i];
      }
    }
    // The question, its answers and its picture share the second page, the
    // picture in its own proportions.
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(Shown(pages[1])[1], Text(MarginPixels(sheet.width(), 10, kSheetWidthMm), T + VyskaTextu("T", kFonts.Nadpis), "2)"));
    EXPECT_NEAR(double(picture->pictureSize.width()) / picture->pictureSize.height(),
                double(c.picture.width()) / c.picture.height(), 0.01);
    // The picture is scaled down only as far as needed, ending within 600 pixels of the space
    // under the top margin.
    EXPECT_GT(picture->pictureSize.height(), bottom - T - 600);
  }
}

}  // namespace
