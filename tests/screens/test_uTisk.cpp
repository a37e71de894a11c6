// Printing test variants: what lands on the recording printer when the
// teacher presses "Tisk", and what the screen shows.
#include <QBuffer>
#include <QApplication>
#include <QCoreApplication>
#include <QMouseEvent>
#include <functional>
#include <utility>
#include <QImageWriter>

#include "support/PictureFiles.h"
#include "support/ScreenFixture.h"
#include "genlib/GenGraphics.h"
#include "platform/qtgui/printer.h"
#include "platform/qtgui/recordingprinter.h"
#include "printing/PrintLayout.h"
#include "screens/uTisk.h"

using namespace toolkit;
using platform::TPrintJob;
using platform::TPrintStep;
using platform::TRecordingPrinter;

namespace {

// Fixture for the print screen: every test gets a fresh recording printer, and the pointer kept in
// printer reads back the jobs the screen sends to it.
class Printing : public ScreenTest {
 protected:
  // The base setup runs first. Clearing the font dialog drops answers queued by an earlier test,
  // and the new printer makes Jobs() start empty.
  void SetUp() override {
    ScreenTest::SetUp();
    TFontDialog::Clear();
    UsePrinter(std::make_unique<TRecordingPrinter>());
  }
  void TearDown() override {
    // The base teardown runs before the printer is unset, so the screens are torn down while the
    // recording printer is still installed.
    ScreenTest::TearDown();
    platform::SetPrinter(nullptr);
  }

  // Tests call this again to swap in a printer of another page size or resolution; from then on
  // Jobs() reads the new printer's jobs.
  void UsePrinter(std::unique_ptr<TRecordingPrinter> p) {
    // The raw pointer must be taken before the move, because after std::move the unique_ptr is
    // empty.
    printer = p.get();
    platform::SetPrinter(std::move(p));
  }

  // A test of the given questions; the screens are started and the print screen shown.
  void OpenWith(const std::vector<TOtazky>& questions, const std::string& name = "Zem\xECpis") {
    // Starting from a default TDTest means no field set by an earlier test carries over into this
    // one.
    CurrentTest = TDTest{};
    CurrentTest.Name = name;
    // The answer count is taken from the first question, so Numbered(3, 10) gives 10. An empty
    // list falls back to 2, which lets a test open the screen with no questions at all.
    CurrentTest.AnswerCount = questions.empty() ? 2 : static_cast<int32_t>(questions[0].Answers.size());
    CurrentTest.Questions = questions;
    CurrentTest.Exists = true;
    // The screens are started with the test just built, so the print screen reads this test's name
    // and questions when it opens.
    Start();
    Open(fTisk);
  }

  // These helpers find widgets on fTisk by object name, so a renamed widget makes the lookup fail
  // rather than the setting silently go astray.
  void Set(const char* field, int value) { Find<TSpinEdit>(fTisk, field)->SetValue(value); }
  void Check(const char* box, bool on) { Find<TCheckBox>(fTisk, box)->SetChecked(on); }
  // A real click on the button runs the screen's own handler, just as the teacher's click would.
  void Print() { Click(Find<TButton>(fTisk, "bTisk")); }
  // Jobs accumulate over a test, and each Print() appends to them. That is why later checks index
  // past the earlier jobs, for example Jobs()[5] after a first print of five jobs.
  const std::vector<TPrintJob>& Jobs() const { return printer->Jobs(); }

