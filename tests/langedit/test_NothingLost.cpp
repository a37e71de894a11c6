// The translator's slips that used to lose a language or a translation in
// silence: a name added twice, a window closed over unsaved texts, a table
// changed behind the editor's back, a save without a table.
#include <filesystem>

#include "support/LexorinFixture.h"

using namespace toolkit;

namespace {

const std::string kTable =
    "; hand-written\r\n"
    "[\xC8"
    "esky]\r\nKonec=Konec\r\nZpet=Zp\xECt\r\n"
    "[Deutsch]\r\nKonec=Beenden\r\nZpet=Zur\xFC"
    "ck\r\n";

std::vector<std::string> Header(const TStringGrid& g) {
  std::vector<std::string> out;
  for (int c = 0; c < g.ColCount(); ++c) out.push_back(g.Cells(c, 0));
  return out;
}

TEST_F(LexorinTest, ANameTheGridHoldsAnEmptyNameAndOneTheTableCannotHoldAreRefused) {
  SetTable(kTable);
  Click("bNacist");
  const auto header = Header(Grid());
  struct Refused {
    QString name;
    const char* why;  // a word the message must hold
  };
  for (const Refused& r : {Refused{QStringLiteral("Deutsch"), "Deutsch"},
                           Refused{QStringLiteral(" deutsch "), "deutsch"},
                           Refused{QString::fromUtf8("\xC4\x8D" "esky"), "esky"},  // "česky"
                           Refused{QStringLiteral("   "), "pr\xE1zdn\xE9"},
                           Refused{QString::fromUtf8("\xD0\xA0\xD1\x83\xD1\x81\xD1\x81\xD0\xBA\xD0\xB8\xD0\xB9"),
                                   "1250"}}) {  // "Русский"
    MessageBoxes::Clear();
    TypeLanguageName(r.name);
    Click("bPridatJazyk");
    ASSERT_EQ(MessageBoxes::Shown().size(), 1u) << r.name.toStdString();
    EXPECT_EQ(MessageBoxes::Shown()[0].Icon, TMsgIcon::Warning);
    EXPECT_NE(MessageBoxes::Shown()[0].Text.find(r.why), std::string::npos) << MessageBoxes::Shown()[0].Text;
    EXPECT_EQ(Header(Grid()), header) << r.name.toStdString();
  }
  // Nothing the refusals left behind can empty or erase the language.
  Click("bUlozit");
  EXPECT_EQ(Table(), kTable);

  // A new name goes in as the table will hold it, without its blanks.
  MessageBoxes::Clear();
  TypeLanguageName(QStringLiteral("  Polski "));
  Click("bPridatJazyk");
  EXPECT_TRUE(MessageBoxes::Shown().empty());
  EXPECT_EQ(Grid().Cells(3, 0), "Polski");
}

TEST_F(LexorinTest, ClosingOrLoadingOverUnsavedTextsAsksToSaveDiscardOrStay) {
  SetTable(kTable);
  Click("bNacist");
  // Nothing typed: nothing asked.
  Click("bNacist");
  EXPECT_TRUE(MessageBoxes::Shown().empty());
  // Still in the cell's editor, as when Alt+F4 comes straight after typing.
  TypeIntoCell(2, 1, QStringLiteral("Schluss"), false);

  MessageBoxes::QueueAnswer(TMsgButton::Cancel);
  EXPECT_FALSE(form_->close());
  ASSERT_EQ(MessageBoxes::Shown().size(), 1u);
  EXPECT_EQ(MessageBoxes::Shown()[0].Buttons,
            (std::vector<TMsgButton>{TMsgButton::Yes, TMsgButton::No, TMsgButton::Cancel}));
  EXPECT_TRUE(form_->isVisible());

  // Staying keeps the texts when loading too.
  MessageBoxes::QueueAnswer(TMsgButton::Cancel);
  Click("bNacist");
  EXPECT_EQ(Grid().Cells(2, 1), "Schluss");

  // Saving first: the texts are in the file and the load shows them.
  MessageBoxes::QueueAnswer(TMsgButton::Yes);
  Click("bNacist");
  EXPECT_EQ(MessageBoxes::Shown().size(), 3u);
  EXPECT_NE(Table().find("Konec=Schluss"), std::string::npos);
  EXPECT_EQ(Grid().Cells(2, 1), "Schluss");

  // A new language is unsaved work as well; discarding it closes.
  TypeLanguageName(QStringLiteral("Polski"));
  Click("bPridatJazyk");
  MessageBoxes::QueueAnswer(TMsgButton::No);
  EXPECT_TRUE(form_->close());
  EXPECT_EQ(MessageBoxes::Shown().size(), 4u);
  EXPECT_EQ(Table().find("Polski"), std::string::npos);
}

TEST_F(LexorinTest, SavingOverAChangeMadeSinceTheLoadAsksFirst) {
  SetTable(kTable);
  Click("bNacist");
  TypeIntoCell(2, 1, QStringLiteral("Schluss"));
  // By hand and by Zorvik, after the load.
  const std::string changed =
      "; hand-written\r\n"
      "[\xC8"
      "esky]\r\nKonec=Konec\r\nZpet=Zp\xECt\r\n"
      "[Deutsch]\r\nKonec=Beenden\r\nZpet=Zur\xFC"
      "ck!\r\nDalsi=!_Dalsi\r\n";
  SetTable(changed);

  MessageBoxes::QueueAnswer(TMsgButton::No);
  Click("bUlozit");
  ASSERT_EQ(MessageBoxes::Shown().size(), 1u);
  EXPECT_EQ(MessageBoxes::Shown()[0].Icon, TMsgIcon::Warning);
  EXPECT_EQ(Table(), changed);

  // Written over, only the grid's texts change; what else came stays.
  MessageBoxes::QueueAnswer(TMsgButton::Yes);
  Click("bUlozit");
  EXPECT_EQ(Table(),
            "; hand-written\r\n"
            "[\xC8"
            "esky]\r\nKonec=Konec\r\nZpet=Zp\xECt\r\n"
            "[Deutsch]\r\nKonec=Schluss\r\nZpet=Zur\xFC"
            "ck\r\nDalsi=!_Dalsi\r\n");

  // The editor's own saves and removals are no change behind its back.
  MessageBoxes::Clear();
  TypeLanguageName(QStringLiteral("Polski"));
  Click("bPridatJazyk");
  Click("bUlozit");
  ClickCell(3, 1);
  Click("Button1");
  TypeIntoCell(2, 2, QStringLiteral("Zur\u00FCck"));
  Click("bUlozit");
  EXPECT_TRUE(MessageBoxes::Shown().empty());
  EXPECT_EQ(Table().find("Polski"), std::string::npos);
}

TEST_F(LexorinTest, WithoutATableTheLoadSaysSoAndSavingSaysNothingWasSaved) {
  Click("bNacist");
  ASSERT_EQ(MessageBoxes::Shown().size(), 1u);
  EXPECT_EQ(MessageBoxes::Shown()[0].Text, "List index out of bounds (0)");
  TypeIntoCell(1, 1, QStringLiteral("work"));
  Click("bUlozit");
  ASSERT_EQ(MessageBoxes::Shown().size(), 2u);
  EXPECT_NE(MessageBoxes::Shown()[1].Text.find("jazyk.ini"), std::string::npos) << MessageBoxes::Shown()[1].Text;
  EXPECT_NE(MessageBoxes::Shown()[1].Text.find("Nic"), std::string::npos) << MessageBoxes::Shown()[1].Text;
  EXPECT_FALSE(std::filesystem::exists(TablePath()));
  EXPECT_EQ(Grid().Cells(1, 1), "work");
}

}  // namespace
