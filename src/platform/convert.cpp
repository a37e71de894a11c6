/*
 * Text helpers for the program's parsing: decimal integers and flags, line splitting that keeps
 * each line's end, trimming, hexadecimal digits and ASCII-only case comparison. TryStrToInt is
 * built from TakeSign and DigitsValue, and StrToInt and StrToBool add their error messages on top
 * of it. SameTextAscii and AsciiLower share one byte-wise lowering that leaves non-ASCII bytes as
 * they are.
 */
#include "platform/convert.h"

#include <algorithm>

#include "platform/errors.h"

namespace platform {
namespace {

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool TakeSign(std::string_view& s) {
  if (s.empty() || (s.front() != '-' && s.front() != '+')) return false;
  const bool negative = s.front() == '-';
  s.remove_prefix(1);
  return negative;
}

std::optional<uint64_t> DigitsValue(std::string_view digits, int base, uint64_t max) {
  if (digits.empty()) return std::nullopt;
  uint64_t value = 0;
  for (const char c : digits) {
    const int d = HexDigit(c);
    if (d < 0 || d >= base) return std::nullopt;
    // Checked before it is reckoned, so no value wraps on the way.
    if (static_cast<uint64_t>(d) > max || value > (max - static_cast<uint64_t>(d)) / static_cast<uint64_t>(base))
      return std::nullopt;
    value = value * static_cast<uint64_t>(base) + static_cast<uint64_t>(d);
  }
  return value;
}

std::optional<int32_t> TryStrToInt(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  const bool negative = TakeSign(s);
  // The limit is one past INT32_MAX so that -2147483648 parses; the check below rejects that value
  // when there is no minus.
  const auto value = DigitsValue(s, 10, uint64_t{INT32_MAX} + 1);
  if (!value || (!negative && *value > INT32_MAX)) return std::nullopt;
  return static_cast<int32_t>(negative ? -static_cast<int64_t>(*value) : static_cast<int64_t>(*value));
}

int32_t StrToInt(const std::string& s) {
  if (auto v = TryStrToInt(s)) return *v;
  throw EConvertError::InvalidInteger(s);
}

bool StrToBool(const std::string& s) {
  // The number is tried first, so "2" is true and "0" is false.
  if (auto v = TryStrToInt(s)) return *v != 0;
  if (SameTextAscii(s, "True")) return true;
  if (SameTextAscii(s, "False")) return false;
  throw EConvertError::InvalidBoolean(s);
}

std::string IntToStr(int32_t v) { return std::to_string(v); }

int64_t DivRoundHalfEven(int64_t numerator, int64_t denominator) {
  int64_t q = numerator / denominator;
  int64_t rest = numerator % denominator;
  // Division truncates toward zero; this turns it into floor division with rest in
  // 0..denominator-1. For example, -7 / 2 gives q -4 and rest 1, and the tie then stays at the
  // even -4.
  if (rest < 0) {
    q -= 1;
    rest += denominator;
  }
  if (2 * rest > denominator || (2 * rest == denominator && q % 2 != 0)) ++q;
  return q;
}

LineView NextLine(std::string_view& rest, bool loneCr) {
  size_t end = std::min(rest.find_first_of(loneCr ? "\r\n" : "\n"), rest.size());
  const size_t after = end == rest.size() ? end : end + (rest.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  // Without loneCr, a CR right before the LF or at the text's very end moves into the line's eol.
  if (!loneCr && end > 0 && rest[end - 1] == '\r') --end;
  const LineView line{rest.substr(0, end), rest.substr(end, after - end)};
  rest.remove_prefix(after);
  return line;
}

std::vector<std::string_view> SplitLines(std::string_view text, bool loneCr) {
  std::vector<std::string_view> lines;
  while (!text.empty()) lines.push_back(NextLine(text, loneCr).text);
  return lines;
}

std::string_view TrimEndOf(std::string_view s, std::string_view set) {
  const size_t last = s.find_last_not_of(set);
  return last == std::string_view::npos ? std::string_view() : s.substr(0, last + 1);
}

std::string_view TrimOf(std::string_view s, std::string_view set) {
  const size_t first = s.find_first_not_of(set);
  return first == std::string_view::npos ? std::string_view() : TrimEndOf(s.substr(first), set);
}

std::string_view TrimControls(std::string_view s) {
  static constexpr char kControls[] =
      "\x00\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\x0C\x0D\x0E\x0F"
      "\x10\x11\x12\x13\x14\x15\x16\x17\x18\x19\x1A\x1B\x1C\x1D\x1E\x1F ";
  // The length is given explicitly because the set begins with a zero byte, which a plain char
  // pointer would read as an empty string; the minus one drops only the terminator.
  return TrimOf(s, std::string_view(kControls, sizeof kControls - 1));
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

void AppendHexByte(std::string& out, unsigned char byte) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  out += kHex[byte >> 4];
  out += kHex[byte & 15];
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && SameTextAscii(text.substr(0, prefix.size()), prefix);
}

std::string AsciiLower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = LowerAscii(c);
  return out;
}

bool SameTextAscii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

}  // namespace platform
