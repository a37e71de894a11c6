// Every caption of every screen fits its control in every shipped language:
// the screens are opened from the main menu as a teacher and a pupil open
// them, and each label, button, check box and radio button is measured with
// its own font, in the faces the program really draws with.
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "support/ScreenFixture.h"
#include "platform/profile.h"
#include "screens/uAktualizace.h"
#include "screens/uHodnoceni.h"
#include "screens/uMain.h"
#include "screens/uNTest.h"
#include "screens/uNastaveni.h"
#include "screens/uPZTest.h"
#include "screens/uPomucky.h"
#include "screens/uSTRTF.h"
#include "screens/uTisk.h"
#include "screens/uUpravitT.h"
#include "screens/uVyberAdr.h"
#include "screens/uZHeslo.h"
#include "screens/uZTest.h"
#include "screens/uZjistiA.h"
#include "toolkit/WrapCheckBox.h"

using namespace toolkit;

namespace {

// Captions of the Czech table, whose texts stay as they are, that do not fit
// their controls, each named "Česky fForm.control"; only these are let pass,
// and each must still be a misfit. Every Czech caption fits today.
const std::set<std::string> kKnownMisfits = {};

// The faces the screens ask for and the installed faces that must stand in
// for them (tools/setup.sh installs both); any other face would make the
// measurements meaningless.
const std::map<QString, QString> kFaces = {
    {QStringLiteral("MS Sans Serif"), QStringLiteral("Nimbus Sans")},
    {QStringLiteral("Comic Sans MS"), QStringLiteral("Comic Neue")},
};

// The text as drawn: a single "&" marks the shortcut and is not shown.
QString Drawn(const QString& text, bool mnemonics) {
  if (!mnemonics) return text;
  QString out;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == u'&' && i + 1 < text.size()) ++i;
    out += text[i];
  }
  return out;
}

// Where a control draws its caption: the text as shown, the room the control
// gives it and how it stands there. Empty for anything else.
struct Caption {
  QString text;
  QRect room;
  Qt::Alignment alignment;
  bool wraps = false;
};

