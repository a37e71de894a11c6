// Forms: the hooks and their order, modal showing, keys, errors, help.
#include <QApplication>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include "toolkit/Toolkit.h"
#include "platform/errors.h"

using namespace toolkit;

namespace {

// Every LoggingForm hook appends "<name> <hook>" here, so the tests can compare the exact order of
// calls across several forms; SetUp empties it before each test.
std::vector<std::string> g_log;

// Records each lifecycle hook it receives; allowClose is the answer FormCloseQuery gives, and
// failShow makes FormShow throw.
class LoggingForm : public TForm {
 public:
  explicit LoggingForm(const char* name) : TForm(name), name_(name) {}
  void FormCreate() override { g_log.push_back(name_ + " create"); }
  void FormShow() override {
    g_log.push_back(name_ + " show");
    // The throw comes after the log entry, so "show" is still recorded for a form whose showing
    // fails.
    if (failShow) throw platform::Exception("show failed");
  }
  void FormActivate() override { g_log.push_back(name_ + " activate"); }
  void FormCloseQuery(bool& CanClose) override {
    g_log.push_back(name_ + " closequery");
    // With allowClose false the close is refused, and the form must stay visible and skip
    // FormClose and FormHide.
    CanClose = allowClose;
  }
  void FormClose() override { g_log.push_back(name_ + " close"); }
  void FormHide() override { g_log.push_back(name_ + " hide"); }
  bool allowClose = true;
  bool failShow = false;

 private:
  std::string name_;
};

class FormsTest : public ::testing::Test {
 protected:
  // Message boxes and modal records are global, so without this reset the counts and lists checked
  // below would include entries left by earlier tests.
  void SetUp() override {
    g_log.clear();
    MessageBoxes::Clear();
    TForm::ClearModals();
  }
};

TEST_F(FormsTest, ModalShowingRunsTheHooksInOrderAndReactivatesTheFormBelow) {
  LoggingForm main("main"), modal("modal");
  main.show();
  // The queued callback runs inside the modal loop while the form is shown and active. The loop
  // then closes the form itself, which is why "user at modal" falls between "modal activate" and
  // "modal closequery".
  TForm::QueueModal([](TForm& f) { g_log.push_back("user at " + f.objectName().toStdString()); });
  modal.ShowModal();
  // The close path runs closequery, then close, then hide, and only afterwards is the form below
  // activated again.
  EXPECT_EQ(g_log,
            (std::vector<std::string>{"main show", "main activate", "modal show", "modal activate", "user at modal",
                                      "modal closequery", "modal close", "modal hide", "main activate"}));
  // Only forms shown through ShowModal are listed; main was shown with show().
  EXPECT_EQ(TForm::ShownModals(), std::vector<std::string>{"modal"});
  EXPECT_EQ(TForm::ActiveForm(), &main);
}

TEST_F(FormsTest, ARefusedCloseKeepsTheFormOpen) {
  LoggingForm modal("modal");
  modal.allowClose = false;
  // The first Close is refused and logs one closequery. Once allowed, the second Close logs
  // another closequery and the only close, giving counts of 2 and 1.
  TForm::QueueModal([](TForm& f) {
    f.Close();
    EXPECT_TRUE(f.isVisible());
    static_cast<LoggingForm&>(f).allowClose = true;
    f.Close();
  });
  modal.ShowModal();
  EXPECT_FALSE(modal.isVisible());
  EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "modal closequery"), 2);
  EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "modal close"), 1);
}

TEST_F(FormsTest, AnErrorWhileShowingIsShownAndTheFormStaysOpen) {
  // The caption of the error box is expected to be this application title.
  Application()->SetTitle("Zorvik");
  LoggingForm modal("modal");
  modal.failShow = true;
  bool visibleInLoop = false;
  // The visibility is read inside the loop, so it proves the exception from FormShow did not stop
  // the form from being shown.
  TForm::QueueModal([&](TForm& f) { visibleInLoop = f.isVisible(); });
  modal.ShowModal();
  EXPECT_TRUE(visibleInLoop);
  ASSERT_EQ(MessageBoxes::Shown().size(), 1u);
  EXPECT_EQ(MessageBoxes::Shown()[0].Caption, "Zorvik");
  EXPECT_EQ(MessageBoxes::Shown()[0].Text, "show failed");
  EXPECT_EQ(MessageBoxes::Shown()[0].Icon, TMsgIcon::Error);
}

TEST_F(FormsTest, AnErrorInAClickHandlerEndsOnlyThatHandler) {
  TForm form("fForm");
  auto* b = new TButton(&form, "bFail");
  int after = 0;
  // The throw ends the handler before ++after runs. Each click raises its own error and therefore
  // its own box, which gives 2 boxes and after equal to 0.
  b->OnClick = [&] {
    throw platform::EConvertError::InvalidInteger("x");
    ++after;
  };
  b->click();
  b->click();
  EXPECT_EQ(after, 0);
  ASSERT_EQ(MessageBoxes::Shown().size(), 2u);
  EXPECT_EQ(MessageBoxes::Shown()[1].Text, "'x' is not a valid integer value");
}

