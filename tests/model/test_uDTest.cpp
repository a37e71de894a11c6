// The test document: question operations, NewTest and the run copy.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <utility>

#include "model/uDTest.h"
#include "support/TestDocument.h"

namespace {

// Every answer is the question text plus its index ("A0", "A1", "A2" for text "A" with 3 answers),
// and only the first is marked correct. Tests can therefore compare whole questions with ==, and
// still recognise each answer and its flag after shuffling.
TOtazky Question(const std::string& text, int32_t points, int32_t answers) {
  TOtazky q;
  q.Text = text;
  q.Picture = "/obr/" + text + ".jpg";
  q.Points = points;
  for (int32_t i = 0; i < answers; ++i) {
    q.Answers.push_back(text + std::to_string(i));
    q.Correct.push_back(i == 0);
  }
  return q;
}

// Sets the answer count before adding questions of that same size, so every document built here
// starts out keeping the answers-per-question rule that ExpectInvariant checks.
TDTest TestOf(std::initializer_list<std::pair<const char*, int32_t>> questions, int32_t answers = 3) {
  TestDocument t;
  t.Answers(answers);
  for (auto [text, points] : questions) t.Question(Question(text, points, answers));
  return t;
}

std::vector<std::string> Texts(const TDTest& t) {
  std::vector<std::string> out;
  for (const auto& q : t.Questions) out.push_back(q.Text);
  return out;
}

std::vector<int32_t> Points(const TDTest& t) {
  std::vector<int32_t> out;
  for (const auto& q : t.Questions) out.push_back(q.Points);
  return out;
}

// The rule every operation must keep: each question has exactly AnswerCount answers and
// AnswerCount correct flags. It is checked after any change to the question count or the answer
// count.
void ExpectInvariant(const TDTest& t) {
  for (const auto& q : t.Questions) {
    EXPECT_EQ(q.Answers.size(), static_cast<size_t>(t.AnswerCount));
    EXPECT_EQ(q.Correct.size(), static_cast<size_t>(t.AnswerCount));
  }
}

// Points are not looked at here. Callers check them on their own, because inserted questions take
// their points from a neighbour rather than starting at zero.
bool IsEmptyQuestion(const TOtazky& q) {
  return q.Text.empty() && q.Picture.empty() &&
         std::all_of(q.Answers.begin(), q.Answers.end(), [](const std::string& a) { return a.empty(); }) &&
         std::none_of(q.Correct.begin(), q.Correct.end(), [](bool c) { return c; });
}

// The process-wide records start empty and are reset around every test here.
class RunFixture : public ::testing::Test {
 protected:
  // CurrentTest and RunTest are process-wide, so each test starts from default-constructed records
  // and cannot see documents left by another test.
  void SetUp() override {
    CurrentTest = TDTest();
    RunTest = TDTest();
  }
  // Clears the records again and drops the injected seed source. Tests outside this fixture, such
  // as Globals.StartEmpty, then find empty records and unseeded shuffling whatever order the tests
  // run in.
  void TearDown() override {
    SetUp();
    SetRunSeedSource(nullptr);
  }
};

}  // namespace

// Before any fixture touches them, the globals equal default-constructed records, and all run
// options are off or empty.
TEST(Globals, StartEmpty) {
  EXPECT_EQ(CurrentTest, TDTest());
  EXPECT_EQ(RunTest, TDTest());
  EXPECT_FALSE(CurrentTest.Exists);
  EXPECT_EQ(CurrentTest.AnswerCount, 0);
  EXPECT_EQ(RunQuestionCount, 0);
  EXPECT_FALSE(ShuffleQuestions);
  EXPECT_FALSE(ShuffleAnswers);
  EXPECT_EQ(EnteredPassword, "");
}