  // Non-owning pointer; ownership sits with the platform after UsePrinter.
  TRecordingPrinter* printer = nullptr;
};

// The texts drawn on a page, in order.
std::vector<std::string> Texts(const std::vector<TPrintStep>& page) {
  std::vector<std::string> out;
  // Line, picture and other steps are skipped, so page texts can be compared as a plain list.
  for (const TPrintStep& s : page)
    if (s.kind == TPrintStep::Text) out.push_back(FromQ(s.text));
  return out;
}

// Returns the first text step of the page whose text matches exactly, or nullptr if there is none.
// The pointer points into the page's own vector.
const TPrintStep* StepWithText(const std::vector<TPrintStep>& page, const std::string& text) {
  for (const TPrintStep& s : page)
    if (s.kind == TPrintStep::Text && FromQ(s.text) == text) return &s;
  return nullptr;
}

// Builds n questions numbered from 1, each with `answers` answers; answer k of question i reads
// "i.k", as the expected pages below show.
std::vector<TOtazky> Numbered(int n, int answers = 2) {
  std::vector<TOtazky> qs;
  for (int i = 1; i <= n; ++i) {
    std::vector<bool> key(static_cast<size_t>(answers), false);
    // Only the first answer is marked correct, so answers must be at least 1 or this index is out
    // of range.
    key[0] = true;
    qs.push_back(NumberedQuestion(i, key));
  }
  return qs;
}

TEST_F(Printing, TheMenuOpensTheScreenWithItsDefaults) {
  Start({MakeTest("Zemepis", 7)});
  // The queued callback runs while the modal form is showing, after the menu click below opens it,
  // so these checks see the form in its freshly opened state.
  TForm::QueueModal([](TForm& form) {
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Tisk testu"));
    // The question count defaults to the test's question count, 7 here, and cannot be set above
    // it.
    EXPECT_EQ(Find<TSpinEdit>(&form, "seOtazek")->Text(), "7");
    EXPECT_EQ(Find<TSpinEdit>(&form, "seOtazek")->MaxValue(), 7);
    EXPECT_EQ(Find<TSpinEdit>(&form, "seHDO")->Text(), "10");
    EXPECT_EQ(Find<TSpinEdit>(&form, "seVelObr")->Text(), "4");
    EXPECT_EQ(Find<TSpinEdit>(&form, "seVelObr")->HelpContext(), 1030);
    EXPECT_FALSE(Find<TCheckBox>(&form, "chTiskVysledku")->Checked());
    EXPECT_TRUE(Find<TCheckBox>(&form, "chbHVysledky")->Checked());
    EXPECT_EQ(Find<TLabel>(&form, "Label6")->text(), QStringLiteral("Doporučená hodnota 4"));
    EXPECT_EQ(Find<TLabel>(&form, "Label2")->text(), QStringLiteral("Pravý/Levý:"));
    EXPECT_EQ(Find<TWrapCheckBox>(&form, "chTiskVysledku")->CaptionLabel()->text(),
              QStringLiteral("Vysledky pro každou var."));
    // The font buttons show their roles' fonts.
    EXPECT_TRUE(Find<TButton>(&form, "bPNadpis")->font().bold());
    EXPECT_FALSE(Find<TButton>(&form, "bPStranka")->font().bold());
  });
  // Asserting first keeps the click from being tried on a disabled button, where it would not open
  // anything.
  ASSERT_TRUE(fMenu->bTiskTestu->isEnabled());
  fMenu->bTiskTestu->click();
  // Exactly one modal form is shown, and it is the print screen.
  EXPECT_EQ(TForm::ShownModals(), std::vector<std::string>{"fTisk"});
}

TEST_F(Printing, TheDefaultsMakeAQuestionPaperAndASummary) {
  // Question 1 keeps Numbered's key (answer a only), question 2 gets no correct answer, and
  // question 3 marks b and c. The summary below therefore reads "1a, 2, 3bc", with question 2
  // listed but given no letters.
  std::vector<TOtazky> qs = Numbered(3, 3);
  qs[1].Correct = {false, false, false};  // no correct answer
  qs[2].Correct = {false, true, true};
  OpenWith(qs);
  Print();

  // With the screen's defaults there are two jobs: the question paper and the summary. No answer
  // sheet is printed, since chTiskVysledku starts unchecked.
  ASSERT_EQ(Jobs().size(), 2u);
  const TPrintJob& paper = Jobs()[0];
  EXPECT_EQ(FromQ(paper.Title), "Tisk testu \"Zem\xECpis\" z programu Zorvik");
  EXPECT_EQ(paper.Copies, 1);
  EXPECT_TRUE(paper.Ended);
  ASSERT_EQ(paper.Pages.size(), 1u);
  EXPECT_EQ(Texts(paper.Pages[0]), (std::vector<std::string>{"Test: Zem\xECpis (Varianta: 1)",
                                                             "Jm\xE9no:",
                                                             "Datum:",
                                                             "Hodnocen\xED:",
                                                             "1)",
                                                             "Ot\xE1zka 1",
                                                             "a)",
                                                             "1.1",
                                                             "b)",
                                                             "1.2",
                                                             "c)",
                                                             "1.3",
                                                             "2)",
                                                             "Ot\xE1zka 2",
                                                             "a)",
                                                             "2.1",
                                                             "b)",
                                                             "2.2",
                                                             "c)",
                                                             "2.3",
                                                             "3)",
                                                             "Ot\xE1zka 3",
                                                             "a)",
                                                             "3.1",
                                                             "b)",
                                                             "3.2",
                                                             "c)",
                                                             "3.3",
                                                             "Strana: 1"}));
  // The rule under the header lines, two pixels wide across the text width.
  const TPrintStep& rule = *std::find_if(paper.Pages[0].begin(), paper.Pages[0].end(),
                                         [](const TPrintStep& s) { return s.kind == TPrintStep::Line; });
  // The first line step is the rule under the header lines.
  EXPECT_EQ(rule.penWidth, 2);
  // x2 - x = 4960 - 2x means x2 = 4960 - x, so the rule ends exactly as far from 4960 as it starts
  // from 0.
  EXPECT_EQ(rule.x2 - rule.x, 4960 - 2 * rule.x);

  const TPrintJob& summary = Jobs()[1];
  EXPECT_EQ(summary.Title, paper.Title);
  EXPECT_EQ(Texts(summary.Pages[0]), (std::vector<std::string>{"Test: Zem\xECpis (Odpov\xEC"
                                                               "di)",
                                                               "V1) 1a, 2, 3bc"}));
  // A normal print shows no message box.
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(Printing, AnswerSheetsFollowEachPaperWithTheKeyOfTheVariant) {
  std::vector<TOtazky> qs = Numbered(3, 10);
  // Answers a and j are correct in question 1, and question 2 has none. So the sheet reads "1) aj"
  // and "2) " with nothing after the bracket, and question 3 keeps "a" from Numbered.
  qs[0].Correct = {true, false, false, false, false, false, false, false, false, true};
  qs[1].Correct = std::vector<bool>(10, false);
  OpenWith(qs);
  // Two variants, twenty copies and answer sheets give, in this order, paper 1, sheet 1, paper 2,
  // sheet 2 and one summary.
  Set("sePVariant", 2);
  Set("seKopii", 20);
  Check("chTiskVysledku", true);
  Print();

  ASSERT_EQ(Jobs().size(), 5u);  // paper 1, sheet 1, paper 2, sheet 2, summary
  const std::vector<std::string> sheet = Texts(Jobs()[1].Pages[0]);
  EXPECT_EQ(sheet, (std::vector<std::string>{"Test: Zem\xECpis (Varianta: 1 - Odpov\xEC"
                                             "di)",
                                             "1) aj", "2) ", "3) a"}));
  EXPECT_EQ(Texts(Jobs()[3].Pages[0])[0],
            "Test: Zem\xECpis (Varianta: 2 - Odpov\xEC"
            "di)");
  // The summary has its heading and then one line per variant, "V1)" and "V2)".
  EXPECT_EQ(Texts(Jobs()[4].Pages[0]), (std::vector<std::string>{"Test: Zem\xECpis (Odpov\xEC"
                                                                 "di)",
                                                                 "V1) 1aj, 2, 3a", "V2) 1aj, 2, 3a"}));
  // Twenty copies of each paper; the sheets and the summary once.
  const int copies[] = {20, 1, 20, 1, 1};
  for (size_t j = 0; j < 5; ++j) EXPECT_EQ(Jobs()[j].Copies, copies[j]) << "job " << j;
  // Ten answers are lettered a to j.
  const std::vector<std::string> paper = Texts(Jobs()[0].Pages[0]);
  // With ten answers the letters run a to j. "j)" is printed and "k)" never is.
  EXPECT_NE(std::find(paper.begin(), paper.end(), "j)"), paper.end());
  EXPECT_EQ(std::find(paper.begin(), paper.end(), "k)"), paper.end());

  // Without answer sheets the summary takes the papers' copy count.
  Check("chTiskVysledku", false);
  // Going back to one variant makes this print add two jobs, paper and summary, so the total
  // reaches 5 + 2 = 7.
  Set("sePVariant", 1);
  Print();
  ASSERT_EQ(Jobs().size(), 7u);
  // Jobs 5 and 6 are the new paper and summary; both carry the twenty copies.
  EXPECT_EQ(Jobs()[5].Copies, 20);
  EXPECT_EQ(Jobs()[6].Copies, 20);
}

TEST_F(Printing, ShuffledAnswersKeepTheirLettersInPrintedOrder) {
  // One question with four answers, of which only the first, "1.1", is correct. With shuffled
  // answers and six variants there are jobs 0 to 5 for the papers and job 6 for the summary, since
  // no sheets are printed.
  std::vector<TOtazky> qs = {NumberedQuestion(1, {true, false, false, false})};
  OpenWith(qs);
  Check("cbMOdpovedi", true);
  Set("sePVariant", 6);
  Print();
  for (size_t v = 0; v < 6; ++v) {
    const std::vector<std::string> texts = Texts(Jobs()[v].Pages[0]);
    // The key letter is where the correct answer "1.1" was printed.
    const auto at = std::find(texts.begin(), texts.end(), "1.1");
    ASSERT_NE(at, texts.end());
    // The text step just before "1.1" is its letter label, such as "c)". substr(0, 1) keeps "c" as
    // the summary writes it.
    const std::string letter = *(at - 1);
    // Index v + 1 skips the summary heading. For example, if variant 3 printed "1.1" after "c)",
    // its line must be "V3) 1c".
    const std::string summary = Texts(Jobs()[6].Pages[0])[v + 1];
    EXPECT_EQ(summary, "V" + std::to_string(v + 1) + ") 1" + letter.substr(0, 1));
  }
}

TEST_F(Printing, MarginsRoundHalvesToEvenInWholeNumbers) {
  // A printer page of 5145 x 7015 pixels. With a 1 mm side margin and no top margin, the first
  // step drawn, the heading, must land at exactly x 24 and y 0.
  UsePrinter(std::make_unique<TRecordingPrinter>(QSize(5145, 7015)));
  OpenWith(Numbered(1));
  Set("sePLO", 1);
  Set("seHDO", 0);
  Print();
  const TPrintStep& heading = Jobs()[0].Pages[0][0];
  EXPECT_EQ(heading.x, 24);
  EXPECT_EQ(heading.y, 0);
}

TEST_F(Printing, WrappingKeepsWordsWholeAndBreaksAWordWiderThanTheLine) {
  OpenWith(Numbered(1));
  const TFontSpec& font = fTisk->PismoOtazky;
  // The width w is exactly that of "aaa bbb", so that pair fits on a line and "ccc" goes to the
  // next, joined by "\r\n".
  const int w = printing::SirkaTextu("aaa bbb", font);
  EXPECT_EQ(printing::ZalomitText("aaa bbb ccc", w, font), "aaa bbb\r\nccc");
  // A word wider than the column (a web address) breaks at its right edge.
  const std::string wide = "https://www.example.com/" + std::string(40, 'W');
  const std::string wrapped = printing::ZalomitText("aaa " + wide + " bbb", w, font);
  // VratPR counts lines. More than three means the long word filled at least two lines between
  // "aaa" and "bbb".
  const int n = printing::VratPR(wrapped);
  ASSERT_GT(n, 3);
  EXPECT_EQ(printing::VratRN(wrapped, 1), "aaa");
  EXPECT_EQ(printing::VratRN(wrapped, n), "bbb");
  std::string pieces;
  // The middle lines, joined, must give back the long word unchanged, so the breaks neither drop
  // nor add characters, and each piece fits within w.
  for (int k = 2; k < n; ++k) {
    pieces += printing::VratRN(wrapped, k);
    EXPECT_LE(printing::SirkaTextu(printing::VratRN(wrapped, k), font), w) << k;
  }
  EXPECT_EQ(pieces, wide);
  // Input made only of spaces wraps to an empty string, the same as empty input.
  EXPECT_EQ(printing::ZalomitText("   ", w, font), "");
  EXPECT_EQ(printing::ZalomitText("", w, font), "");

  // Lines are counted as CRLF separators plus one: "" is one line, and a trailing CRLF adds an
  // empty last line, so "a\r\nb\r\n" counts 3.
  EXPECT_EQ(printing::VratPR(""), 1);
  EXPECT_EQ(printing::VratPR("a\r\nb\r\n"), 3);
  // VratRN counts lines from 1. A number past the last line gives "", and 0 gives the first line.
  EXPECT_EQ(printing::VratRN("a\r\nb", 2), "b");
  EXPECT_EQ(printing::VratRN("a\r\nb", 3), "");
  EXPECT_EQ(printing::VratRN("a\r\nb", 0), "a");
}

// Whether every text and picture of a page but its footer ends above the
// line under which only the footer stands.
void ExpectAboveTheFooter(const std::vector<TPrintStep>& page, int bottom) {
  // Heights are measured on the installed printer, so they match the pixels the screen laid the
  // page out in.
  platform::TPrinter& p = platform::Printer();
  // The loop stops one step short of the end, because the last step of each page is the footer,
  // which stands below the bound.
  for (size_t k = 0; k + 1 < page.size(); ++k) {
    const TPrintStep& s = page[k];
    if (s.kind == TPrintStep::Text) {
      // The font must be set before TextHeight, because the height is measured in the current
      // font.
      p.SetFont(s.font);
      EXPECT_LE(s.y + p.TextHeight(s.text), bottom) << FromQ(s.text);
    } else if (s.kind == TPrintStep::Picture) {
      EXPECT_LE(s.y + s.pictureSize.height(), bottom) << "picture";
    }
  }
}

TEST_F(Printing, BlocksBreakPagesWholeAndATallBlockIsMadeSmallerToFitItsPage) {
  // A small sheet: the heading, three header lines and about six lines more.
  UsePrinter(std::make_unique<TRecordingPrinter>(QSize(2000, 1500)));
  std::vector<TOtazky> qs = Numbered(4, 2);
  // Thirty x's followed by a hundred " slovo" wrap into more lines than one page holds.
  qs[2].Answers[0] = std::string(30, 'x');
  for (int i = 0; i < 100; ++i) qs[2].Answers[0] += " slovo";  // many lines: taller than a page
  OpenWith(qs);
  Set("seHDO", 0);
  Set("sePLO", 0);
  // With the summary turned off, job 0 is the paper. Zero margins make the usable height the whole
  // page but the footer.
  Check("chbHVysledky", false);
  Print();
  const TPrintJob& paper = Jobs().at(0);
  std::vector<std::vector<std::string>> pages;
  for (const auto& p : paper.Pages) pages.push_back(Texts(p));
  // At least three pages: the one before question 3, question 3's own page, and the page question
  // 4 starts.
  ASSERT_GE(pages.size(), 3u);
  // Every page begins with the heading line and the page number at its foot.
  for (size_t k = 0; k < pages.size(); ++k) {
    EXPECT_EQ(pages[k].front(), "Test: Zem\xECpis (Varianta: 1)");
    EXPECT_EQ(pages[k].back(), "Strana: " + std::to_string(k + 1));
  }
  // Question 3 fills a page of its own in smaller letters; question 4 starts the next.
  const auto pageOf = [&](const std::string& text) {
    for (size_t k = 0; k < pages.size(); ++k)
      if (std::find(pages[k].begin(), pages[k].end(), text) != pages[k].end()) return k;
    return pages.size();
  };
  const size_t third = pageOf("Ot\xE1zka 3");
  // Index 1, right after the heading, is "3)", so question 3 starts its page instead of splitting
  // across two.
  EXPECT_EQ(pages[third][1], "3)");
  EXPECT_EQ(pageOf("Ot\xE1zka 4"), third + 1);
  const int footH = printing::VyskaTextu("Strana: 1", fTisk->PismoStranka);
  // With top and bottom margins at 0, the bound is the page height less the footer's height and a
  // 20-pixel gap.
  for (const auto& page : paper.Pages) ExpectAboveTheFooter(page, 1500 - footH - 20);
  // Question 3 is printed below the question font's 12 points so that it fits one page, while
  // question 4 keeps the full 12.
  EXPECT_LT(StepWithText(paper.Pages[third], "Ot\xE1zka 3")->font.pointSizeF(), 12);
  EXPECT_EQ(StepWithText(paper.Pages[third + 1], "Ot\xE1zka 4")->font.pointSizeF(), 12);
}

TEST_F(Printing, AFirstBlockTooTallForPageOneStartsPageTwo) {
  UsePrinter(std::make_unique<TRecordingPrinter>(QSize(2000, 1500)));
  std::vector<TOtazky> qs = Numbered(1, 2);
  // Twelve long words make the question text taller than what page 1 has left under its header
  // lines.
  for (int i = 0; i < 12; ++i) qs[0].Text += " slovo" + std::to_string(i) + std::string(20, 'x');
  OpenWith(qs);
  Check("chbHVysledky", false);
  Print();
  const TPrintJob& paper = Jobs().at(0);
  ASSERT_EQ(paper.Pages.size(), 2u);
  // Page 1 holds only the heading, the three header lines and the footer; the question does not
  // start there.
  EXPECT_EQ(Texts(paper.Pages[0]), (std::vector<std::string>{"Test: Zem\xECpis (Varianta: 1)",
                                                             "Jm\xE9no:", "Datum:", "Hodnocen\xED:", "Strana: 1"}));
  // On page 2 the question label follows the heading straight away.
  EXPECT_EQ(Texts(paper.Pages[1])[1], "1)");
}

TEST_F(Printing, ALongKeyGoesOnOverTheNextPageOfTheSheetAndTheSummary) {
  UsePrinter(std::make_unique<TRecordingPrinter>(QSize(2000, 1500)));
  // Sixty questions and eight variants make the answer sheet and the summary longer than one
  // narrow page.
  OpenWith(Numbered(60));
  Check("chTiskVysledku", true);
  Set("sePVariant", 8);
  Print();
  const TPrintJob& sheet = Jobs().at(1);
  ASSERT_GT(sheet.Pages.size(), 1u);
  for (const auto& page : sheet.Pages) {
    // The heading is wider than the narrow sheet: it goes on onto a second line.
    EXPECT_EQ(Texts(page).at(0) + " " + Texts(page).at(1),
              "Test: Zem\xECpis (Varianta: 1 - Odpov\xEC"
              "di)");
    // All steps start above y 1450 on the 1500-pixel page.
    for (const TPrintStep& s : page) EXPECT_LT(s.y, 1450);
  }
  // The summary is always the last job of an action.
  const TPrintJob& summary = Jobs().back();
  ASSERT_GT(summary.Pages.size(), 1u);
  for (const auto& page : summary.Pages) {
    EXPECT_EQ(Texts(page).front(),
              "Test: Zem\xECpis (Odpov\xEC"
              "di)");
    for (const TPrintStep& s : page) EXPECT_LT(s.y, 1450);
  }
}

TEST_F(Printing, EachRoleKeepsItsOwnFontAndCancelChangesNothing) {
  OpenWith(Numbered(1));
  TFontSpec times;
  times.Name = "Nimbus Roman";
  times.Size = 20;
  times.Italic = true;
  times.Color = 0x0000FF;
  // The first font dialog to open returns this font; the next one, queued below, is cancelled.
  TFontDialog::QueueFont(times);
  Click(Find<TButton>(fTisk, "bPHlavicka"));
  TFontDialog::QueueCancel();
  Click(Find<TButton>(fTisk, "bPOtazky"));
  // The header font took the chosen font. Cancelling left the question font at its default: 12
  // points, bold.
  EXPECT_EQ(fTisk->PismoHlavicka, times);
  EXPECT_EQ(fTisk->PismoOtazky.Name, "Comic Sans MS");
  EXPECT_EQ(fTisk->PismoOtazky.Size, 12);
  EXPECT_TRUE(fTisk->PismoOtazky.Bold);
  // The last dialog shown was preset with the question role's current font.
  EXPECT_EQ(TFontDialog::Shown().back(), fTisk->PismoOtazky);  // the dialog was preset with the role
  // The header button itself now shows the chosen italic font.
  EXPECT_TRUE(Find<TButton>(fTisk, "bPHlavicka")->font().italic());

  Print();
  const auto& page = Jobs()[0].Pages[0];
  // The header lines such as this one print in the header font, so its size, italic and colour
  // come from the chosen font.
  const TPrintStep* name = StepWithText(page, "Jm\xE9no:");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->font.pointSize(), 20);
  EXPECT_TRUE(name->font.italic());
  EXPECT_EQ(name->color, QColor(255, 0, 0));
  const TPrintStep* heading = &page[0];
  // The heading and the answer labels keep their own default fonts, unaffected by the header
  // change.
  EXPECT_EQ(heading->font.pointSize(), 14);
  EXPECT_TRUE(heading->font.bold());
  EXPECT_EQ(StepWithText(page, "a)")->font.pointSize(), 10);
  EXPECT_EQ(StepWithText(page, "Ot\xE1zka 1")->font.pointSize(), 12);
}

TEST_F(Printing, EmptyFieldsTakeTheirValuesAndReopeningResetsOnlyTheCount) {
  OpenWith(Numbered(9));
  auto* copies = Find<TSpinEdit>(fTisk, "seKopii");
  auto* count = Find<TSpinEdit>(fTisk, "seOtazek");
  // Each field is emptied while it has focus, and then focus moves away, so the field's leave
  // handling fills it in.
  copies->setFocus();
  copies->SetText("");
  count->setFocus();
  // An emptied copy count becomes 1.
  EXPECT_EQ(copies->Text(), "1");
  count->SetText("");
  Find<TSpinEdit>(fTisk, "seVelObr")->setFocus();
  // An emptied question count becomes 9, this test's number of questions.
  EXPECT_EQ(count->Text(), "9");
  count->SetValue(4);
  Set("sePVariant", 3);
  // Hiding and reopening the screen sets the question count back to all 9 questions, while the
  // variant count keeps its 3.
  fTisk->hide();
  Open(fTisk);
  EXPECT_EQ(count->Text(), "9");
  EXPECT_EQ(Find<TSpinEdit>(fTisk, "sePVariant")->Text(), "3");
}

// 5000 mm margins, or side margins that leave the answers no column: a
// message, and no job at all rather than pages of white paper.
TEST_F(Printing, MarginsThatLeaveNoRoomForALineSayWhyAndPrintNothing) {
  OpenWith(Numbered(2));
  // Three pairs of top/bottom and left/right margins in mm, each checked on its own.
  for (const auto& [topBottom, leftRight] : {std::pair{5000, 5000}, std::pair{10, 98}, std::pair{145, 10}}) {
    // The message boxes are cleared on every pass, so each pass must show exactly one box of its
    // own.
    MessageBoxes::Clear();
    Set("seHDO", topBottom);
    Set("sePLO", leftRight);
    // Answer sheets are on, so the refusal covers them as well as the papers.
    Check("chTiskVysledku", true);
    Print();
    EXPECT_TRUE(Jobs().empty()) << topBottom << " " << leftRight;
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].Text,
              "Okraje nenech\xE1vaj\xED na str\xE1nce m\xEDsto ani pro jeden \xF8\xE1" "dek textu, nic se netiskne.");
  }
  // Margins that leave a line or more print.
  Set("seHDO", 140);
  Set("sePLO", 10);
  Print();
  EXPECT_FALSE(Jobs().empty());
}

