// The test-taking screen on a 1280x1024 screen (the platform is given that
// screen by the test's environment) with camera-sized pictures: the whole
// window, its title bar and every control stay on the screen, the picture is
// shown whole and keeps its shape, and a picture that has room keeps its size.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include "support/ScreenFixture.h"
#include "screens/uMenu.h"
#include "screens/uZTest.h"

using namespace toolkit;

namespace {

class PicturesOnScreen : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1280, 1024));
    ScreenTest::Start();
    fMenu->show();
  }
  void TearDown() override {
    fMenu->hide();
    ScreenTest::TearDown();
  }

  std::string Picture(int width, int height) {
    const std::string path = dir.File("foto" + std::to_string(width) + "x" + std::to_string(height) + ".jpg");
    // Green with a red corner, so that what is drawn shows whether the whole picture is.
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    QPainter(&picture).fillRect(width - width / 10, height - height / 10, width / 10, height / 10, Qt::red);
    EXPECT_TRUE(picture.save(QString::fromStdString(path), "jpg"));
    return path;
  }

  // Three questions of four answers; the picture goes with question `at`.
  void UseTest(const std::string& picture, int at) {
    CurrentTest = TDTest{};
    CurrentTest.Name = "Fotky";
    CurrentTest.Exists = true;
    CurrentTest.AnswerCount = 4;
    CurrentTest.QuestionTimeLimit = 60;
    CurrentTest.TestTimeLimit = 10;
    for (int q = 0; q < 3; ++q) CurrentTest.Questions.push_back(NumberedQuestion(q + 1, {true, false, false, false}));
    CurrentTest.Questions[static_cast<size_t>(at)].Picture = picture;
    fMenu->OZobrazeni();
  }

  // Runs the test from the main menu in written order; check runs on the
  // question that has the picture.
  void Run(int at, const std::function<void(TfZTest&)>& check) {
    TForm::QueueModal([](TForm& form) {
      form.findChild<TCheckBox*>(QStringLiteral("cbMichatOtz"))->SetChecked(false);
      form.findChild<TButton*>(QStringLiteral("Button1"))->click();
    });
    bool checked = false;
    TForm::QueueModal([&](TForm&) {
      TfZTest& f = *fZTest;
      ExpectOnScreen(f);  // the question before the picture, or the picture's own
      for (int i = 0; i < at; ++i) f.bDalsi->click();
      ASSERT_EQ(f.CurrentQuestion, at);
      ExpectOnScreen(f);
      check(f);
      checked = true;
    });
    fMenu->bSpustitTest->click();
    EXPECT_TRUE(checked);
    EXPECT_EQ(TForm::ShownModals(), (std::vector<std::string>{"fPZTest", "fZTest"}));
    TForm::ClearModals();
  }

  // The frame with its title bar lies on the screen's available area, and so
  // does every control the pupil needs, whole.
  static void ExpectOnScreen(TfZTest& f) {
    const QRect area = f.screen()->availableGeometry();
    // On a real display the window manager frames and moves the window in its
    // own time: the frame must come to lie on the screen.
    if (QGuiApplication::platformName() == QStringLiteral("xcb")) {
      (void)QTest::qWaitFor([&] { return !f.windowHandle()->frameMargins().isNull() && area.contains(f.frameGeometry()); });
    }
    EXPECT_TRUE(area.contains(f.frameGeometry())) << Text(f.frameGeometry()) << " on " << Text(area);
    std::vector<QWidget*> controls = {f.lOtazka, f.lCasT, f.Label4,     f.lCislo, f.lCas,
                                      f.bPredchozi, f.seCOtazky, f.bDalsi, f.bKonec};
    for (QWidget* w : f.AnswerBoxes) controls.push_back(w);
    for (QWidget* w : f.AnswerLabels) controls.push_back(w);
    if (f.iObr->isVisible()) controls.push_back(f.iObr);
    for (QWidget* w : controls) {
      const QRect inForm(w->mapTo(&f, QPoint(0, 0)), w->size());
      EXPECT_TRUE(f.rect().contains(inForm)) << w->objectName().toStdString() << " " << Text(inForm);
    }
  }

  static bool Red(const QColor& c) { return c.red() > 200 && c.green() < 80 && c.blue() < 80; }

  static std::string Text(const QRect& r) {
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height());
  }
};

TEST_F(PicturesOnScreen, ACameraPictureIsScaledDownToShowTheWholeWindow) {
  for (const QSize size : {QSize(3000, 2000), QSize(2480, 3508)}) {
    const std::string path = Picture(size.width(), size.height());
    for (int at : {0, 1}) {
      SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()) + " at question " +
                   std::to_string(at + 1));
      UseTest(path, at);
      Run(at, [&](TfZTest& f) {
        ASSERT_TRUE(f.iObr->isVisible());
        const QSize shown = f.iObr->size();
        EXPECT_LT(shown.width(), size.width());
        // The shape stays: the scaled sides differ from the exact ratio by rounding only.
        EXPECT_LE(std::abs(shown.width() * size.height() - shown.height() * size.width()),
                  std::max(size.width(), size.height()));
        // Scaled to the room there is: the window fills the screen's height or
        // the picture the window's width.
        EXPECT_TRUE(f.ClientHeight() >= f.ClientRoom().height() - 1 ||
                    shown.width() >= f.pOdpovedi->width() - 2 * f.iObr->x() - 1)
            << Text(f.frameGeometry()) << " picture " << shown.width() << "x" << shown.height();
        EXPECT_LE(f.iObr->x() + shown.width(), f.pOdpovedi->width());
        // What is drawn is the whole picture at that size, its red corner included.
        const QImage drawn = f.iObr->grab().toImage();
        EXPECT_TRUE(Red(drawn.pixelColor(shown.width() - 2, shown.height() - 2)));
        EXPECT_FALSE(Red(drawn.pixelColor(shown.width() * 8 / 10, shown.height() * 8 / 10)));
        EXPECT_EQ(f.ClientWidth(), 674);
      });
    }
  }
}

TEST_F(PicturesOnScreen, APictureThatHasRoomKeepsItsSize) {
  // Too tall for a small screen, but it has room on this one.
  const std::string path = Picture(600, 700);
  for (int at : {0, 1}) {
    UseTest(path, at);
    Run(at, [](TfZTest& f) {
      EXPECT_EQ(f.iObr->size(), QSize(600, 700));
      EXPECT_EQ(f.Height(), f.pMenu->height() + f.pOtazka->height() + f.iObr->y() + 700 + 40);
    });
  }
}

}  // namespace