// Growing from 2 to 4 keeps A and B unchanged and appends empty questions with 0 points. Cutting
// keeps only the first questions, and a negative count acts like 0.
TEST(QuestionCountTest, SetQuestionCountGrowsWithEmptyQuestionsAndCuts) {
  TDTest t = TestOf({{"A", 2}, {"B", 3}});
  SetQuestionCount(t, 4);
  EXPECT_EQ(QuestionCount(t), 4);
  EXPECT_EQ(t.Questions[1], Question("B", 3, 3));
  EXPECT_TRUE(IsEmptyQuestion(t.Questions[3]));
  EXPECT_EQ(t.Questions[3].Points, 0);
  ExpectInvariant(t);

  SetQuestionCount(t, 1);
  EXPECT_EQ(Texts(t), std::vector<std::string>{"A"});
  SetQuestionCount(t, 0);
  EXPECT_EQ(QuestionCount(t), 0);
  SetQuestionCount(t, -3);
  EXPECT_EQ(QuestionCount(t), 0);
}

// ResizeAnswers follows AnswerCount as set directly on the document. Going from 3 to 5 keeps the
// three answers and flags and pads with "" and false. Going back to 3 drops the padding, so the
// questions equal what Question built.
TEST(QuestionCountTest, ResizeAnswersKeepsWhatFitsAndPadsWithEmpty) {
  TDTest t = TestOf({{"A", 1}, {"B", 1}}, 3);
  t.Questions[1].Correct = {false, true, true};
  t.AnswerCount = 5;
  ResizeAnswers(t);
  ExpectInvariant(t);
  for (const auto& q : t.Questions) {
    EXPECT_EQ(q.Answers[0], q.Text + "0");
    EXPECT_EQ(q.Answers[2], q.Text + "2");
    EXPECT_EQ(q.Answers[3], "");
    EXPECT_EQ(q.Answers[4], "");
    EXPECT_FALSE(q.Correct[3]);
    EXPECT_FALSE(q.Correct[4]);
  }
  EXPECT_EQ(t.Questions[1].Correct, (std::vector<bool>{false, true, true, false, false}));

  t.AnswerCount = 3;
  ResizeAnswers(t);
  EXPECT_EQ(t.Questions[0], Question("A", 1, 3));
  EXPECT_EQ(t.Questions[1].Correct, (std::vector<bool>{false, true, true}));
}

// An appended question is empty, has 0 points and gets the document's AnswerCount slots (4 here).
TEST(QuestionEditing, AppendQuestionAddsAnEmptyQuestionWithZeroPoints) {
  TDTest t = TestOf({{"A", 5}}, 4);
  AppendQuestion(t);
  ASSERT_EQ(QuestionCount(t), 2);
  EXPECT_TRUE(IsEmptyQuestion(t.Questions[1]));
  EXPECT_EQ(t.Questions[1].Points, 0);
  ExpectInvariant(t);
}

// The new question takes the points of the question already in that slot. Inserting at 0 before A
// (2 points) gives 2, 2, 3; inserting at 2 before B (3 points) gives a second 3.
TEST(QuestionEditing, InsertQuestionKeepsThePointsOfTheSlot) {
  TDTest t = TestOf({{"A", 2}, {"B", 3}});
  InsertQuestion(t, 0);
  EXPECT_EQ(Texts(t), (std::vector<std::string>{"", "A", "B"}));
  EXPECT_EQ(Points(t), (std::vector<int32_t>{2, 2, 3}));
  EXPECT_TRUE(IsEmptyQuestion(t.Questions[0]));
  EXPECT_EQ(t.Questions[1], Question("A", 2, 3));
  ExpectInvariant(t);

  InsertQuestion(t, 2);
  EXPECT_EQ(Texts(t), (std::vector<std::string>{"", "A", "", "B"}));
  EXPECT_EQ(Points(t), (std::vector<int32_t>{2, 2, 3, 3}));
}

// Index 2 is one past the end and is refused for insertion too, so InsertQuestion cannot append.
// On an empty test, even index 0 is outside the questions.
TEST(QuestionEditing, IndexOutsideTheQuestionsChangesNothing) {
  const TDTest before = TestOf({{"A", 2}, {"B", 3}});
  for (int32_t index : {-1, 2, 100, INT32_MIN, INT32_MAX}) {
    TDTest t = before;
    InsertQuestion(t, index);
    EXPECT_EQ(t, before) << index;
    DeleteQuestion(t, index);
    EXPECT_EQ(t, before) << index;
  }
  TDTest empty;
  InsertQuestion(empty, 0);
  DeleteQuestion(empty, 0);
  EXPECT_EQ(empty, TDTest());
}

