#include "printing/PrintLayout.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "model/uDApp.h"
#include "model/uDTest.h"
#include "platform/convert.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/qtgui/printer.h"
#include "platform/qtgui/qtext.h"

namespace printing {

using platform::Printer;

namespace {

const char kCrLf[] = "\r\n";

// The widest question number and answer letter give the columns' widths.
const char kNumberColumn[] = "999.)";
const char kLetterColumn[] = "a.)";

// Printer pixels. Under the header lines of a question paper a gap, across
// which the rule runs this far above the first question, with this pen.
constexpr int kHeaderGap = 20;
constexpr int kRuleAbove = 15;
constexpr int kRulePen = 2;
// The page footer stands this far above the bottom margin's line (less its
// own height), and the questions stop this far above that line.
constexpr int kFooterRaise = 10;
constexpr int kFooterClearance = 20;
// How far a question block that an empty page does not hold may shrink.
constexpr double kSmallestScale = 0.05;

// A role font, at a fraction of its size where a question block is made
// smaller to fit its page.
struct TFace {
  const TFontSpec& spec;
  double scale = 1;
};

void SelectFont(const TFace& face) {
  QFont font = platform::PointFont(face.spec);
  if (face.scale != 1) font.setPointSizeF(font.pointSizeF() * face.scale);
  Printer().SetFont(font, platform::ColorOf(face.spec));
}

void Draw(const TFace& face, int x, int y, const std::string& text) {
  SelectFont(face);
  Printer().TextOut(x, y, platform::ToQString(text));
}

int Height(const std::string& text, const TFace& face) {
  SelectFont(face);
  return Printer().TextHeight(platform::ToQString(text));
}

int Width(const std::string& text, const TFace& face) {
  SelectFont(face);
  return Printer().TextWidth(platform::ToQString(text));
}

// How many characters from the start of a word wider than maxWidth fit
// within it; at least one, so that every line takes some. A CR LF pair
// stays together.
size_t FittingPart(const std::string& word, int maxWidth, const TFace& face) {
  size_t lo = 1, hi = word.size() - 1;
  while (lo < hi) {
    const size_t mid = (lo + hi + 1) / 2;
    if (Width(word.substr(0, mid), face) <= maxWidth) lo = mid;
    else hi = mid - 1;
  }
  if (word[lo - 1] == '\r' && word[lo] == '\n') lo = lo > 1 ? lo - 1 : lo + 1;
  return lo;
}

std::string Wrap(const std::string& text, int maxWidth, const TFace& face) {
  std::string rest = text, lines, line;
  auto close = [&] {
    lines = lines.empty() ? std::string(platform::TrimControls(line))
                          : std::string(platform::TrimControls(lines)) + kCrLf + line;
  };
  while (!rest.empty()) {
    const size_t blank = rest.find(' ');
    const size_t c = blank == std::string::npos ? rest.size() : blank + 1;
    std::string word = rest.substr(0, blank == std::string::npos ? rest.size() : blank);
    if (Width(line + word, face) <= maxWidth) {
      line += rest.substr(0, c);
    } else {
      close();
      // A word wider than a whole line (a web address) breaks at the right
      // margin, so that none of it runs off the paper.
      while (word.size() > 1 && Width(word, face) > maxWidth) {
        const size_t part = FittingPart(word, maxWidth, face);
        line = word.substr(0, part);
        close();
        word.erase(0, part);
      }
      line = word + (blank == std::string::npos ? "" : " ");
    }
    rest.erase(0, c);
  }
  close();
  return lines;
}

int DrawLines(const std::string& text, const TFace& face, int x, int y) {
  const int h = Height(text, face);
  const int n = VratPR(text);
  for (int k = 1; k <= n; ++k) Draw(face, x, y + (k - 1) * h, VratRN(text, k));
  return n;
}

// The page geometry of one print action.
struct TPage {
  int PW = 0, PH = 0;  // printable area
  int L = 0, T = 0;    // left/right and top/bottom margins
  int W = 0;           // text width
  std::string H;       // heading text
  int titleH = 0, footH = 0;
  int N = 0, A = 0;  // number and letter columns
  int Bottom = 0;    // where the questions and lines stop
};

// A job's heading, wrapped to the text width where it is wider, and its height.
struct THeading {
  std::string lines;
  int height = 0;
};

// One question laid out: its text and answers wrapped in the block's fonts,
// and the size its picture prints at.
struct TBlock {
  double scale = 1;
  std::string question;
  int questionH = 0;
  std::vector<std::string> answers;
  std::vector<int> answerH;
  QSize picture{0, 0};  // none
  int Height() const {
    int h = questionH + picture.height();
    for (int a : answerH) h += a;
    return h;
  }
};

// One press of the print button: its settings, fonts and pictures, the page
// geometry and the answer key of every variant.
class TPrintAction {
 public:
  TPrintAction(const TPrintSettings& settings, const TRoleFonts& fonts, const TPictureLoader& load)
      : settings_(settings), fonts_(fonts), pictures_(load) {}