TEST_F(Printing, ATestWithoutQuestionsPrintsNothingAndSaysWhy) {
  OpenWith(Numbered(2));
  Print();
  ASSERT_EQ(Jobs().size(), 2u);
  // Hiding first lets Open show the screen again with the test that now has no questions.
  fTisk->hide();
  CurrentTest.Questions.clear();
  Open(fTisk);
  Print();
  // No job is added to the two from the first print.
  EXPECT_EQ(Jobs().size(), 2u);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].Text,
            "Test nem\xE1 \x9E\xE1"
            "dn\xE9 ot\xE1zky, nen\xED co tisknout.");
}

std::string PictureBytes(const QImage& image, const char* format) {
  // The image is encoded into memory in the given format, and the encoded bytes are returned as a
  // string for writing to a file.
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter(&buffer, format).write(image);
  return bytes.toStdString();
}

// A printer on which the teacher clicks "Tisk" once more while the first job is drawn.
class TClickedAgain : public TRecordingPrinter {
 public:
  // Set by a test; runs at the start of the next job and is then cleared.
  std::function<void()> OnFirstJob;

 protected:
  void StartJob() override {
    // The base call runs first, so the job is already begun when the callback fires.
    TRecordingPrinter::StartJob();
    // Exchanging with nullptr clears the callback before it runs, so it fires only for the first
    // job and never for a later one.
    if (auto act = std::exchange(OnFirstJob, nullptr)) act();
  }
};