// A widget whose own event handler raises: notify catches it.
class Throwing : public QWidget {
 protected:
  // The exception leaves the event handler itself, so nothing in the toolkit's click code can be
  // what catches it.
  void keyPressEvent(QKeyEvent*) override { throw std::runtime_error("key failed"); }
};

TEST_F(FormsTest, AnErrorEscapingAnyEventHandlerReachesTheStandardErrorBox) {
  Throwing w;
  QTest::keyClick(&w, Qt::Key_A);
  ASSERT_EQ(MessageBoxes::Shown().size(), 1u);
  EXPECT_EQ(MessageBoxes::Shown()[0].Text, "key failed");
}

TEST_F(FormsTest, EscPressesTheCancelButtonAndEnterTheDefaultOne) {
  TForm form("fKeys");
  auto* edit = new TEdit(&form, "eText");
  auto* ok = new TButton(&form, "bOk");
  auto* cancel = new TButton(&form, "bCancel");
  int oks = 0, cancels = 0;
  ok->OnClick = [&] { ++oks; };
  cancel->OnClick = [&] { ++cancels; };
  form.show();
  QApplication::setActiveWindow(&form);
  edit->setFocus();

  // Neither role set: Enter and Esc do nothing and the form stays.
  QTest::keyClick(edit, Qt::Key_Return);
  // Without a default or cancel button, Return and Escape in the edit neither click anything nor
  // close the form.
  QTest::keyClick(edit, Qt::Key_Escape);
  EXPECT_EQ(oks + cancels, 0);
  EXPECT_TRUE(form.isVisible());

  // With the roles assigned, Return pressed in the edit clicks ok and Escape clicks cancel, one
  // each.
  ok->SetDefault(true);
  cancel->SetCancel(true);
  QTest::keyClick(edit, Qt::Key_Return);
  QTest::keyClick(edit, Qt::Key_Escape);
  EXPECT_EQ(oks, 1);
  EXPECT_EQ(cancels, 1);
  // Enter on a focused button presses that button.
  cancel->setFocus();
  // Return on a focused button clicks that button and not the default one, so oks stays at 1.
  QTest::keyClick(cancel, Qt::Key_Return);
  EXPECT_EQ(cancels, 2);
  EXPECT_EQ(oks, 1);
}

struct FirstForm : LoggingForm {
  FirstForm() : LoggingForm("first") {}
};
struct SecondForm : LoggingForm {
  SecondForm() : LoggingForm("second") {}
};
struct BrokenForm : LoggingForm {
  // The base LoggingForm is already constructed when this throws, yet "broken create" must never
  // appear in the log.
  BrokenForm() : LoggingForm("broken") { throw platform::Exception("cannot build"); }
};

TEST_F(FormsTest, CreateFormMakesTheFirstFormTheMainFormGoesOnAfterAnErrorAndOwnsTheForm) {
  FirstForm* a = nullptr;
  BrokenForm* broken = nullptr;
  SecondForm* b = nullptr;
  // CreateForm fills the pointer passed by reference, and the first form it creates becomes
  // MainForm.
  Application()->CreateForm(a);
  // The constructor's exception becomes one error box and leaves broken null, and creation
  // continues with the next form.
  Application()->CreateForm(broken);
  Application()->CreateForm(b);
  EXPECT_EQ(Application()->MainForm(), a);
  EXPECT_EQ(broken, nullptr);
  EXPECT_EQ(g_log, (std::vector<std::string>{"first create", "second create"}));
  ASSERT_EQ(MessageBoxes::Shown().size(), 1u);
  EXPECT_EQ(MessageBoxes::Shown()[0].Text, "cannot build");
  // The application frees what it made, once, and no global instance is left pointing at a freed form.
  delete b;
  Application()->DestroyForms();
  EXPECT_EQ(a, nullptr);
  EXPECT_EQ(b, nullptr);
  EXPECT_EQ(Application()->MainForm(), nullptr);
}

TEST_F(FormsTest, TheHelpCommandGoesToTheFormsHandlerElseTheApplicationsOne) {
  std::vector<std::pair<int, int>> seen;
  // The application handler records each (command, data) pair, clears callHelp and reports the
  // command as handled.
  Application()->SetOnHelp([&](uint16_t c, int32_t d, bool& callHelp) {
    seen.emplace_back(c, d);
    callHelp = false;
    return true;
  });
  EXPECT_TRUE(Application()->HelpCommand(HELP_TAB, 0));
  EXPECT_TRUE(Application()->HelpCommand(HELP_CONTEXT, -25));
  // 15 and 1 are the values HELP_TAB and HELP_CONTEXT pass through; the data arrives unchanged,
  // including the negative -25.
  EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{15, 0}, {1, -25}}));

  TForm form("fHelp");
  bool formAsked = false;
  // While this form is shown, its handler takes the command, and the application's handler is not
  // called, so seen stays at 2.
  form.OnHelp = [&](uint16_t, int32_t, bool&) { return formAsked = true; };
  form.show();
  EXPECT_TRUE(Application()->HelpCommand(HELP_CONTENTS, 0));
  EXPECT_TRUE(formAsked);
  EXPECT_EQ(seen.size(), 2u);

  form.hide();
  Application()->SetOnHelp(nullptr);
  // With the form hidden and no application handler left, the command goes unhandled and returns
  // false.
  EXPECT_FALSE(Application()->HelpCommand(HELP_CONTENTS, 0));
}

