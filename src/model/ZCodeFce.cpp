#include "model/ZCodeFce.h"

#include "platform/files.h"

namespace {

// Shifts size bytes that stand at position `position` of the body by the key,
// forward (scrambling) or back; unsigned arithmetic wraps modulo 256.
void ShiftAt(char* data, size_t size, const std::string& key, unsigned long long position, bool forward) {
  if (key.empty()) return;
  const size_t period = key.size();
  size_t k = static_cast<size_t>(position % period);
  for (size_t i = 0; i < size; ++i) {
    const auto shift = static_cast<unsigned char>(key[k]);
    const auto byte = static_cast<unsigned char>(data[i]);
    data[i] = static_cast<char>(static_cast<unsigned char>(forward ? byte + shift : byte - shift));
    if (++k == period) k = 0;
  }
}

std::string Shift(const std::string& data, const std::string& key, bool forward) {
  std::string out(data);
  // The first body byte is position 1.
  ShiftAt(out.data(), out.size(), key, 1, forward);
  return out;
}

}  // namespace

std::string Scramble(const std::string& data, const std::string& key) { return Shift(data, key, true); }

std::string Unscramble(const std::string& data, const std::string& key) { return Shift(data, key, false); }

void UnscrambleAt(char* data, size_t size, const std::string& key, unsigned long long position) {
  ShiftAt(data, size, key, position, false);
}

std::string ReadWholeFile(const std::string& path) { return platform::ReadFileBytes(path).value_or(std::string()); }

void WriteWholeFile(const std::string& path, const std::string& data) { platform::WriteFileAtomic(path, data); }