// Deleting moves the later questions up one slot each and keeps their content; deleting the last
// one leaves zero questions.
TEST(QuestionEditing, DeleteQuestionMovesTheRestUp) {
  TDTest t = TestOf({{"A", 1}, {"B", 2}, {"C", 3}});
  DeleteQuestion(t, 0);
  EXPECT_EQ(t.Questions, (std::vector<TOtazky>{Question("B", 2, 3), Question("C", 3, 3)}));
  DeleteQuestion(t, 1);
  EXPECT_EQ(Texts(t), std::vector<std::string>{"B"});
  DeleteQuestion(t, 0);
  EXPECT_EQ(QuestionCount(t), 0);
}

// None of these operations sets or clears Changed, whichever value it had before.
TEST(QuestionEditing, OperationsLeaveChangedAlone) {
  for (bool changed : {false, true}) {
    TDTest t = TestOf({{"A", 1}, {"B", 2}});
    t.Changed = changed;
    AppendQuestion(t);
    InsertQuestion(t, 1);
    DeleteQuestion(t, 0);
    SetQuestionCount(t, 5);
    ResizeAnswers(t);
    EXPECT_EQ(t.Changed, changed);
  }
}

// NewTest touches only some header fields and question 0, which becomes empty with 1 point.
// AnswerCount, grading, the limits, test time, navigation and every later question stay as they
// were.
TEST_F(RunFixture, NewTestResetsTheHeaderAndTheFirstQuestionOnly) {
  CurrentTest = TestOf({{"A", 7}, {"B", 8}}, 4);
  TDTest& t = CurrentTest;
  t.Name = "Stara";
  t.MultipleCorrect = true;
  t.GradingMode = 1;
  t.Limit1 = 9;
  t.Limit2 = 8;
  t.Limit3 = 7;
  t.Limit4 = 6;
  t.QuestionTimeLimit = 99;
  t.TestTimeLimit = 15;
  t.FileName = "/tmp/a.sst";
  t.Scrambled = true;
  t.PasswordRequired = true;
  t.EditPassword = "heslo";
  t.ShowCorrectAnswers = false;
  t.FreeNavigation = true;
  const TOtazky second = t.Questions[1];

  NewTest();

  EXPECT_EQ(t.Name, "");
  EXPECT_FALSE(t.MultipleCorrect);
  EXPECT_EQ(t.QuestionTimeLimit, 30);
  EXPECT_TRUE(t.Exists);
  EXPECT_TRUE(t.Changed);
  EXPECT_EQ(t.FileName, "");
  EXPECT_FALSE(t.Scrambled);
  EXPECT_FALSE(t.PasswordRequired);
  EXPECT_EQ(t.EditPassword, "");
  EXPECT_TRUE(t.ShowCorrectAnswers);
  EXPECT_TRUE(IsEmptyQuestion(t.Questions[0]));
  EXPECT_EQ(t.Questions[0].Points, 1);
  // Left for the properties screen.
  EXPECT_EQ(t.AnswerCount, 4);
  EXPECT_TRUE(t.FreeNavigation);
  EXPECT_EQ(t.GradingMode, 1);
  EXPECT_EQ(std::vector<int32_t>({t.Limit1, t.Limit2, t.Limit3, t.Limit4}), std::vector<int32_t>({9, 8, 7, 6}));
  EXPECT_EQ(t.TestTimeLimit, 15);
  EXPECT_EQ(t.Questions[1], second);
  ExpectInvariant(t);
}

// With no questions, NewTest sets the header but adds no question.
TEST_F(RunFixture, NewTestWithoutQuestionsSetsTheHeader) {
  NewTest();
  EXPECT_TRUE(CurrentTest.Exists);
  EXPECT_EQ(CurrentTest.QuestionTimeLimit, 30);
  EXPECT_EQ(QuestionCount(CurrentTest), 0);
}

