#pragma once
// Text to number and flag conversions with the program's own rules and messages.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A signed 32-bit decimal integer: optional leading blanks, an optional sign,
// then digits and nothing else. Empty, out of range or anything more: no value.
std::optional<int32_t> TryStrToInt(std::string_view s);

// Takes a leading "+" or "-" off s; true when it was "-".
bool TakeSign(std::string_view& s);

// The value of digits in base 10 or 16 (either case) with nothing else among
// them; no value when there are none, or the value passes max.
std::optional<uint64_t> DigitsValue(std::string_view digits, int base, uint64_t max);

// TryStrToInt or EConvertError "'%s' is not a valid integer value".
int32_t StrToInt(const std::string& s);

// A number reads true when it is not zero; otherwise "True" and "False" in any
// capitals; anything else raises EConvertError "'%s' is not a valid boolean value".
bool StrToBool(const std::string& s);

// Decimal text of a signed 32-bit integer.
std::string IntToStr(int32_t v);

// numerator / denominator rounded to the nearest whole number, halves to the
// even one. Reckoned in whole numbers, so that a quotient that is exactly a
// half stays one where floating point would land a hair beside it. The
// denominator must be positive.
int64_t DivRoundHalfEven(int64_t numerator, int64_t denominator);

// One line of a text and its own end; text + eol are the line's exact bytes.
struct LineView {
  std::string_view text;
  std::string_view eol;  // "" for a last line without an end
};

// Takes the first line off rest. A line ends at LF or CR LF, and with loneCr
// also at a lone CR; without it a CR before LF or the text's end is the line
// end's. Callers stop when rest is empty, so a text that ends with a line end
// has no empty line after it.
LineView NextLine(std::string_view& rest, bool loneCr);

// The lines of a text as NextLine splits them, without their ends.
std::vector<std::string_view> SplitLines(std::string_view text, bool loneCr);

// The text without the bytes of set at its ends, or at its end only.
std::string_view TrimOf(std::string_view s, std::string_view set);
std::string_view TrimEndOf(std::string_view s, std::string_view set);

// The text without the blanks and control characters (every byte up to ' ') at its ends.
std::string_view TrimControls(std::string_view s);

// The value of a hexadecimal digit, either case; -1 for any other character.
int HexDigit(char c);

// Appends a byte as two hexadecimal digits, capitals: 0x3F is "3F".
void AppendHexByte(std::string& out, unsigned char byte);

// Whether text begins with prefix, ASCII letters matched in either case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix);

// ASCII-only case folding, as the profile files and keys need.
std::string AsciiLower(std::string_view s);
bool SameTextAscii(std::string_view a, std::string_view b);

}  // namespace platform
