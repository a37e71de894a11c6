// The run parameters: what every way of closing stores for the run.
#include "support/ScreenFixture.h"
#include "screens/uPZTest.h"

using namespace toolkit;

namespace {

class RunParameters : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // Each test starts from a current test of 2 answers and 25 questions; the checks below expect
    // the count's range to be 2 to 25 and its shown value to be 25.
    CurrentTest.AnswerCount = 2;
    SetQuestionCount(CurrentTest, 25);
    // Zero lies outside 2 to 25, so any value a test reads back must have been stored by the
    // dialog.
    RunQuestionCount = 0;
    // Each test gets a fresh dialog, and TearDown deletes it, so checkbox states cannot leak from
    // one test into the next.
    fPZTest = new TfPZTest();
  }

  void TearDown() override {
    delete fPZTest;
    fPZTest = nullptr;
    ScreenTest::TearDown();
  }

  // Shows the dialog modally; the pupil types the text (unless null) and presses Enter.
  void RunWith(const char* typed) {
    // The queued action runs once ShowModal has put the dialog up, and it closes the dialog with
    // Enter.
    TForm::QueueModal([typed](TForm& form) {
      auto* count = form.findChild<TSpinEdit*>(QStringLiteral("sePOtz"));
      // A null text leaves the shown value in place, while an empty text clears the editor and
      // types nothing.
      if (typed) {
        // The old text is selected and deleted first, so the typed characters replace "25" instead
        // of joining it: typing "7" gives "7", not "257".
        count->Editor()->selectAll();
        count->Editor()->del();
        QTest::keyClicks(count->Editor(), QString::fromLatin1(typed));
      }
      QTest::keyClick(count->Editor(), Qt::Key_Return);
    });
    fPZTest->ShowModal();
    EXPECT_FALSE(fPZTest->isVisible());
  }
};

TEST_F(RunParameters, ShowsAllQuestionsAndStoresWhatEnterConfirms) {
  TForm::QueueModal([](TForm& form) {
    auto* count = form.findChild<TSpinEdit*>(QStringLiteral("sePOtz"));
    EXPECT_EQ(count->Text(), "25");
    EXPECT_EQ(count->MinValue(), 2);
    EXPECT_EQ(count->MaxValue(), 25);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Parametry testu"));
    EXPECT_EQ(form.findChild<TLabel*>(QStringLiteral("Label1"))->text(), QStringLiteral("Počet otázek:"));
    EXPECT_EQ(form.findChild<TButton*>(QStringLiteral("Button1"))->text(), QStringLiteral("Pokračovat"));
    EXPECT_TRUE(form.findChild<TCheckBox*>(QStringLiteral("cbMichatOtz"))->isChecked());
    EXPECT_TRUE(form.findChild<TCheckBox*>(QStringLiteral("cbMichatOdp"))->isChecked());
    QTest::keyClick(count->Editor(), Qt::Key_Return);
  });
  fPZTest->ShowModal();
  EXPECT_EQ(TForm::ShownModals(), std::vector<std::string>{"fPZTest"});
  EXPECT_EQ(RunQuestionCount, 25);
  EXPECT_TRUE(ShuffleQuestions);
  EXPECT_TRUE(ShuffleAnswers);
}

TEST_F(RunParameters, EveryTypedCountEndsWithinTwoToN) {
  // Traced: "40" is above 25 and ends at 25; "1" ends at 2; an empty editor ends at 25; a lone "-"
  // ends at 2; "7" lies inside the range and stays 7.
  const std::pair<const char*, int32_t> cases[] = {{"40", 25}, {"1", 2}, {"", 25}, {"-", 2}, {"7", 7}};
  for (const auto& [typed, expected] : cases) {
    RunWith(typed);
    EXPECT_EQ(RunQuestionCount, expected) << "typed '" << typed << "'";
  }
  // A text that is no whole number, pasted past the typing filter.
  TForm::QueueModal([](TForm& form) {
    // SetText goes around the key filter, so a text that no typing could produce reaches the
    // dialog.
    form.findChild<TSpinEdit*>(QStringLiteral("sePOtz"))->SetText("abc");
    form.findChild<TButton*>(QStringLiteral("Button1"))->click();
  });
  fPZTest->ShowModal();
  // A text that is not a whole number ends at the minimum of 2.
  EXPECT_EQ(RunQuestionCount, 2);
}

TEST_F(RunParameters, TheCloseBoxStoresTooAndTheChecksCarryOver) {
  TForm::QueueModal([](TForm& form) {
    form.findChild<TSpinEdit*>(QStringLiteral("sePOtz"))->SetText("12");
    form.findChild<TCheckBox*>(QStringLiteral("cbMichatOtz"))->click();
    // Closing through the close box, not Enter, still stores 12 and the unchecked question
    // shuffle.
    form.Close();
  });
  fPZTest->ShowModal();
  EXPECT_EQ(RunQuestionCount, 12);
  EXPECT_FALSE(ShuffleQuestions);
  EXPECT_TRUE(ShuffleAnswers);

  // Esc cannot cancel: the dialog has no cancel button.
  TForm::QueueModal([](TForm& form) {
    // The dialog has no cancel button, so Esc leaves it showing.
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_TRUE(form.isVisible());
    auto* count = form.findChild<TSpinEdit*>(QStringLiteral("sePOtz"));
    // The number is reset to N at every showing; the checks are as left.
    EXPECT_EQ(count->Text(), "25");
    EXPECT_FALSE(form.findChild<TCheckBox*>(QStringLiteral("cbMichatOtz"))->isChecked());
  });
  fPZTest->ShowModal();
  EXPECT_EQ(RunQuestionCount, 25);
  EXPECT_FALSE(ShuffleQuestions);
}

}  // namespace