namespace {
// Five questions A to E worth 1 to 5 points, with four answers each. C gets two correct answers,
// so copies must carry multi-answer flags.
void FillCurrentTest() {
  CurrentTest = TestOf({{"A", 1}, {"B", 2}, {"C", 3}, {"D", 4}, {"E", 5}}, 4);
  CurrentTest.Name = "Pokus";
  CurrentTest.MultipleCorrect = true;
  CurrentTest.QuestionTimeLimit = 45;
  CurrentTest.GradingMode = 2;
  CurrentTest.TestTimeLimit = 10;
  CurrentTest.FreeNavigation = true;
  CurrentTest.Questions[2].Correct = {true, false, true, false};
}
}  // namespace

// With nothing shuffled, the run copy takes the first N questions unchanged. Only Name,
// AnswerCount, MultipleCorrect and QuestionTimeLimit come from the header; the rest keep their
// defaults. A count of 0 gives an empty run copy.
TEST_F(RunFixture, PrepareRunInOrderTakesTheFirstQuestions) {
  FillCurrentTest();
  PrepareRun(3, false, false);
  EXPECT_EQ(RunTest.Name, "Pokus");
  EXPECT_EQ(RunTest.AnswerCount, 4);
  EXPECT_TRUE(RunTest.MultipleCorrect);
  EXPECT_EQ(RunTest.QuestionTimeLimit, 45);
  // No other header field is written.
  EXPECT_EQ(RunTest.GradingMode, 0);
  EXPECT_EQ(RunTest.TestTimeLimit, 0);
  EXPECT_FALSE(RunTest.FreeNavigation);
  EXPECT_FALSE(RunTest.Exists);
  ASSERT_EQ(QuestionCount(RunTest), 3);
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(RunTest.Questions[i], CurrentTest.Questions[i]);

  PrepareRun(0, true, true);
  EXPECT_EQ(QuestionCount(RunTest), 0);
}

// Each shuffled run of 5 is a permutation of A to E, and each question equals its source. Drawing
// 2 never repeats a question.
TEST_F(RunFixture, PrepareRunShuffledTakesDistinctQuestions) {
  FillCurrentTest();
  std::set<std::vector<std::string>> orders;
  for (int run = 0; run < 50; ++run) {
    PrepareRun(5, true, false);
    ASSERT_EQ(QuestionCount(RunTest), 5);
    std::vector<std::string> texts = Texts(RunTest);
    orders.insert(texts);
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::string>{"A", "B", "C", "D", "E"}));
    for (const auto& q : RunTest.Questions) {
      auto it = std::find_if(CurrentTest.Questions.begin(), CurrentTest.Questions.end(),
                             [&](const TOtazky& s) { return s.Text == q.Text; });
      EXPECT_EQ(q, *it);
    }

    PrepareRun(2, true, false);
    ASSERT_EQ(QuestionCount(RunTest), 2);
    EXPECT_NE(RunTest.Questions[0].Text, RunTest.Questions[1].Text);
  }
  // 120 orders are possible; fifty draws giving one order means no shuffling.
  EXPECT_GT(orders.size(), 1u);
}

// Shuffling answers may reorder them but must keep each answer paired with its correct flag. The
// multiset of (answer, flag) pairs per question proves this whatever the order.
TEST_F(RunFixture, PrepareRunShuffledAnswersKeepTheirFlags) {
  FillCurrentTest();
  const TDTest source = CurrentTest;
  std::set<std::vector<std::string>> orders;
  for (int run = 0; run < 50; ++run) {
    PrepareRun(5, false, true);
    ASSERT_EQ(QuestionCount(RunTest), 5);
    ExpectInvariant(RunTest);
    for (size_t i = 0; i < 5; ++i) {
      const TOtazky& q = RunTest.Questions[i];
      const TOtazky& s = source.Questions[i];
      EXPECT_EQ(q.Text, s.Text);
      EXPECT_EQ(q.Picture, s.Picture);
      EXPECT_EQ(q.Points, s.Points);
      std::multiset<std::pair<std::string, bool>> got, want;
      for (size_t j = 0; j < q.Answers.size(); ++j) got.insert({q.Answers[j], q.Correct[j]});
      for (size_t j = 0; j < s.Answers.size(); ++j) want.insert({s.Answers[j], s.Correct[j]});
      EXPECT_EQ(got, want);
      orders.insert(q.Answers);
    }
  }
  // 50 runs times 5 questions give 250 answer lists; more than 5 distinct lists means answers are
  // reordered, not just copied.
  EXPECT_GT(orders.size(), 5u);
  // The run copy owns its answers: the current test keeps its order.
  EXPECT_EQ(CurrentTest, source);
}

