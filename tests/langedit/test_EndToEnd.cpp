// A language added and translated in Lexorin and saved is one that Zorvik
// lists and speaks.
#include <algorithm>

#include "support/LexorinFixture.h"
#include "model/uDApp.h"

namespace {

TEST_F(LexorinTest, ALanguageTranslatedInTheEditorIsUsedByTheProgram) {
  testsupport::WriteBytes(TablePath(), testsupport::ReadBytes(testsupport::SourceDir() + "data/jazyk.ini"));
  Click("bNacist");
  TypeLanguageName(QStringLiteral("Deutsch"));
  Click("bPridatJazyk");
  const int col = Grid().ColCount() - 1;
  TypeIntoCell(col, RowOf("Konec"), QStringLiteral("Beenden"));
  TypeIntoCell(col, RowOf("Zrusit"), QStringLiteral("Abbrechen – sofort"));
  TypeIntoCell(col, RowOf("Zpet"), QStringLiteral("Zurück"));
  Click("bUlozit");
  ASSERT_TRUE(toolkit::MessageBoxes::Shown().empty());

  const std::vector<std::string> languages = ListLanguages();
  EXPECT_EQ(languages, (std::vector<std::string>{"\xC8"
                                                 "esky",
                                                 "English", "Deutsch"}));

  Settings = TNastaveni();
  Settings.pJazyk = "Deutsch";
  EXPECT_EQ(LangText("Konec"), "Beenden");
  EXPECT_EQ(LangText("Zrusit"), "Abbrechen \x96 sofort");
  EXPECT_EQ(LangText("Zpet"),
            "Zur\xFC"
            "ck");
  // A text left empty in the editor is one still to be translated.
  EXPECT_EQ(LangText("Dalsi"), "!_Dalsi");

  // The translator sees Zorvik's placeholder on the next load.
  Click("bNacist");
  EXPECT_EQ(Grid().Cells(col, RowOf("Dalsi")), "!_Dalsi");
  EXPECT_EQ(Grid().Cells(col, RowOf("Konec")), "Beenden");
}

}  // namespace

namespace {

// "Česky", "Zpět", "Создать" as UTF-8.
const std::string kCeskyUtf8 = "\xC4\x8C" "esky";
const std::string kZpetUtf8 = "Zp\xC4\x9Bt";
const std::string kSozdatUtf8 = "\xD0\xA1\xD0\xBE\xD0\xB7\xD0\xB4\xD0\xB0\xD1\x82\xD1\x8C";

// What most editors save: UTF-8 after a byte-order mark, here with LF line ends.
const std::string kUtf8Table = "\xEF\xBB\xBF; UTF-8\n[" + kCeskyUtf8 + "]\nKonec=Konec\nZpet=" + kZpetUtf8 +
                               "\n[English]\nKonec=End\nZpet=Back\n";

TEST_F(LexorinTest, ATableSavedAsUtf8StaysUtf8InBothPrograms) {
  SetTable(kUtf8Table);
  const std::string cesky = "\xC8" "esky";
  EXPECT_EQ(ListLanguages(), (std::vector<std::string>{cesky, "English"}));
  Settings = TNastaveni();
  Settings.pJazyk = cesky;
  EXPECT_EQ(LangText("Zpet"), "Zp\xECt");
  // Zorvik's placeholder goes into the same section, as UTF-8.
  EXPECT_EQ(LangText("Dalsi"), "!_Dalsi");
  const std::string withPlaceholder = "\xEF\xBB\xBF; UTF-8\n[" + kCeskyUtf8 + "]\nKonec=Konec\nZpet=" + kZpetUtf8 +
                                      "\nDalsi=!_Dalsi\n[English]\nKonec=End\nZpet=Back\n";
  EXPECT_EQ(Table(), withPlaceholder);

  Click("bNacist");
  EXPECT_EQ(Grid().Cells(1, 0), cesky);
  EXPECT_EQ(Grid().item(RowOf("Zpet"), 1)->text(), QString::fromUtf8(kZpetUtf8));
  // The file holds every letter: none is asked about or turned into "?".
  TypeIntoCell(2, RowOf("Konec"), QString::fromUtf8(kSozdatUtf8));
  TypeIntoCell(2, RowOf("Dalsi"), QStringLiteral("Next \u2013 more"));
  Click("bUlozit");
  EXPECT_TRUE(toolkit::MessageBoxes::Shown().empty());
  EXPECT_EQ(Table(), "\xEF\xBB\xBF; UTF-8\n[" + kCeskyUtf8 + "]\nKonec=Konec\nZpet=" + kZpetUtf8 +
                         "\nDalsi=!_Dalsi\n[English]\nKonec=" + kSozdatUtf8 + "\nZpet=Back\nDalsi=Next \xE2\x80\x93 more\n");
  Settings.pJazyk = "English";
  EXPECT_EQ(LangText("Dalsi"), "Next \x96 more");

  // A language added in the editor is written as UTF-8 and found by Zorvik.
  TypeLanguageName(QString::fromUtf8("Ma\xC4\x8F" "arsky"));  // "Maďarsky"
  Click("bPridatJazyk");
  TypeIntoCell(3, RowOf("Konec"), QString::fromUtf8("Kil\xC3\xA9p\xC3\xA9s"));  // "Kilépés"
  Click("bUlozit");
  EXPECT_NE(Table().find("[Ma\xC4\x8F" "arsky]\nKonec=Kil\xC3\xA9p\xC3\xA9s\n"), std::string::npos);
  Settings.pJazyk = "Ma\xEF" "arsky";
  EXPECT_EQ(LangText("Konec"), "Kil\xE9p\xE9s");

  // Removed, its section goes; every other line stays as it was.
  ClickCell(3, 1);
  Click("Button1");
  EXPECT_EQ(Table().find("arsky"), std::string::npos);
  EXPECT_EQ(Table().rfind("\xEF\xBB\xBF; UTF-8\n[" + kCeskyUtf8 + "]\n", 0), 0u);
}

}  // namespace
