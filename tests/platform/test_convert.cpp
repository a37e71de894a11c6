/*
 * Checks the text conversion helpers: integer and boolean parsing with their error messages,
 * trimming of controls, bounded digit values, splitting text into lines with or without their
 * ends, and the messages of the platform's exceptions.
 */
#include <gtest/gtest.h>

#include "platform/convert.h"
#include "platform/errors.h"

using namespace platform;

// Leading blanks are skipped, and both ends of the 32-bit range parse, INT32_MIN included.
TEST(StrToInt, AcceptsSignedDecimalWithin32Bits) {
  EXPECT_EQ(StrToInt("0"), 0);
  EXPECT_EQ(StrToInt("-5"), -5);
  EXPECT_EQ(StrToInt("+7"), 7);
  EXPECT_EQ(StrToInt("  12"), 12);
  EXPECT_EQ(StrToInt("2147483647"), INT32_MAX);
  EXPECT_EQ(StrToInt("-2147483648"), INT32_MIN);
}

// A trailing blank, a hex prefix and a value one past either end of the range are all refused. The
// message quotes the text as given, so empty input reads "''".
TEST(StrToInt, RefusesEverythingElseNamingTheWholeText) {
  for (const char* bad : {"", "-", "12a", "2147483648", "-2147483649", "99999999999999999999", "1 ", "0x10"}) {
    try {
      StrToInt(bad);
      ADD_FAILURE() << "accepted '" << bad << "'";
    } catch (const EConvertError& e) {
      EXPECT_EQ(std::string(e.what()), "'" + std::string(bad) + "' is not a valid integer value");
    }
  }
}

// Any nonzero number is true. Words compare without regard to case, and a word other than true or
// false is an error.
TEST(StrToBool, NumbersAndWords) {
  EXPECT_TRUE(StrToBool("-1"));
  EXPECT_TRUE(StrToBool("1"));
  EXPECT_TRUE(StrToBool("2"));
  EXPECT_FALSE(StrToBool("0"));
  EXPECT_TRUE(StrToBool("tRuE"));
  EXPECT_FALSE(StrToBool("FALSE"));
  try {
    StrToBool("Ano");
    ADD_FAILURE();
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "'Ano' is not a valid boolean value");
  }
}

// Only bytes up to the blank are dropped, and only at the ends: the blank inside "a b" stays.
TEST(TrimControls, DropsBlanksAndControlsAtTheEndsOnly) {
  EXPECT_EQ(TrimControls(" \t\r\x01 a b\x1F \n"), "a b");
  EXPECT_EQ(TrimControls(" \t "), "");
  // Code page 1250 letters and the no-break space lie above the blank and stay.
  EXPECT_EQ(TrimControls("\xA0\x8A"
                         "ek\xE8\xA0"),
            "\xA0\x8A"
            "ek\xE8\xA0");
}

// The limit is inclusive and overflow is reported rather than wrapped. Each digit must be valid in
// the base, so "fF" fails in base 10, and empty text has no value.
TEST(DigitsValue, StopsAtItsLimitWithoutWrapping) {
  EXPECT_EQ(DigitsValue("2147483648", 10, 2147483648u), 2147483648u);
  EXPECT_EQ(DigitsValue("2147483649", 10, 2147483648u), std::nullopt);
  EXPECT_EQ(DigitsValue("18446744073709551615", 10, UINT64_MAX), UINT64_MAX);
  EXPECT_EQ(DigitsValue("18446744073709551616", 10, UINT64_MAX), std::nullopt);
  EXPECT_EQ(DigitsValue("fF", 16, 255), 255u);
  EXPECT_EQ(DigitsValue("fF", 10, 255), std::nullopt);
  EXPECT_EQ(DigitsValue("", 10, 255), std::nullopt);
}

// A trailing line end adds no empty last line, and empty text gives no lines.
TEST(SplitLines, EndsLinesAtLfAndCrLfAndALoneCrOnlyWhenAsked) {
  using Lines = std::vector<std::string_view>;
  EXPECT_EQ(SplitLines("a\r\nb\rc\n\nd\r", true), (Lines{"a", "b", "c", "", "d"}));
  EXPECT_EQ(SplitLines("a\r\nb\rc\n\nd\r", false), (Lines{"a", "b\rc", "", "d"}));
  EXPECT_EQ(SplitLines("", false), Lines{});
}

// A profile or mimeapps file is written back byte for byte: every line keeps its own end.
TEST(NextLine, KeepsEachLinesOwnEnd) {
  using Views = std::vector<std::string_view>;
  // NextLine must shorten rest by the line it returns, or this loop would never end.
  auto split = [](std::string_view rest, bool loneCr) {
    Views parts;
    while (!rest.empty()) {
      const LineView line = NextLine(rest, loneCr);
      parts.insert(parts.end(), {line.text, line.eol});
    }
    return parts;
  };
  EXPECT_EQ(split("a\r\nb\rc\n\nd\r", true),
            (Views{"a", "\r\n", "b", "\r", "c", "\n", "", "\n", "d", "\r"}));
  EXPECT_EQ(split("a\r\nb\rc\n\nd\r", false),
            (Views{"a", "\r\n", "b\rc", "\n", "", "\n", "d", "\r"}));
  // With lone CRs off, the first CR of "\r\r\n" is line text ending at the CRLF. A last line
  // without an end has an empty eol.
  EXPECT_EQ(split("a\n\r\r\nb", false), (Views{"a", "\n", "\r", "\r\n", "b", ""}));
}

TEST(Errors, MessagesCarryTheirSubject) {
  EXPECT_STREQ(EIniFileException("/x/jazyk.ini").what(), "Unable to write to /x/jazyk.ini");
  EXPECT_STREQ(EListError(0).what(), "List index out of bounds (0)");
  // The message holds both the path and the system's text for the errno.
  const std::string io = EInOutError::FromErrno("/x/t.sst", ENOENT).what();
  EXPECT_NE(io.find("/x/t.sst"), std::string::npos);
  EXPECT_NE(io.find("No such file"), std::string::npos);
}
