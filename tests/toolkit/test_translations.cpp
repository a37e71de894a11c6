// Qt's own texts follow the user's language: a Czech locale gives Czech
// buttons in the message boxes and dialogs.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QLabel>
#include <QTimer>
#include <QMessageBox>
#include <QPushButton>
#include <gtest/gtest.h>

#include "support/TestSupport.h"
#include "toolkit/Application.h"
#include "toolkit/TestMode.h"
#include "toolkit/Toolkit.h"

using namespace toolkit;

namespace {

QString ButtonText(QMessageBox::StandardButton which) {
  QMessageBox box;
  box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  return box.button(which)->text().remove(QLatin1Char('&'));
}

TEST(QtTranslations, ACzechLocaleGivesCzechStandardButtons) {
  ASSERT_TRUE(Application()->LoadQtTranslations(QLocale(QLocale::Czech, QLocale::CzechRepublic)));
  EXPECT_EQ(ButtonText(QMessageBox::Yes), QStringLiteral("Ano"));
  EXPECT_EQ(ButtonText(QMessageBox::No), QStringLiteral("Ne"));
  EXPECT_EQ(ButtonText(QMessageBox::Cancel), QStringLiteral("Zrušit"));

  // Another language replaces the Czech texts rather than stacking on them.
  Application()->LoadQtTranslations(QLocale(QLocale::English, QLocale::UnitedStates));
  EXPECT_EQ(ButtonText(QMessageBox::Yes), QStringLiteral("Yes"));
}

// The save dialog's own questions, as a Czech user meets them beside Qt's
// Czech buttons: the replace question and the refused path, under the
// dialog's caption.
TEST(QtTranslations, TheFileDialogsOwnQuestionsFollowQtsLanguage) {
  testsupport::TempDir dir;
  testsupport::WriteBytes(dir.File("stary.sst"), "x");
  TSaveDialog sd(nullptr, "sd1");
  sd.DefaultExt = "sst";
  sd.InitialDir = dir.Path();
  sd.Options = ofOverwritePrompt | ofPathMustExist;
  auto ask = [&] {
    MessageBoxes::Clear();
    FileDialogs::QueueFileName("chybi/novy");
    FileDialogs::QueueFileName("stary");
    MessageBoxes::QueueAnswer(TMsgButton::Ok);
    MessageBoxes::QueueAnswer(TMsgButton::Yes);
    EXPECT_TRUE(sd.Execute());
    return MessageBoxes::Shown();
  };

  ASSERT_TRUE(Application()->LoadQtTranslations(QLocale(QLocale::Czech, QLocale::CzechRepublic)));
  auto boxes = ask();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].Caption, Cp1250("Uložit jako"));
  EXPECT_EQ(boxes[0].Text, dir.File("chybi/novy.sst") + Cp1250("\nCesta neexistuje.\nZkontrolujte cestu a zkuste to znovu."));
  EXPECT_EQ(boxes[1].Text, Cp1250("Soubor stary.sst již existuje.\nChcete jej nahradit?"));

  Application()->LoadQtTranslations(QLocale(QLocale::English, QLocale::UnitedStates));
  boxes = ask();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].Caption, "Save As");
  EXPECT_EQ(boxes[0].Text, dir.File("chybi/novy.sst") + "\nPath does not exist.\nCheck the path and try again.");
  EXPECT_EQ(boxes[1].Text, "stary.sst already exists.\nDo you want to replace it?");
  MessageBoxes::Clear();
  FileDialogs::Clear();
}

// The font dialog is our own: its texts speak the language that Qt's texts
// around them speak, as a Czech user meets it from the print screen.
TEST(QtTranslations, TheFontDialogSpeaksQtsLanguage) {
  struct Seen {
    QString title;
    QStringList texts;   // labels and check boxes, without their mnemonics
    QStringList colors;
  };
  auto open = [] {
    Seen seen;
    QTimer::singleShot(0, [&seen] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      seen.title = dialog->windowTitle();
      for (QLabel* l : dialog->findChildren<QLabel*>()) seen.texts << l->text().remove(QLatin1Char('&'));
      for (QCheckBox* c : dialog->findChildren<QCheckBox*>()) seen.texts << c->text().remove(QLatin1Char('&'));
      for (QComboBox* c : dialog->findChildren<QComboBox*>()) {
        if (qobject_cast<QFontComboBox*>(c)) continue;
        for (int i = 0; i < c->count(); ++i) seen.colors << c->itemText(i);
      }
      dialog->reject();
    });
    // The real dialog, not the test's seam.
    SetTestMode(false);
    TFontDialog fd(nullptr, "FontDialog1");
    fd.Font = TFontSpec{"Comic Sans MS", 10};
    const bool chosen = fd.Execute();
    SetTestMode(true);
    EXPECT_FALSE(chosen);
    return seen;
  };

  auto expect = [](const Seen& seen, const char* title, std::initializer_list<const char*> texts, const char* first,
                   const char* last) {
    EXPECT_EQ(seen.title, QString::fromUtf8(title));
    for (const char* text : texts)
      EXPECT_TRUE(seen.texts.contains(QString::fromUtf8(text))) << text << " in " << seen.texts.join(u'|').toStdString();
    ASSERT_EQ(seen.colors.size(), 16);
    EXPECT_EQ(seen.colors.first(), QString::fromUtf8(first));
    EXPECT_EQ(seen.colors.last(), QString::fromUtf8(last));
  };

  ASSERT_TRUE(Application()->LoadQtTranslations(QLocale(QLocale::Czech, QLocale::CzechRepublic)));
  expect(open(), "Vybrat písmo", {"Sada písma", "Velikost", "Tučné", "Kurzíva", "Podtrhnout", "Přeškrtnout", "Barva"},
         "Černá", "Bílá");
  Application()->LoadQtTranslations(QLocale(QLocale::English, QLocale::UnitedStates));
  expect(open(), "Select Font", {"Font", "Size", "Bold", "Italic", "Underline", "Strikeout", "Color"}, "Black",
         "White");
}

}  // namespace
