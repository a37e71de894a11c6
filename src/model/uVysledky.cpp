/*
 * Records and grades one test run. PripravVysledky sizes the result to the run copy, ZapisKontrolu
 * stores each question's verdict and marks, SectiVysledky turns the entries into the two totals,
 * and Znamka maps the right total to a grade. Lookups past the stored entries read as a
 * never-checked question, so totals and grades still work on a result that was never prepared.
 */
#include "model/uVysledky.h"

#include <algorithm>

#include "platform/convert.h"

TVysledky RunResult;

void PripravVysledky(TVysledky& result, const TDTest& run) {
  // A negative answer count gives entries with no slots rather than an enormous size.
  const auto slots = static_cast<size_t>(std::max(run.AnswerCount, 0));
  result.Answers.assign(static_cast<size_t>(QuestionCount(run)), TVOtz{false, std::vector<bool>(slots, false)});
  result.RightCount = 0;
  result.WrongCount = 0;
}

bool KlicPlati(const std::vector<bool>& key, size_t i) { return i < key.size() && key[i]; }

bool ZnackySpravne(const std::vector<bool>& marks, const std::vector<bool>& key) {
  for (size_t i = 0; i < marks.size(); ++i) {
    // Only slots the pupil was shown are compared: marks {true, false} against key {true} is
    // right, because slot 1 is unmarked and lies past the key.
    if (marks[i] != KlicPlati(key, i)) return false;
  }
  return true;
}

void ZapisKontrolu(TVysledky& result, const TDTest& run, size_t i, const std::vector<bool>& marks) {
  if (i >= result.Answers.size() || i >= run.Questions.size()) return;
  TVOtz& entry = result.Answers[i];
  entry.Correct = ZnackySpravne(marks, run.Questions[i].Correct);
  entry.Marks = marks;
}

const TVOtz& VysledekOtazky(const TVysledky& result, size_t i) {
  // Its Correct is false and its Marks empty, so Oznaceno answers false for every slot of it.
  static const TVOtz unchecked;
  return i < result.Answers.size() ? result.Answers[i] : unchecked;
}

bool Oznaceno(const TVOtz& entry, size_t j) { return j < entry.Marks.size() && entry.Marks[j]; }

void SectiVysledky(TVysledky& result, const TDTest& run, int32_t mode) {
  int64_t right = 0, wrong = 0;
  for (size_t i = 0; i < run.Questions.size(); ++i) {
    int64_t amount = 0;
    if (mode == kGradingByErrors || mode == kGradingByPercent) amount = 1;
    else if (mode == kGradingByPoints) amount = run.Questions[i].Points;
    (VysledekOtazky(result, i).Correct ? right : wrong) += amount;
  }
  result.RightCount = static_cast<int32_t>(right);
  result.WrongCount = static_cast<int32_t>(wrong);
}

// Whole numbers: 15 of 24 is 62.5 and gives 62, where floating point lands a
// hair above the half and would give 63.
int64_t Procenta(int64_t right, int64_t questions) { return platform::DivRoundHalfEven(100 * right, questions); }

std::string Znamka(int32_t mode, int32_t limit1, int32_t limit2, int32_t limit3, int32_t limit4, int32_t right,
                   int32_t questions) {
  // In percent grading with limits 90, 75, 50, 30, 15 right of 24 gives 62, which first meets the
  // third limit: "3". In errors grading, 8 right of 10 is 2 errors, and limits 0, 1, 3, 5 also
  // give "3".
  const int32_t limits[] = {limit1, limit2, limit3, limit4};
  if (mode == kGradingByPoints || mode == kGradingByPercent) {
    const int64_t v = mode == kGradingByPoints ? right : (questions > 0 ? Procenta(right, questions) : 0);
    for (int g = 0; g < 4; ++g) {
      if (v >= limits[g]) return platform::IntToStr(g + 1);
    }
  } else {
    const int64_t errors = static_cast<int64_t>(questions) - right;
    for (int g = 0; g < 4; ++g) {
      if (errors <= limits[g]) return platform::IntToStr(g + 1);
    }
  }
  return "5";
}

std::string Znamka(const TDTest& grading, const TVysledky& result, const TDTest& run) {
  return Znamka(grading.GradingMode, grading.Limit1, grading.Limit2, grading.Limit3, grading.Limit4,
                result.RightCount, QuestionCount(run));
}