  void Run();

 private:
  void Measure();
  THeading Heading(const std::string& suffix) const;
  THeading AnswerKeyHeading(int variant) const {
    return Heading(" (" + LangText("VarC") + ": " + std::to_string(variant) + " - " + LangText("Odpovedi") + ")");
  }
  THeading SummaryHeading() const { return Heading(" (" + LangText("Odpovedi") + ")"); }
  // The room under a job's heading on an empty page.
  int Room(const THeading& heading) const { return page_.Bottom - page_.T - heading.height; }
  // The question's text and answers at a scale of the fonts, with the picture
  // no larger than maxPictureH.
  TBlock Layout(const TOtazky& q, double scale, QSize picture, int maxPictureH) const;
  // The block as large as an empty page under the heading holds.
  TBlock Fit(const TOtazky& q, const THeading& heading);
  void QuestionPaper(int variant);
  // The variant's key, and its answer sheet when asked for.
  void AnswerKey(int variant, std::string& key);
  void Summary();
  void HeadingLines(const THeading& heading, int& y);
  void Footer();
  // A new page with its heading when a height h no longer fits under y.
  void BreakPage(const THeading& heading, int h, int& y, bool footer);

  const TPrintSettings& settings_;
  const TRoleFonts& fonts_;
  TPrintPictures pictures_;
  TPage page_;
  std::vector<std::string> keys_;
};

void TPrintAction::Run() {
  page_.PW = Printer().PageWidth();
  page_.PH = Printer().PageHeight();
  page_.L = MarginPixels(page_.PW, settings_.LeftRightMm, kSheetWidthMm);
  page_.T = MarginPixels(page_.PH, settings_.TopBottomMm, kSheetHeightMm);
  keys_.assign(static_cast<size_t>(settings_.Variants), std::string());

  for (int v = 1; v <= settings_.Variants; ++v) {
    PrepareRun(settings_.Questions, settings_.ShuffleQuestions, settings_.ShuffleAnswers);
    Printer().Title =
        platform::ToQString(LangText("TiskTestu") + " \"" + RunTest.Name + "\" " + LangText("zProgramuZorvik"));
    Measure();
    Printer().Copies = settings_.Copies;
    QuestionPaper(v);
    AnswerKey(v, keys_[static_cast<size_t>(v - 1)]);
  }
  if (settings_.Summary) Summary();
}

// What depends on the variant's texts: its heading and the fonts' measures.
// Margins that leave a page no room for a line of text end the action here,
// before the first job begins.
void TPrintAction::Measure() {
  page_.H = LangText("Test") + ": " + RunTest.Name;
  page_.titleH = VyskaTextu(page_.H, fonts_.Nadpis);
  page_.footH = VyskaTextu(LangText("Str") + ": 1", fonts_.Stranka);
  page_.N = SirkaTextu(kNumberColumn, fonts_.Otazky);
  page_.A = SirkaTextu(kLetterColumn, fonts_.Odpovedi);
  page_.W = page_.PW - 2 * page_.L;
  page_.Bottom = page_.PH - page_.T - page_.footH - kFooterClearance;

  int widest = 0, tallest = 0;
  for (const TFontSpec* font : {&fonts_.Nadpis, &fonts_.Otazky, &fonts_.Odpovedi}) {
    widest = std::max(widest, SirkaTextu("W", *font));
    tallest = std::max(tallest, VyskaTextu("W", *font));
  }
  const int room = std::min(Room(AnswerKeyHeading(settings_.Variants)), Room(SummaryHeading()));
  if (page_.W - page_.N - page_.A < widest || room < tallest) throw platform::Exception(LangText("OkrajeBezMista"));
}

THeading TPrintAction::Heading(const std::string& suffix) const {
  THeading heading{page_.H + suffix, page_.titleH};
  const TFace face{fonts_.Nadpis};
  if (Width(heading.lines, face) <= page_.W) return heading;
  heading.lines = Wrap(heading.lines, page_.W, face);
  heading.height = page_.titleH * VratPR(heading.lines);
  return heading;
}

void TPrintAction::HeadingLines(const THeading& heading, int& y) {
  const int n = VratPR(heading.lines);
  for (int k = 1; k <= n; ++k) Draw({fonts_.Nadpis}, page_.L, y + (k - 1) * page_.titleH, VratRN(heading.lines, k));
  y += heading.height;
}

void TPrintAction::Footer() {
  Draw({fonts_.Stranka}, page_.L, page_.PH - page_.T - page_.footH - kFooterRaise,
       LangText("Str") + ": " + std::to_string(Printer().PageNumber()));
}

void TPrintAction::BreakPage(const THeading& heading, int h, int& y, bool footer) {
  if (y + h <= page_.Bottom) return;
  if (footer) Footer();
  Printer().NewPage();
  y = page_.T;
  HeadingLines(heading, y);
}

TBlock TPrintAction::Layout(const TOtazky& q, double scale, QSize picture, int maxPictureH) const {
  TBlock block;
  block.scale = scale;
  const TFace question{fonts_.Otazky, scale}, answer{fonts_.Odpovedi, scale};
  block.question = Wrap(q.Text, page_.W - page_.N, question);
  block.questionH = Height(block.question, question) * VratPR(block.question);
  for (const std::string& a : q.Answers) {
    block.answers.push_back(Wrap(a, page_.W - page_.N - page_.A, answer));
    block.answerH.push_back(Height(block.answers.back(), answer) * VratPR(block.answers.back()));
  }
  if (!picture.isEmpty())
    block.picture = PrintedSize(picture, settings_.PictureFactor, page_.W - page_.N - page_.A, maxPictureH);
  return block;
}

// A block that an empty page does not hold is made smaller: first its
// picture, down to half the page; then the fonts and the picture together.
TBlock TPrintAction::Fit(const TOtazky& q, const THeading& heading) {
  const int room = Room(heading);
  QSize picture;
  if (!q.Picture.empty() && platform::FileExists(q.Picture)) picture = pictures_.Size(q.Picture);
  TBlock block = Layout(q, 1, picture, room);
  if (block.Height() <= room) return block;
  const int text = block.Height() - block.picture.height();
  if (!picture.isEmpty() && text <= room / 2) return Layout(q, 1, picture, room - text);
  // Heights shrink about as the fonts do; a few rounds absorb what does not.
  // Letters a twentieth of their size are no longer read: the block stops there.
  const int full = block.picture.height();
  double scale = 1;
  while (block.Height() > room && scale > kSmallestScale) {
    scale *= std::clamp(double(room) / block.Height(), 0.5, 0.98);
    block = Layout(q, scale, picture, std::max(1, int(full * scale)));
  }
  return block;
}

void TPrintAction::QuestionPaper(int variant) {
  const THeading heading = Heading(" (" + LangText("VarC") + ": " + std::to_string(variant) + ")");
  Printer().BeginDoc();
  int y = page_.T;
  HeadingLines(heading, y);
  for (const std::string& field : {LangText("Jmeno"), LangText("Datum"), LangText("Hodnoceni")}) {
    const std::string text = field + ":";
    Draw({fonts_.Hlavicka}, page_.L + page_.N, y, text);
    y += VyskaTextu(text, fonts_.Hlavicka);
  }
  y += kHeaderGap;
  Printer().SetPenWidth(kRulePen);
  Printer().Line(page_.L, y - kRuleAbove, page_.L + page_.W, y - kRuleAbove);

  for (size_t i = 0; i < RunTest.Questions.size(); ++i) {
    const TOtazky& q = RunTest.Questions[i];
    const TBlock block = Fit(q, heading);
    const QImage* picture = block.picture.isEmpty() ? nullptr : &pictures_.Get(q.Picture, block.picture);

    BreakPage(heading, block.Height(), y, true);

    const TFace question{fonts_.Otazky, block.scale}, answer{fonts_.Odpovedi, block.scale};
    Draw(question, page_.L, y, std::to_string(i + 1) + ")");
    DrawLines(block.question, question, page_.L + page_.N, y);
    y += block.questionH;
    for (size_t j = 0; j < block.answers.size(); ++j) {
      Draw(answer, page_.L + page_.N, y, AnswerLetter(j) + ")");
      DrawLines(block.answers[j], answer, page_.L + page_.N + page_.A, y);
      y += block.answerH[j];
    }
    if (picture) {
      Printer().Draw(page_.L + page_.N + page_.A, y, *picture);
      y += picture->height();
    }
  }
  Footer();
  Printer().EndDoc();
}

void TPrintAction::AnswerKey(int variant, std::string& key) {
  const bool sheet = settings_.AnswerSheets;
  const THeading heading = AnswerKeyHeading(variant);
  int y = page_.T;
  if (sheet) {
    Printer().Copies = 1;
    Printer().BeginDoc();
    HeadingLines(heading, y);
  }
  for (size_t i = 0; i < RunTest.Questions.size(); ++i) {
    const TOtazky& q = RunTest.Questions[i];
    std::string line = std::to_string(i + 1) + ") ";
    if (!key.empty()) key += ", ";
    key += std::to_string(i + 1);
    for (size_t j = 0; j < q.Correct.size(); ++j) {
      if (!q.Correct[j]) continue;
      line += AnswerLetter(j);
      key += AnswerLetter(j);
    }
    if (sheet) {
      const int h = VyskaTextu(line, fonts_.Otazky);
      BreakPage(heading, h, y, false);
      Draw({fonts_.Otazky}, page_.L + page_.N, y, line);
      y += h;
    }
  }
  if (sheet) Printer().EndDoc();
}

void TPrintAction::Summary() {
  const THeading heading = SummaryHeading();
  Printer().BeginDoc();
  int y = page_.T;
  HeadingLines(heading, y);
  for (int v = 1; v <= settings_.Variants; ++v) {
    const std::string entry = "V" + std::to_string(v) + ") " + keys_[static_cast<size_t>(v - 1)];
    const std::string wrapped = ZalomitText(entry, page_.W - page_.N, fonts_.Otazky);
    const int h = VyskaTextu(wrapped, fonts_.Otazky);
    // Line by line, so a long key goes on over the next page.
    for (int k = 1; k <= VratPR(wrapped); ++k) {
      BreakPage(heading, h, y, false);
      Draw({fonts_.Otazky}, page_.L + page_.N, y, VratRN(wrapped, k));
      y += h;
    }
  }
  Printer().EndDoc();
}

}  // namespace

int VyskaTextu(const std::string& text, const TFontSpec& font) { return Height(text, {font}); }

int SirkaTextu(const std::string& text, const TFontSpec& font) { return Width(text, {font}); }

std::string ZalomitText(const std::string& text, int maxWidth, const TFontSpec& font) {
  return Wrap(text, maxWidth, {font});
}

int VratPR(const std::string& text) {
  int n = 1;
  for (size_t at = text.find(kCrLf); at != std::string::npos; at = text.find(kCrLf, at + 2)) ++n;
  return n;
}

std::string VratRN(const std::string& text, int n) {
  if (n < 1) n = 1;
  size_t start = 0;
  for (int k = 1; k < n; ++k) {
    const size_t at = text.find(kCrLf, start);
    if (at == std::string::npos) return "";
    start = at + 2;
  }
  const size_t end = text.find(kCrLf, start);
  return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

int TiskVRT(const std::string& text, const TFontSpec& font, int x, int y) { return DrawLines(text, {font}, x, y); }

int MarginPixels(int printable, int mm, int fullMm) {
  return static_cast<int>(platform::DivRoundHalfEven(static_cast<int64_t>(printable) * mm, fullMm));
}

void PrintTest(const TPrintSettings& settings, const TRoleFonts& fonts, const TPictureLoader& load) {
  try {
    TPrintAction(settings, fonts, load).Run();
  } catch (...) {
    // A job cut short is dropped, so nothing half made is printed and the
    // printer is free for the next action.
    if (Printer().Printing()) Printer().Abort();
    throw;
  }
}

}  // namespace printing
