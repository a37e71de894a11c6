// RTF files: the markup checked byte for byte against files written by hand.
#include <QFont>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

#include "support/TestSupport.h"
#include "platform/errors.h"
#include "platform/qtgui/rtfwriter.h"

using namespace platform;

namespace {

// Sizes the font in pixels, so FontPoints converts it at 96 per inch: 11 px gives 8 points, which
// the markup writes as \fs16 in half points.
QFont PixelFont(const char* face, int pixels) {
  QFont f(QString::fromLatin1(face));
  f.setPixelSize(pixels);
  return f;
}

QTextCharFormat Plain() { return QTextCharFormat(); }

// The invalid default colour leaves the foreground unset, so such a run keeps the default colour
// \cf0.
QTextCharFormat Bold(const QColor& color = QColor()) {
  QTextCharFormat f;
  f.setFontWeight(QFont::Bold);
  if (color.isValid()) f.setForeground(color);
  return f;
}

QTextCharFormat Colored(const QColor& color) {
  QTextCharFormat f;
  f.setForeground(color);
  return f;
}

const QColor kGreen(0, 128, 0);
const QColor kRed(255, 0, 0);

// The colour table lists colours in the order they are first used, after an empty entry 0: red
// becomes \cf1 and green \cf2. \b and \cf are written only where a run differs from the one
// before, so the bold of "1) Kolik je 1+1?" carries on from the header line.
TEST(RtfWriter, ABoldHeaderAndColouredBracketsAsTheProtocolHasThem) {
  QTextDocument doc;
  doc.setDefaultFont(PixelFont("MS Sans Serif", 11));
  QTextCursor c(&doc);
  c.insertText(QStringLiteral("Jméno: Jan Novák"), Bold());
  c.insertBlock(QTextBlockFormat(), Plain());
  c.insertBlock(QTextBlockFormat(), Plain());
  c.insertText(QStringLiteral("1) Kolik je 1+1?"), Bold());
  c.insertText(QStringLiteral(" "), Plain());
  c.insertText(QStringLiteral("[Špatně]"), Bold(kRed));
  c.insertBlock(QTextBlockFormat(), Plain());
  c.insertText(QStringLiteral("a) 2 "), Plain());
  c.insertText(QStringLiteral("[ (Správně)]"), Colored(kRed));
  c.insertBlock(QTextBlockFormat(), Plain());
  c.insertText(QStringLiteral("b) 3 "), Plain());
  c.insertText(QStringLiteral("[X(Správně)]"), Colored(kGreen));

  const std::string expected =
      "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fnil\\fcharset238 MS Sans Serif;}}\r\n"
      "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green128\\blue0;}\r\n"
      "\\viewkind4\\uc1\\pard\\f0\\fs16\\b Jm\\uc1\\u233\\'e9no: Jan Nov\\uc1\\u225\\'e1k\\par\r\n"
      "\\par\r\n"
      "1) Kolik je 1+1?\\b0  \\b\\cf1 [\\uc1\\u352\\'8apatn\\uc1\\u283\\'ec]\\par\r\n"
      "\\b0\\cf0 a) 2 \\cf1 [ (Spr\\uc1\\u225\\'e1vn\\uc1\\u283\\'ec)]\\par\r\n"
      "\\cf0 b) 3 \\cf2 [X(Spr\\uc1\\u225\\'e1vn\\uc1\\u283\\'ec)]}\r\n";
  EXPECT_EQ(DocumentToRtf(doc), expected);
}

TEST(RtfWriter, ReservedCharactersTabsAndCharactersOutsideTheCodePageAreEscaped) {
  QTextDocument doc;
  doc.setDefaultFont(PixelFont("Comic Sans MS", 13));
  QTextCursor c(&doc);
  c.insertText(QStringLiteral("C:\\Testy\\{a}\tžluť → € ﬁ"));
  const std::string expected =
      "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fnil\\fcharset238 Comic Sans MS;}}\r\n"
      "{\\colortbl ;}\r\n"
      "\\viewkind4\\uc1\\pard\\f0\\fs20 C:\\\\Testy\\\\\\{a\\}\\tab\\uc1\\u382\\'9elu\\uc1\\u357\\'9d \\uc1\\u8594? \\uc1\\u8364\\'80 \\uc1\\u-1279?}\r\n";
  EXPECT_EQ(DocumentToRtf(doc), expected);
}

// A run's own point size overrides the default: 12 points gives \fs24. A new face joins the font
// table as \f1. Each paragraph after the first opens with \pard, plus \qc when centred. The strike
// of "b" is still on at the last paragraph and is turned off only there, with \strike0.
TEST(RtfWriter, FacesSizesStylesAndAlignmentOfTheRuns) {
  QTextDocument doc;
  doc.setDefaultFont(PixelFont("Comic Sans MS", 11));
  QTextCursor c(&doc);
  QTextCharFormat big = Bold();
  big.setFontPointSize(12);
  c.insertText(QStringLiteral("1) Otázka"), big);
  QTextBlockFormat centred;
  centred.setAlignment(Qt::AlignHCenter);
  c.insertBlock(centred, Plain());
  QTextCharFormat other;
  other.setFontFamilies({QStringLiteral("Times New Roman")});
  other.setFontItalic(true);
  other.setFontUnderline(true);
  c.insertText(QStringLiteral("a"), other);
  QTextCharFormat struck;
  struck.setFontStrikeOut(true);
  c.insertText(QStringLiteral("b"), struck);
  c.insertBlock(QTextBlockFormat(), Plain());
  c.insertText(QStringLiteral("c"), Plain());

  const std::string expected =
      "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fnil\\fcharset238 Comic Sans MS;}"
      "{\\f1\\fnil\\fcharset238 Times New Roman;}}\r\n"
      "{\\colortbl ;}\r\n"
      "\\viewkind4\\uc1\\pard\\f0\\fs24\\b 1) Ot\\uc1\\u225\\'e1zka\\par\r\n"
      "\\pard\\qc\\f1\\fs16\\b0\\i\\ul a\\f0\\i0\\ulnone\\strike b\\par\r\n"
      "\\pard\\strike0 c}\r\n";
  EXPECT_EQ(DocumentToRtf(doc), expected);
}

// With no runs, no font or size is selected: \pard is followed only by a blank.
TEST(RtfWriter, AnEmptyDocumentIsAWellFormedFile) {
  QTextDocument doc;
  doc.setDefaultFont(PixelFont("MS Sans Serif", 11));
  EXPECT_EQ(DocumentToRtf(doc),
            "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fnil\\fcharset238 MS Sans Serif;}}\r\n"
            "{\\colortbl ;}\r\n"
            "\\viewkind4\\uc1\\pard }\r\n");
}

// The old file is longer than the new markup, so the exact byte match shows no old tail is left. A
// folder that does not exist is an EInOutError.
TEST(RtfWriter, SavingReplacesTheFileAndAMissingFolderIsAnError) {
  testsupport::TempDir dir;
  QTextDocument doc;
  doc.setDefaultFont(PixelFont("MS Sans Serif", 11));
  doc.setPlainText(QStringLiteral("Příliš"));
  testsupport::WriteBytes(dir.File("p.rtf"), "old contents that are longer than the new ones ...........");
  SaveRtf(doc, dir.File("p.rtf"));
  EXPECT_EQ(testsupport::ReadBytes(dir.File("p.rtf")), DocumentToRtf(doc));
  EXPECT_THROW(SaveRtf(doc, dir.File("Protokoly/p.rtf")), EInOutError);
}

// Pixels times 72/96, rounded: 11 px gives 8.25 and 8 points, 13 px gives 9.75 and 10 points. A
// size set in points comes back as it is, fraction and all.
TEST(RtfWriter, PixelSizesCountAtNinetySixPixelsPerInch) {
  EXPECT_EQ(FontPoints(PixelFont("X", 11)), 8);
  EXPECT_EQ(FontPoints(PixelFont("X", 13)), 10);
  EXPECT_EQ(FontPoints(PixelFont("X", 16)), 12);
  QFont points(QStringLiteral("X"));
  points.setPointSizeF(10.5);
  EXPECT_EQ(FontPoints(points), 10.5);
}

}  // namespace