// Centring counts the frame the platform really draws (none here), not an
// assumed caption height.
TEST_F(FormsTest, ACentredFormStandsInTheMiddleOfTheScreen) {
  TForm form("fStred");
  form.SetClientSize(273, 510);
  form.SetPosition(TPosition::poScreenCenter);
  form.show();
  const QRect area = form.screen()->availableGeometry();
  // A tolerance of one pixel allows for rounding when halving odd sizes such as the width of 273.
  EXPECT_NEAR(form.frameGeometry().center().x(), area.center().x(), 1);
  EXPECT_NEAR(form.frameGeometry().center().y(), area.center().y(), 1);
  form.hide();
}

// A form centred over a main form near the screen's edge, or taller than the
// screen, or growing while shown, keeps its frame on the screen, and where
// it cannot, its title bar.
TEST_F(FormsTest, APlacedFormKeepsItsFrameOnTheScreen) {
  TForm main("fHlavni");
  main.SetClientSize(165, 488);
  main.show();
  TForm::SetMainForm(&main, nullptr);
  const QRect area = main.screen()->availableGeometry();
  // Placing main near the bottom-right corner makes plain centring over it run off the screen.
  main.move(area.right() - 100, area.bottom() - 150);

  TForm over("fNad");
  over.SetClientSize(400, 300);
  over.SetPosition(TPosition::poMainFormCenter);
  over.show();
  EXPECT_TRUE(area.contains(over.frameGeometry())) << over.frameGeometry().x() << "," << over.frameGeometry().y();
  // The height changes while the form is shown, so the form must be placed again to stay inside
  // the area.
  over.SetHeight(area.height() - 100);  // grown while shown
  EXPECT_TRUE(area.contains(over.frameGeometry())) << over.frameGeometry().y();
  over.hide();

  TForm tall("fVysoky");
  tall.SetClientSize(300, area.height() * 2);
  tall.SetPosition(TPosition::poScreenCenter);
  tall.show();
  // At twice the screen's height the frame cannot fit, so its top is pinned to the area's top and
  // the title bar stays reachable.
  EXPECT_EQ(tall.frameGeometry().top(), area.top());
  EXPECT_GE(tall.frameGeometry().left(), area.left());
  tall.hide();

  // Clearing the main form keeps later tests from seeing a pointer to this stack form once it has
  // been destroyed.
  TForm::SetMainForm(nullptr, nullptr);
  main.hide();
}

TEST_F(FormsTest, ClientSizeIsFixedAndTheOuterHeightCountsTheFrame) {
  TForm form("fSize");
  form.SetClientSize(165, 488);
  // SetClientSize fixes the size by making the minimum and maximum equal.
  EXPECT_EQ(form.minimumSize(), QSize(165, 488));
  EXPECT_EQ(form.maximumSize(), QSize(165, 488));
  form.SetHeight(300);
  // SetHeight sets the outer height, so the client height is 300 less the frame's
  // kNonClientHeight.
  EXPECT_EQ(form.ClientHeight(), 300 - TForm::kNonClientHeight);
  EXPECT_EQ(form.Height(), 300);
}

}  // namespace

// Destroying a screen moves the focus out of its controls; the screen's own
// handlers must not run then, nor those of a control destroyed on its own.
TEST_F(FormsTest, NoHandlerRunsOnAScreenOrControlBeingDestroyed) {
  int handled = 0;
  auto* form = new TForm("fGone");
  auto* spin = new TSpinEdit(form, "seGone");
  auto* edit = new TEdit(form, "eGone");
  auto* button = new TButton(form, "bGone");
  spin->OnExit = [&] { ++handled; };
  edit->OnExit = [&] { ++handled; };
  edit->OnEnter = [&] { ++handled; };
  button->OnClick = [&] { ++handled; };
  form->show();
  QApplication::setActiveWindow(form);
  spin->setFocus();
  // The focus sits in the spin edit's inner editor, so deleting the form moves focus out of it and
  // could fire OnExit.
  ASSERT_TRUE(spin->Editor()->hasFocus());
  delete form;
  EXPECT_EQ(handled, 0);

  TForm kept("fKept");
  auto* alone = new TSpinEdit(&kept, "seAlone");
  // This second edit gives the focus somewhere to go when the spin edit alone is deleted.
  new TEdit(&kept, "eAfter");
  alone->OnExit = [&] { ++handled; };
  kept.show();
  QApplication::setActiveWindow(&kept);
  alone->setFocus();
  ASSERT_TRUE(alone->Editor()->hasFocus());
  // Only the control is destroyed here, and its own OnExit must not run either.
  delete alone;
  EXPECT_EQ(handled, 0);
}
