#pragma once
// The run result and its grading: what the test-taking screen records for each
// asked question, the check of the pupil's marks against the key, the two
// totals and the grade. Plain functions over the run copy, so that grading is
// tested without a window.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "model/uDTest.h"

// The outcome of one asked question.
struct TVOtz {
  bool Correct = false;     // at its last check every mark matched the key
  std::vector<bool> Marks;  // the pupil's marks at the last check, one per answer slot as shown

  bool operator==(const TVOtz&) const = default;
};

// The outcome of one run; the evaluation screen fills the two totals.
struct TVysledky {
  int32_t RightCount = 0;      // right questions, or the sum of their points in points grading
  int32_t WrongCount = 0;      // the same for wrong questions
  std::vector<TVOtz> Answers;  // one per question of the run copy, in its order
};

// The run result: reset at the start of every run, kept until the next one.
extern TVysledky RunResult;

// The reset at the start of a run: one entry per question of run, each wrong
// and with all of run's answer slots unmarked; both totals 0.
void PripravVysledky(TVysledky& result, const TDTest& run);

// Whether slot i of a key is a correct answer; slots past the key are not.
bool KlicPlati(const std::vector<bool>& key, size_t i);

// The check of one question: right when the marks equal the key slot by slot.
// There is no partial credit: a correct answer left unmarked makes it wrong,
// and a key without a correct answer is matched only by no mark at all.
bool ZnackySpravne(const std::vector<bool>& marks, const std::vector<bool>& key);

// Records the check of question i of the run: its verdict and a copy of the
// marks, over any earlier check. A question the result does not hold is left be.
void ZapisKontrolu(TVysledky& result, const TDTest& run, size_t i, const std::vector<bool>& marks);

// The entry of question i; one the result does not reach counts as never
// checked: wrong and unmarked.
const TVOtz& VysledekOtazky(const TVysledky& result, size_t i);

// Whether answer slot j of an entry was marked.
bool Oznaceno(const TVOtz& entry, size_t j);

// The two totals over the questions of the run copy: in errors and percent
// grading each question counts 1, in points grading its points in the run
// copy; any other mode counts nothing. A never-checked question is wrong.
void SectiVysledky(TVysledky& result, const TDTest& run, int32_t mode);

// 100 / N * R rounded to the nearest whole number, halves to the even one.
int64_t Procenta(int64_t right, int64_t questions);

// The grade "1" to "5" for a grading mode (0 errors, 1 points, 2 percent, any
// other value as errors), its four thresholds, the right total and the number
// of questions; the first threshold that holds wins.
std::string Znamka(int32_t mode, int32_t limit1, int32_t limit2, int32_t limit3, int32_t limit4, int32_t right,
                   int32_t questions);

// The grade of a run by a test's grading.
std::string Znamka(const TDTest& grading, const TVysledky& result, const TDTest& run);
