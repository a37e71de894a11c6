#include "model/uDApp.h"

#include "platform/appdir.h"
#include "platform/convert.h"
#include "platform/cp1250.h"
#include "platform/profile.h"

TNastaveni Settings;

namespace {

const char kSection[] = "Nastaveni";
const char kLanguageTable[] = "jazyk.ini";
// A default folder whose name code page 1250 cannot hold, or that is too long
// for a read to give back whole, is kept twice: VAdr as the code page shows
// it, for every other reader of the file, and this key with the exact name,
// its UTF-8 bytes in ASCII (%XX beyond it), which the program reads whole.
const char kExactFolderKey[] = "VAdrUtf8";

std::string Escaped(const std::string& native) {
  std::string out;
  for (unsigned char c : native) {
    if (c > 0x20 && c < 0x7F && c != '%') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      platform::AppendHexByte(out, c);
    }
  }
  return out;
}

std::string Unescaped(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && platform::HexDigit(text[i + 1]) >= 0 &&
        platform::HexDigit(text[i + 2]) >= 0) {
      out += static_cast<char>(platform::HexDigit(text[i + 1]) * 16 + platform::HexDigit(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// What a read gives back of a value written as this text.
std::string AsRead(std::string_view text) {
  constexpr std::string_view kBlanks = " \t";
  const std::string_view kept = platform::TrimOf(text, kBlanks).substr(0, platform::ProfileFile::kValueMax);
  return std::string(platform::TrimOf(kept, kBlanks));
}

std::string TableOfLanguages() { return platform::ProgramDir() + kLanguageTable; }

}  // namespace

void LoadSettings(const std::string& fileName) {
  const platform::ProfileFile ini(platform::ProgramDir() + fileName);
  // A missing key gives the field's default; the default test folder lies beside the program.
  const TNastaveni d;
  Settings.Protokol = ini.ReadBool(kSection, "Protokol", d.Protokol);
  Settings.VAdr = ini.ReadString(kSection, "VAdr", platform::ProgramDir() + "Testy");
  // The exact name counts while VAdr still is what it was written as; a VAdr
  // changed by hand since then wins.
  const std::string exact = ini.ReadWholeString(kSection, kExactFolderKey, "");
  if (!exact.empty()) {
    const std::string path = platform::PathText(Unescaped(exact));
    if (AsRead(platform::PlainPathText(path)) == platform::TrimOf(Settings.VAdr, " \t")) Settings.VAdr = path;
  }
  Settings.PVAdr = ini.ReadBool(kSection, "PVAdr", d.PVAdr);
  Settings.ZjistiAV = ini.ReadBool(kSection, "ZjistiAV", d.ZjistiAV);
  Settings.pJazyk = ini.ReadString(kSection, "pJazyk", d.pJazyk);
}

void SaveSettings(const std::string& fileName) {
  // One write for all five, so a refused write never leaves half the new values on disk.
  platform::ProfileFile ini(platform::ProgramDir() + fileName);
  platform::profile::Document doc = ini.ReadAll();
  const auto flag = [](bool on) { return on ? "1" : "0"; };
  doc.SetText(kSection, "Protokol", flag(Settings.Protokol));
  const std::string shown = platform::PlainPathText(Settings.VAdr);
  doc.SetText(kSection, "VAdr", shown);
  if (platform::BeyondCodePage(Settings.VAdr) || shown.size() > platform::ProfileFile::kValueMax) {
    doc.SetText(kSection, kExactFolderKey, Escaped(platform::NativeOfPathText(Settings.VAdr)));
  } else {
    doc.EraseKey(kSection, kExactFolderKey);
  }
  doc.SetText(kSection, "PVAdr", flag(Settings.PVAdr));
  doc.SetText(kSection, "ZjistiAV", flag(Settings.ZjistiAV));
  doc.SetText(kSection, "pJazyk", Settings.pJazyk);
  ini.WriteAll(doc);
}

std::string LangText(const std::string& key) {
  platform::ProfileFile table(TableOfLanguages());
  std::string text = table.ReadString(Settings.pJazyk, key, "");
  if (text.empty()) {
    text = "!_" + key;
    // A screen looks up its texts in a burst: their placeholders go in together.
    table.WriteStringInBatch(Settings.pJazyk, key, text);
  }
  return text;
}

std::vector<std::string> ListLanguages() { return platform::ProfileFile(TableOfLanguages()).ReadSections(); }