// A click as the window system queues it, delivered when events are next processed.
void QueueClick(QWidget* button) {
  // Aims at the centre of the button, in the button's own coordinates, with the global point
  // derived from it.
  const QPointF at(button->width() / 2.0, button->height() / 2.0);
  const QPointF global = button->mapToGlobal(at);
  // Posted events are queued, not sent, so the click reaches the button only when events are next
  // processed. Qt takes ownership of posted events and deletes them after delivery.
  QCoreApplication::postEvent(
      button, new QMouseEvent(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
  QCoreApplication::postEvent(
      button, new QMouseEvent(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
}

TEST_F(Printing, WhileItPrintsTheCursorIsBusyAndAClickOnTiskIsDropped) {
  auto clicked = std::make_unique<TClickedAgain>();
  TClickedAgain* p = clicked.get();
  UsePrinter(std::move(clicked));
  OpenWith(Numbered(2));
  TButton* tisk = Find<TButton>(fTisk, "bTisk");
  bool busy = false;
  // Runs while the first job is being drawn. It checks that the button is disabled and that the
  // wait cursor is shown, then queues a second click for later.
  p->OnFirstJob = [&] {
    EXPECT_FALSE(tisk->isEnabled());
    busy = QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
    QueueClick(tisk);
  };
  tisk->setFocus();
  Print();
  // Delivers the queued press and release now that the action has finished. The screen drops that
  // click, so only two jobs remain.
  QCoreApplication::processEvents();  // what the event loop does next
  EXPECT_TRUE(busy);
  // The override cursor is removed once the print ends, and the button is enabled again with focus
  // back on it.
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(Jobs().size(), 2u);
  EXPECT_TRUE(tisk->isEnabled());
  EXPECT_TRUE(tisk->hasFocus());
  // A click after the action prints again.
  QueueClick(tisk);
  QCoreApplication::processEvents();
  // A click queued after the action prints again and adds another paper and summary.
  EXPECT_EQ(Jobs().size(), 4u);
}

std::vector<const TPrintStep*> Pictures(const TPrintJob& job) {
  // Collects pointers to the picture steps of all pages, in page order.
  std::vector<const TPrintStep*> out;
  for (const auto& page : job.Pages)
    for (const TPrintStep& s : page)
      if (s.kind == TPrintStep::Picture) out.push_back(&s);
  return out;
}

TEST_F(Printing, PicturesOfAnyLoadableTypeAreScaledWhateverTheirNames) {
  QImage image(30, 20, QImage::Format_RGB32);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 30; ++x) image.setPixel(x, y, qRgb(x * 8, y * 12, (x * y) % 256));
  const std::string png = dir.File("obrazek.png");
  testsupport::WriteBytes(png, PictureBytes(image, "png"));
  const std::string jpg = dir.File("foto.jpg");
  testsupport::WriteBytes(jpg, PictureBytes(image, "jpeg"));
  // Saved as PNG under a JPEG name, as the test-taking screen shows it.
  const std::string named = dir.File("ulozeny.jpg");
  // PNG bytes under a .jpg name: the picture must load by its content, not by its file extension.
  testsupport::WriteBytes(named, PictureBytes(image, "png"));
  std::vector<TOtazky> qs = Numbered(4);
  qs[0].Picture = png;
  qs[1].Picture = dir.File("chybi.jpg");  // no such file: printed without a picture
  qs[2].Picture = jpg;
  qs[3].Picture = named;
  OpenWith(qs);
  // At size 3 a 30 x 20 picture prints at 90 x 60.
  Set("seVelObr", 3);
  Print();
  ASSERT_EQ(Jobs().size(), 2u);
  std::vector<QSize> sizes;
  for (const TPrintStep* s : Pictures(Jobs()[0])) sizes.push_back(s->pictureSize);
  // Three pictures print; the missing file adds no picture step and no message box.
  EXPECT_EQ(sizes, (std::vector<QSize>{QSize(90, 60), QSize(90, 60), QSize(90, 60)}));
  EXPECT_TRUE(Boxes().empty());
  // A picture that fits prints exactly as the resampler scales it.
  QImage scaled = LoadPicture(png);
  // The resampler's own output with the Mitchell kernel is the reference. Both images are
  // converted to RGB888 so that only pixel values are compared.
  genlib::ResampleBitmap(90, 60, genlib::rkMitchell, 0, scaled);
  EXPECT_EQ(Pictures(Jobs()[0])[0]->picture.convertToFormat(QImage::Format_RGB888),
            scaled.convertToFormat(QImage::Format_RGB888));
}

TEST_F(Printing, APictureThatFailsEndsTheActionNamingItAndDropsThePaperBegun) {
  QImage image(30, 20, QImage::Format_RGB32);
  image.fill(Qt::darkCyan);
  const std::string jpeg = PictureBytes(image, "jpeg");
  // The first 40 bytes of a real JPEG followed by 200 filler bytes.
  std::string damaged = jpeg.substr(0, 40) + std::string(200, '\x01');
  // A few hundred bytes whose header claims 30000 x 30000 pixels.
  std::string huge = jpeg;
  // The pixel size written into the copy is placed relative to the first "\xFF\xC0" marker found
  // in the encoded bytes.
  const size_t sof = huge.find("\xFF\xC0");
  ASSERT_NE(sof, std::string::npos);
  huge.replace(sof + 5, 4, "\x75\x30\x75\x30");
  const std::string broken = dir.File("obrazek.jpg");
  std::vector<TOtazky> qs = Numbered(3);
  qs[1].Picture = broken;
  OpenWith(qs);
  // Two variants with sheets would make five jobs, but the broken picture sits in question 2 of
  // the first paper.
  Set("sePVariant", 2);
  Check("chTiskVysledku", true);
  size_t jobs = 0;
  for (const std::string& bytes : {damaged, huge}) {
    testsupport::WriteBytes(broken, bytes);
    MessageBoxes::Clear();
    Print();
    // Each failing print leaves exactly one job, the paper begun and then aborted, never ended,
    // and one message naming the file.
    ASSERT_EQ(Jobs().size(), jobs + 1);
    EXPECT_TRUE(Jobs().back().Aborted);
    EXPECT_FALSE(Jobs().back().Ended);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_NE(Boxes()[0].Text.find(broken), std::string::npos) << Boxes()[0].Text;
    // Refused for its header alone, as the test-taking screen refuses it.
    if (bytes == huge) {
      EXPECT_EQ(Boxes()[0].Text, "'" + broken + "' is too large a picture (30000 x 30000 pixels)");
    }
    // After the abort the printer no longer reports a job in progress.
    EXPECT_FALSE(platform::Printer().Printing());
    // The next pass counts its job from here.
    jobs = Jobs().size();
  }
  // The printer is free: the next action prints.
  testsupport::WriteBytes(broken, jpeg);
  Print();
  // The good picture lets the full action through: two papers, two sheets and the summary, five
  // jobs in all.
  ASSERT_EQ(Jobs().size(), jobs + 5);
  EXPECT_TRUE(Jobs().back().Ended);
}

TEST_F(Printing, TransparentPartsOfAPicturePrintAsThePaperShowsThem) {
  QImage image(20, 10, QImage::Format_ARGB32);
  // The left half stays fully transparent and the right half is red.
  image.fill(Qt::transparent);
  for (int y = 0; y < 10; ++y)
    for (int x = 10; x < 20; ++x) image.setPixelColor(x, y, QColor(200, 0, 0));
  std::vector<TOtazky> qs = Numbered(1);
  qs[0].Picture = dir.File("pruhledny.png");
  testsupport::WriteBytes(qs[0].Picture, PictureBytes(image, "png"));
  OpenWith(qs);
  // At size 2 the 20 x 10 picture prints at 40 x 20. Pixel x 4 lies in the transparent half and
  // must print white, while x 36 keeps its red.
  Set("seVelObr", 2);
  Print();
  const std::vector<const TPrintStep*> pictures = Pictures(Jobs().at(0));
  ASSERT_EQ(pictures.size(), 1u);
  const QImage& printed = pictures[0]->picture;
  ASSERT_EQ(printed.size(), QSize(40, 20));
  EXPECT_EQ(printed.pixelColor(4, 10), QColor(Qt::white));
  EXPECT_EQ(printed.pixelColor(36, 10), QColor(200, 0, 0));
}

TEST_F(Printing, APictureTooLargeForThePageIsScaledDownOnceForEveryVariant) {
  // A small sheet, so that the pictures stay small: 1000 x 1400 pixels at 120 per inch.
  UsePrinter(std::make_unique<TRecordingPrinter>(QSize(1000, 1400), 120));
  QImage wide(100, 50, QImage::Format_RGB32);
  wide.fill(Qt::darkGreen);
  QImage tall(20, 200, QImage::Format_RGB32);
  tall.fill(Qt::darkBlue);
  std::vector<TOtazky> qs = Numbered(2);
  qs[0].Picture = dir.File("siroky.jpg");
  testsupport::WriteBytes(qs[0].Picture, PictureBytes(wide, "jpeg"));
  qs[1].Picture = dir.File("vysoky.png");
  testsupport::WriteBytes(qs[1].Picture, PictureBytes(tall, "png"));
  OpenWith(qs);
  // Two variants with the default summary give three jobs.
  Set("seVelObr", 10);  // 1000 x 500 and 200 x 2000 printer pixels
  Set("sePVariant", 2);
  Print();
  ASSERT_EQ(Jobs().size(), 3u);
  const std::vector<const TPrintStep*> first = Pictures(Jobs()[0]);
  ASSERT_EQ(first.size(), 2u);

  // No wider than from the answers' column to the right margin.
  const int L = printing::MarginPixels(1000, 10, printing::kSheetWidthMm);
  const int T = printing::MarginPixels(1400, 10, printing::kSheetHeightMm);
  // The widest allowed picture runs from its own x to the right margin. Its height (columnW + 1) /
  // 2 keeps the 2:1 shape with halves rounded up; for example, 801 gives 401.
  const int columnW = 1000 - L - first[0]->x;
  EXPECT_EQ(first[0]->pictureSize, QSize(columnW, (columnW + 1) / 2));
  // No taller than an empty page holds below its heading, its question and answers.
  const int titleH = printing::VyskaTextu("Test: Zem\xECpis", fTisk->PismoNadpis);
  const int footH = printing::VyskaTextu("Strana: 1", fTisk->PismoStranka);
  const int text =
      printing::VyskaTextu("Ot\xE1zka 2", fTisk->PismoOtazky) + 2 * printing::VyskaTextu("2.1", fTisk->PismoOdpovedi);
  // U is the page height less both margins, the heading, the footer, the 20-pixel gap, the
  // question and its two answers. The tall picture is cut to that height, and its width (U + 5) /
  // 10 keeps the 1:10 shape, rounded.
  const int U = 1400 - 2 * T - titleH - footH - 20 - text;
  EXPECT_EQ(first[1]->pictureSize, QSize((U + 5) / 10, U));
  for (const auto& page : Jobs()[0].Pages) ExpectAboveTheFooter(page, 1400 - T - footH - 20);

  // The second variant prints the very same scaled pictures.
  const std::vector<const TPrintStep*> second = Pictures(Jobs()[1]);
  ASSERT_EQ(second.size(), 2u);
  // Equal cache keys mean the second variant prints the same image data, so each picture was
  // scaled only once.
  EXPECT_EQ(second[0]->picture.cacheKey(), first[0]->picture.cacheKey());
  EXPECT_EQ(second[1]->picture.cacheKey(), first[1]->picture.cacheKey());
}

TEST_F(Printing, APhotoPrintsTurnedAsTakenAndACutBitmapOrCraftedJpegEndsTheAction) {
  // A phone photo lying on its side, tagged to be turned a quarter right.
  QImage photo(60, 30, QImage::Format_RGB32);
  photo.fill(Qt::darkGreen);
  std::vector<TOtazky> qs = Numbered(2);
  const std::string picture = dir.File("obrazek.jpg");
  // Orientation tag 6 on a 60 x 30 photo. Turned, it is 30 x 60, and at size 2 it prints at 60 x
  // 120.
  testsupport::WriteBytes(picture, testsupport::WithOrientation(testsupport::Encoded(photo, "jpeg"), 6));
  qs[1].Picture = picture;
  OpenWith(qs);
  Set("seVelObr", 2);
  Print();
  ASSERT_EQ(Jobs().size(), 2u);
  ASSERT_EQ(Pictures(Jobs()[0]).size(), 1u);
  EXPECT_EQ(Pictures(Jobs()[0])[0]->pictureSize, QSize(60, 120));
  // A correctly loaded photo shows no message.
  EXPECT_TRUE(Boxes().empty());

  // Half of a bitmap, and a progressive JPEG whose last scan repeats 2,000 times.
  const std::string bmp = testsupport::Encoded(photo, "bmp");
  // A 256 x 256 grey image, encoded as a progressive JPEG, whose last scan is repeated 2,000
  // times.
  QImage grey(256, 256, QImage::Format_Grayscale8);
  grey.fill(128);
  for (const std::string& bytes : {bmp.substr(0, bmp.size() / 2),
                                   testsupport::WithRepeatedLastScan(testsupport::Encoded(grey, "jpeg", true), 2000)}) {
    testsupport::WriteBytes(picture, bytes);
    MessageBoxes::Clear();
    const size_t before = Jobs().size();
    Print();
    // Each bad file ends the action with one aborted job.
    ASSERT_EQ(Jobs().size(), before + 1);
    EXPECT_TRUE(Jobs().back().Aborted);
    ASSERT_EQ(Boxes().size(), 1u);
    // rfind(..., 0) == 0 tests only that the message starts with the quoted path and "is not a
    // valid ".
    EXPECT_EQ(Boxes()[0].Text.rfind("'" + picture + "' is not a valid ", 0), 0u) << Boxes()[0].Text;
  }
}

}  // namespace