std::optional<Caption> CaptionOf(const QWidget* w) {
  if (const auto* l = qobject_cast<const QLabel*>(w)) {
    const int m = l->margin();
    return Caption{Drawn(l->text(), l->buddy() != nullptr), l->contentsRect().adjusted(m, m, -m, -m), l->alignment(),
                   l->wordWrap()};
  }
  // A wrapping check box shows its caption in a label of its own.
  if (qobject_cast<const TWrapCheckBox*>(w)) return std::nullopt;
  const bool check = qobject_cast<const QCheckBox*>(w) != nullptr;
  const bool radio = qobject_cast<const QRadioButton*>(w) != nullptr;
  const bool push = qobject_cast<const QPushButton*>(w) != nullptr;
  if (!check && !radio && !push) return std::nullopt;
  const auto* b = static_cast<const QAbstractButton*>(w);
  QStyleOptionButton opt;
  opt.initFrom(b);
  opt.text = b->text();
  const QStyle::SubElement element = push    ? QStyle::SE_PushButtonContents
                                     : radio ? QStyle::SE_RadioButtonContents
                                             : QStyle::SE_CheckBoxContents;
  return Caption{Drawn(b->text(), true), b->style()->subElementRect(element, &opt, b),
                 (push ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter};
}

// The pixels the caption's letters cover, in the control's coordinates.
QRect Ink(const QWidget* w, const Caption& c) {
  const QFontMetrics fm(w->font());
  if (c.wraps) return fm.boundingRect(c.room, Qt::TextWordWrap | c.alignment, c.text);
  const int width = fm.horizontalAdvance(c.text);
  int left = c.room.left();
  if (c.alignment & Qt::AlignHCenter) left += (c.room.width() - width) / 2;
  if (c.alignment & Qt::AlignRight) left = c.room.right() + 1 - width;
  int baseline = c.room.top() + fm.ascent();
  if (c.alignment & Qt::AlignVCenter) baseline += (c.room.height() - fm.height()) / 2;
  if (c.alignment & Qt::AlignBottom) baseline = c.room.bottom() + 1 - fm.descent();
  const QRect letters = fm.tightBoundingRect(c.text);
  return QRect(left, baseline + letters.top(), width, letters.height());
}

class Measure {
 public:
  Measure(const std::string& language, const QWidget* form) : language_(language), form_(form) {}

  void Control(const QWidget* w) {
    if (!w->isVisibleTo(form_) || qobject_cast<const QAbstractSpinBox*>(w->parentWidget())) return;
    const std::optional<Caption> c = CaptionOf(w);
    if (!c || c->text.isEmpty() || !Face(w)) return;
    const QFontMetrics fm(w->font());
    if (c->wraps) {
      for (const QString& word : c->text.split(u' ', Qt::SkipEmptyParts)) {
        if (fm.horizontalAdvance(word) > c->room.width()) return Report(w, c->text, "a word is wider than the control");
      }
      const int height = fm.boundingRect(c->room, Qt::TextWordWrap, c->text).height();
      if (height > c->room.height()) {
        return Report(w, c->text,
                      "its lines need " + std::to_string(height) + " px, have " + std::to_string(c->room.height()));
      }
    } else if (const int width = fm.horizontalAdvance(c->text); width > c->room.width()) {
      return Report(w, c->text, "needs " + std::to_string(width) + " px, has " + std::to_string(c->room.width()));
    }
    Uncovered(w, Ink(w, *c), c->text);
  }

  const std::vector<std::string>& Misfits() const { return misfits_; }

 private:
  // What the control's own room leaves of its text is still cut where a
  // parent ends or a neighbour stands on it: an opaque neighbour anywhere in
  // its box, a caption of another control where its letters are.
  void Uncovered(const QWidget* w, const QRect& ink, const QString& text) {
    const QWidget* parent = w->parentWidget();
    const QRect inParent = ink.translated(w->pos());
    for (const QObject* o : parent->children()) {
      const auto* sibling = qobject_cast<const QWidget*>(o);
      if (!sibling || sibling == w || sibling->isWindow() || !sibling->isVisibleTo(form_)) continue;
      QRect covers = sibling->geometry();
      if (!sibling->autoFillBackground()) {
        if (const std::optional<Caption> c = CaptionOf(sibling); c && !qobject_cast<const QPushButton*>(sibling)) {
          covers = c->text.isEmpty() ? QRect() : Ink(sibling, *c).translated(sibling->pos());
        }
      }
      if (covers.intersects(inParent)) return Report(w, text, "covered by " + sibling->objectName().toStdString());
    }
    QRect r = ink;
    for (const QWidget* p = w; p != form_; p = p->parentWidget()) {
      r.translate(p->pos());
      if (!p->parentWidget()->rect().contains(r)) {
        return Report(w, text, "runs out of " + p->parentWidget()->objectName().toStdString());
      }
    }
  }

  // The control is measured in the face the program draws it with.
  bool Face(const QWidget* w) {
    const QFont& f = w->font();
    const auto face = kFaces.find(f.family());
    const QFontInfo info(f);
    // The family may carry its foundry: "Nimbus Sans [urw]".
    if (face != kFaces.end() && info.family().section(QStringLiteral(" ["), 0, 0) == face->second &&
        info.bold() == f.bold() && info.pixelSize() == f.pixelSize()) {
      return true;
    }
    const std::string asked =
        f.family().toStdString() + " " + std::to_string(f.pixelSize()) + " px" + (f.bold() ? " bold" : "");
    if (wrongFaces_.insert(asked).second) {
      ADD_FAILURE() << asked << " is drawn in " << info.family().toStdString() << " " << info.pixelSize() << " px"
                    << (info.bold() ? " bold" : "") << " (first by " << Where(w)
                    << "): install the face that stands in for it (tools/setup.sh) rather than measure another";
    }
    return false;
  }

  // A part without a name of its own (the caption of a wrapping check box) is
  // named after the control it belongs to.
  std::string Where(const QWidget* w) const {
    while (w->objectName().isEmpty() && w->parentWidget() != form_) w = w->parentWidget();
    return ToQ(language_).toStdString() + " " + form_->objectName().toStdString() + "." + w->objectName().toStdString();
  }

  void Report(const QWidget* w, const QString& text, const std::string& why) {
    misfits_.push_back(Where(w) + " \"" + text.toStdString() + "\": " + why);
  }

  std::string language_;
  const QWidget* form_;
  static inline std::set<std::string> wrongFaces_;
  std::vector<std::string> misfits_;
};

class CaptionsFit : public ScreenTest {
 protected:
  // Measures every caption of the form as it stands now, on each of its pages.
  void Check(const QWidget* form) {
    const QList<QTabWidget*> pages = form->findChildren<QTabWidget*>();
    std::vector<int> was;
    for (QTabWidget* p : pages) was.push_back(p->currentIndex());
    const int rounds = pages.empty() ? 1 : std::ranges::max(pages, {}, &QTabWidget::count)->count();
    for (int i = 0; i < rounds; ++i) {
      for (QTabWidget* p : pages) p->setCurrentIndex(std::min(i, p->count() - 1));
      Measure m(language, form);
      for (const QWidget* w : form->findChildren<QWidget*>()) m.Control(w);
      for (const std::string& misfit : m.Misfits()) {
        const std::string key = misfit.substr(0, misfit.find(" \""));
        if (kKnownMisfits.count(key)) {
          knownSeen.insert(key);
        } else {
          misfits.insert(misfit);
        }
      }
    }
    for (qsizetype i = 0; i < pages.size(); ++i) pages[i]->setCurrentIndex(was[static_cast<size_t>(i)]);
    checked.insert(form->objectName().toStdString());
  }

  // A test of three questions with four answers, a password and both time
  // limits, run with the correct answers shown.
  std::string MakeFullTest(bool multiple) {
    TDTest t = TestDocument()
                   .Name("Pokus")
                   .Answers(4, multiple)
                   .Grading(kGradingByPoints, 9, 7, 5, 3)
                   .Times(30, 10)
                   .Navigation(false, true)
                   .Password("heslo");
    for (int q = 1; q <= 3; ++q) t.Questions.push_back(NumberedQuestion(q, {true, false, false, false}));
    const std::string path = dir.File("Pokus.sst");
    SaveTest(t, path);
    return path;
  }

  // Zorvik started in that language with the test loaded, every screen
  // opened as the user opens it.
  void OpenEverything(bool multiple) {
    testsupport::WriteBytes(dir.File("Nastaveni.ini"), "[Nastaveni]\r\npJazyk=" + language + "\r\n");
    Start({MakeFullTest(multiple)});
    ASSERT_EQ(Settings.pJazyk, language);
    Open(fMenu);
    fMenu->Activate();
    ASSERT_EQ(fMenu->bSpustitTest->Caption(), LangText("SpustitTest"));
    Check(fMenu);

    // The password gate, then the properties.
    TForm::QueueModal([&](TForm& f) {
      Check(&f);
      fZHeslo->meHeslo->SetText("heslo");
      Click(fZHeslo->bPokracovat);
    });
    TForm::QueueModal([&](TForm& f) { Check(&f); });
    Click(fMenu->bVlastnostiTestu);

    TForm::QueueModal([&](TForm& f) {
      fZHeslo->meHeslo->SetText("heslo");
      Click(fZHeslo->bPokracovat);
    });
    TForm::QueueModal([&](TForm& f) { Check(&f); });
    Click(fMenu->bUpravitTest);

    // A run: the parameters, a question, its verdict, the evaluation.
    TForm::QueueModal([&](TForm& f) { Check(&f); });
    TForm::QueueModal([&](TForm& f) {
      Check(&f);
      Click(fZTest->bDalsi);
      Check(&f);
      TForm::QueueModal([&](TForm& e) { Check(&e); });
      Click(fZTest->bKonec);
    });
    Click(fMenu->bSpustitTest);

    TForm::QueueModal([&](TForm& f) { Check(&f); });
    Click(fMenu->bTiskTestu);

    TForm::QueueModal([&](TForm& f) {
      Check(&f);
      TForm::QueueModal([&](TForm& e) { Check(&e); });
      Click(fPomucek->bUTRFT);
    });
    Click(fMenu->bPomucky);

    TForm::QueueModal([&](TForm& f) {
      Check(&f);
      TForm::QueueModal([&](TForm& c) { Check(&c); });
      Click(fNastaveni->bZCesta);
    });
    Click(fMenu->bNastaveni);

    TForm::QueueModal([&](TForm& f) { Check(&f); });
    Click(fMenu->bInfo);

    // The update notice, and the verdict in both its forms.
    Open(fZjistiA);
    fZjistiA->Activate();
    Check(fZjistiA);
    fZjistiA->hide();
    for (const char* newest : {"999999999\r\n", "0\r\n"}) {
      const std::string versionFile = dir.File("inf.dat");
      testsupport::WriteBytes(versionFile, std::string(newest) + Cp1250("Nová verze\r\n"));
      Open(fAktualizace);
      fAktualizace->Activate();
      ASSERT_TRUE(fAktualizace->NactiVerzi(versionFile));
      Check(fAktualizace);
      fAktualizace->hide();
    }
  }

  std::string language;
  std::set<std::string> misfits;
  std::set<std::string> knownSeen;
  std::set<std::string> checked;
};

TEST_F(CaptionsFit, EveryCaptionOfEveryScreenFitsInEveryShippedLanguage) {
  const std::vector<std::string> languages =
      platform::ProfileFile(testsupport::SourceDir() + "data/jazyk.ini").ReadSections();
  ASSERT_GE(languages.size(), 2u);
  for (const std::string& l : languages) {
    for (bool multiple : {false, true}) {
      language = l;
      OpenEverything(multiple);
      toolkit::Application()->DestroyForms();
    }
  }
  EXPECT_EQ(checked.size(), 15u) << "a screen was not opened";
  std::ostringstream cut;
  for (const std::string& m : misfits) cut << "\n  " << m;
  EXPECT_TRUE(misfits.empty()) << "captions cut off:" << cut.str();
  for (const std::string& known : kKnownMisfits) {
    EXPECT_TRUE(knownSeen.count(known)) << known << " fits now: take it off the list of known misfits";
  }
}

}  // namespace