// Shuffled answers take every order equally often, so a pupil cannot count on
// the correct answer standing where it was written: over many runs with 2 to 5
// answers every order appears, and the chi-square of the order counts stays
// within the bounds of a uniform draw (seeded, so the check repeats exactly).
TEST_F(RunFixture, ShuffledAnswersTakeEveryOrderEquallyOften) {
  // Every run draws seeds 1, 2, 3 and so on, so the same counts and the same chi-square come out
  // each time the test runs.
  uint64_t seed = 0;
  SetRunSeedSource([&seed] { return ++seed; });
  constexpr int kQuestions = 50;
  constexpr int kPerOrder = 200;
  for (int32_t answers = 2; answers <= 5; ++answers) {
    TestDocument t;
    t.Answers(answers);
    for (int i = 0; i < kQuestions; ++i) t.Question(Question("Q", 1, answers));
    CurrentTest = t;
    // orderCount is answers factorial, for example 5 answers give 120 orders, 24,000 draws and 480
    // runs of 50 questions.
    int orderCount = 1;
    for (int k = 2; k <= answers; ++k) orderCount *= k;
    const int draws = orderCount * kPerOrder;

    std::map<std::vector<std::string>, int> counts;
    // Because 200 is a multiple of 50, the draws divide evenly into runs: 2 answers take 8 runs
    // and 400 draws.
    for (int run = 0; run * kQuestions < draws; ++run) {
      PrepareRun(kQuestions, false, true);
      for (const TOtazky& q : RunTest.Questions) {
        ++counts[q.Answers];
        // The correct answer moves with its text.
        for (size_t j = 0; j < q.Answers.size(); ++j) EXPECT_EQ(q.Correct[j], q.Answers[j] == "Q0");
      }
    }
    // Every one of the answers-factorial orders must occur at least once, so no order is left out.
    ASSERT_EQ(static_cast<int>(counts.size()), orderCount) << answers << " answers";

    int total = 0;
    for (const auto& [order, count] : counts) total += count;
    // total equals draws, so expected is 200 for every answer count.
    const double expected = static_cast<double>(total) / orderCount;
    double chi2 = 0;
    for (const auto& [order, count] : counts) chi2 += (count - expected) * (count - expected) / expected;
    // Wilson-Hilferty bounds for orderCount - 1 degrees of freedom, 3.5 sigma wide.
    const double df = orderCount - 1;
    // Wilson-Hilferty approximation of a chi-square quantile for df degrees of freedom. For df 1
    // and z 3.5: 1 - 0.222 + 3.5 * 0.471 = 2.428, and cubed about 14.3.
    const auto bound = [df](double z) { return df * std::pow(1 - 2 / (9 * df) + z * std::sqrt(2 / (9 * df)), 3); };
    EXPECT_LT(chi2, bound(3.5)) << answers << " answers";
    // For small df the lower bound comes out negative (about -0.66 when df is 1), so it is clamped
    // at 0. A chi-square below the bound would mean counts too even to be random.
    EXPECT_GT(chi2, std::max(0.0, bound(-3.5))) << answers << " answers";
  }
}

// Asking for more questions than the current test has (6 of 5), or a negative count, leaves the
// previous run copy exactly as it was.
TEST_F(RunFixture, PrepareRunAboveTheQuestionCountKeepsTheRunCopy) {
  FillCurrentTest();
  PrepareRun(2, false, false);
  const TDTest before = RunTest;
  PrepareRun(6, true, true);
  EXPECT_EQ(RunTest, before);
  PrepareRun(-1, false, false);
  EXPECT_EQ(RunTest, before);
}
