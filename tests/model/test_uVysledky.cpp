// Grading without a window: the check of marks against the key, the totals and
// the grade in the three modes at every threshold, and all of it after the run
// copy's questions and answers were shuffled.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/uVysledky.h"
#include "support/TestDocument.h"

namespace {

// The grades of a run of n questions for each right total from n down to 0.
std::string Grades(int32_t mode, std::vector<int32_t> limits, int32_t n) {
  std::string out;
  for (int32_t right = n; right >= 0; --right) out += Znamka(mode, limits[0], limits[1], limits[2], limits[3], right, n);
  return out;
}

TEST(Grading, EveryThresholdOfEachModeEarnsItsGrade) {
  // Errors: at most 0, 1, 2, 3 wrong of 10.
  EXPECT_EQ(Grades(kGradingByErrors, {0, 1, 2, 3}, 10), "12345555555");
  // Points: at least 9, 7, 5, 3 (the right total is the sum of points).
  EXPECT_EQ(Grades(kGradingByPoints, {9, 7, 5, 3}, 10), "11223344555");
  // Percent of 8 questions: 100, 88 (87.5), 75, 62 (62.5), 50, 38 (37.5), 25, 12 (12.5), 0.
  EXPECT_EQ(Grades(kGradingByPercent, {88, 75, 50, 38}, 8), "112334555");
  EXPECT_EQ(Grades(kGradingByPercent, {89, 76, 51, 39}, 8), "123345555");
  // Any other mode grades as errors; thresholds out of order: the first that holds wins.
  EXPECT_EQ(Grades(7, {0, 1, 2, 3}, 10), "12345555555");
  EXPECT_EQ(Znamka(kGradingByErrors, 5, 0, 0, 0, 7, 10), "1");
  // Percent of no questions is 0.
  EXPECT_EQ(Znamka(kGradingByPercent, 1, 1, 1, 0, 0, 0), "4");
}

TEST(Grading, PercentRoundsHalvesToTheEvenNeighbourInWholeNumbers) {
  EXPECT_EQ(Procenta(7, 8), 88);   // 87.5
  EXPECT_EQ(Procenta(3, 8), 38);   // 37.5
  EXPECT_EQ(Procenta(1, 8), 12);   // 12.5
  EXPECT_EQ(Procenta(2, 3), 67);   // 66.67
  EXPECT_EQ(Procenta(15, 24), 62);  // 62.5, where floating point lands a hair above
  EXPECT_EQ(Procenta(9, 40), 22);   // 22.5
  EXPECT_EQ(Procenta(7, 30), 23);   // 23.33
  EXPECT_EQ(Znamka(kGradingByPercent, 63, 62, 0, 0, 15, 24), "2");
}

TEST(Grading, MarksMustEqualTheKeySlotBySlot) {
  EXPECT_TRUE(ZnackySpravne({false, true, false}, {false, true, false}));
  EXPECT_FALSE(ZnackySpravne({false, false, false}, {false, true, false}));  // a correct answer left unmarked
  EXPECT_FALSE(ZnackySpravne({true, true, false}, {false, true, false}));    // one mark too many
  EXPECT_TRUE(ZnackySpravne({false, false}, {false, false}));                // no correct answer: no mark
  EXPECT_FALSE(ZnackySpravne({true, false}, {false, false}));
  EXPECT_FALSE(ZnackySpravne({false, true}, {false}));  // a slot past the key is not correct
}

// Twelve questions, each with its own points and its one correct answer
// named "ano", drawn as six in a shuffled order with shuffled answers.
class ShuffledRun : public ::testing::Test {
 protected:
  void SetUp() override {
    TestDocument t;
    t.Answers(4).Grading(kGradingByPoints, 40, 30, 20, 10);
    for (int q = 1; q <= 12; ++q) {
      t.Question("Q" + std::to_string(q), {"ne1", "ano", "ne2", "ne3"}, {false, true, false, false}, q * q);
    }
    CurrentTest = t;
    // A draw that left the first six in their places and order would hide
    // which copy the points come from.
    do PrepareRun(6, true, true);
    while (Texts(RunTest) == std::vector<std::string>{"Q1", "Q2", "Q3", "Q4", "Q5", "Q6"});
    PripravVysledky(RunResult, RunTest);
  }

  static std::vector<std::string> Texts(const TDTest& t) {
    std::vector<std::string> out;
    for (const TOtazky& q : t.Questions) out.push_back(q.Text);
    return out;
  }

  // The pupil's marks on question i of the run: "ano" marked, or a wrong one.
  static std::vector<bool> Answer(size_t i, bool right) {
    std::vector<bool> marks;
    for (const std::string& a : RunTest.Questions[i].Answers) marks.push_back(right ? a == "ano" : a == "ne2");
    return marks;
  }
};

TEST_F(ShuffledRun, TotalsAndGradeFollowTheRunCopy) {
  ASSERT_EQ(RunResult.Answers.size(), 6u);
  for (const TVOtz& v : RunResult.Answers) EXPECT_EQ(v, (TVOtz{false, {false, false, false, false}}));

  // Questions 0, 2 and 4 of the run right, 1 wrong, 3 checked right then wrong, 5 never checked.
  int32_t right = 0, wrong = 0;
  for (size_t i = 0; i < 6; ++i) {
    const bool isRight = i % 2 == 0;
    if (i < 5) ZapisKontrolu(RunResult, RunTest, i, Answer(i, isRight || i == 3));
    if (i == 3) ZapisKontrolu(RunResult, RunTest, i, Answer(i, false));
    (isRight ? right : wrong) += RunTest.Questions[i].Points;
  }
  EXPECT_EQ(RunResult.Answers[3].Marks, Answer(3, false));
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(RunResult.Answers[i].Correct, i % 2 == 0) << i;

  SectiVysledky(RunResult, RunTest, kGradingByPoints);
  EXPECT_EQ(RunResult.RightCount, right);
  EXPECT_EQ(RunResult.WrongCount, wrong);
  const std::string byPoints = right >= 40 ? "1" : right >= 30 ? "2" : right >= 20 ? "3" : right >= 10 ? "4" : "5";
  EXPECT_EQ(Znamka(CurrentTest, RunResult, RunTest), byPoints);

  SectiVysledky(RunResult, RunTest, kGradingByErrors);
  EXPECT_EQ(RunResult.RightCount, 3);
  EXPECT_EQ(RunResult.WrongCount, 3);
  CurrentTest = TestDocument().Grading(kGradingByPercent, 90, 75, 50, 25);  // 50 percent
  EXPECT_EQ(Znamka(CurrentTest, RunResult, RunTest), "3");
  SectiVysledky(RunResult, RunTest, 7);
  EXPECT_EQ(RunResult.RightCount, 0);
  EXPECT_EQ(RunResult.WrongCount, 0);
}

}  // namespace
