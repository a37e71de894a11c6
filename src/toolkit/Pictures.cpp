#include "toolkit/Pictures.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QList>
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/convert.h"
#include "platform/files.h"
#include "platform/qtgui/jpegdecoder.h"

namespace toolkit {

const std::vector<TPictureType>& PictureTypes() {
  static const std::vector<TPictureType> types = {{"ObrJPEG", "JPEG pictures", "*.jpg;*.jpeg"},
                                                  {"ObrPNG", "PNG pictures", "*.png"},
                                                  {"ObrBitmapy", "Bitmaps", "*.bmp"},
                                                  {"ObrIkony", "Icons", "*.ico"}};
  return types;
}

const TPictureType kAllPictures = {"ObrVsechny", "All pictures", "*.jpg;*.jpeg;*.png;*.bmp;*.ico"};

std::string PictureFilter(const std::function<std::string(const TPictureType&)>& nameOf) {
  std::string filter = nameOf(kAllPictures) + "|" + kAllPictures.Patterns;
  for (const TPictureType& t : PictureTypes()) filter += "|" + nameOf(t) + "|" + t.Patterns;
  return filter;
}

namespace {
// The Qt decoder for data that begins as a picture of a type we show; null
// for JPEG (libjpeg decodes it) and for data of no known type.
enum class TKind { Unknown, Jpeg, Other };
TKind KindOf(const std::string& bytes, const char*& format) {
  auto begins = [&](std::string_view magic) { return bytes.size() >= magic.size() && bytes.compare(0, magic.size(), magic) == 0; };
  format = nullptr;
  if (platform::LooksLikeJpeg(bytes)) return TKind::Jpeg;
  if (begins("\x89PNG\r\n\x1A\n")) format = "png";
  else if (begins("BM")) format = "bmp";
  else if (begins(std::string_view("\0\0\1\0", 4))) format = "ico";
  return format ? TKind::Other : TKind::Unknown;
}

// Whether the file name says a type the program shows.
bool NamedAsPicture(const std::string& extension) {
  const std::string ext = "*." + platform::AsciiLower(extension);
  for (const TPictureType& t : PictureTypes()) {
    const std::string patterns = std::string(";") + t.Patterns + ";";
    if (patterns.find(";" + ext + ";") != std::string::npos) return true;
  }
  return false;
}

// Enough to tell every type the program shows.
constexpr size_t kHeadBytes = 16;

// Reads until size bytes are there or the file ends; the count read.
size_t ReadUpTo(platform::FileReader& file, char* data, size_t size) {
  size_t got = 0;
  while (got < size) {
    const size_t n = file.Read(data + got, size - got);
    if (n == 0) break;
    got += n;
  }
  return got;
}

// The largest file read as a picture: the decoded limit and room for headers,
// colour tables and the like. No file of a picture within the limit is
// larger (0: no limit).
uint64_t FileLimit() {
  const int limitMb = QImageReader::allocationLimit();
  return limitMb > 0 ? (uint64_t(limitMb) + 1) << 20 : 0;
}

std::string NotAPicture(const std::string& path) { return "'" + path + "' is not a valid picture"; }

std::string TooLargeFile(const std::string& path, uint64_t size) {
  return "'" + path + "' is too large a picture (" + std::to_string(size >> 20) + " MB)";
}

// What a bitmap file's header says: its size, where its colours and pixels
// lie, and whether the file holds all the pixel data the header promises.
struct TBitmapLayout {
  uint64_t Width = 0, Height = 0;
  bool TopDown = false;
  uint64_t Bits = 0, Compression = 0;
  uint64_t TableStart = 0, Colours = 0, EntrySize = 4;
  uint64_t PixelStart = 0, PixelBytes = 0;
  bool Whole = true;
  bool RunLength() const { return Compression == 1 || Compression == 2; }
};

TBitmapLayout BitmapLayout(const std::string& bmp) {
  const auto u16 = [&](size_t at) -> uint64_t {
    return at + 2 <= bmp.size() ? uint64_t(uint8_t(bmp[at])) | uint64_t(uint8_t(bmp[at + 1])) << 8 : 0;
  };
  const auto u32 = [&](size_t at) -> uint64_t { return u16(at) | u16(at + 2) << 16; };
  TBitmapLayout l;
  const uint64_t offBits = u32(10), headerSize = u32(14);
  if (headerSize == 12) {  // the oldest header: 16-bit sizes, three-byte colours
    l.Width = u16(18);
    l.Height = u16(20);
    l.Bits = u16(24);
    l.EntrySize = 3;
  } else if (headerSize >= 40) {
    const int32_t width = static_cast<int32_t>(u32(18)), height = static_cast<int32_t>(u32(22));
    l.Width = width < 0 ? 0 : uint64_t(width);
    l.Height = uint64_t(std::abs(int64_t(height)));
    l.TopDown = height < 0;
    l.Bits = u16(28);
    l.Compression = u32(30);
    l.PixelBytes = u32(34);  // for run-length coding, the size of the coded data
    l.Colours = u32(46);
  } else {
    return l;  // no header Qt reads: it refuses the file itself
  }
  if (l.Bits <= 8 && l.Colours == 0) l.Colours = uint64_t(1) << l.Bits;
  if (l.Bits > 8) l.Colours = 0;
  l.Colours = std::min<uint64_t>(l.Colours, 1 << 16);
  l.TableStart = 14 + headerSize + (headerSize == 40 && l.Compression == 3 ? 12 : 0);
  const uint64_t tableEnd = l.TableStart + l.Colours * l.EntrySize;
  // Pixels start where the header says, and never inside the colour table.
  l.PixelStart = std::max(offBits, tableEnd);
  if (!l.RunLength() && __builtin_mul_overflow((l.Width * l.Bits + 31) / 32 * 4, l.Height, &l.PixelBytes))
    l.PixelBytes = UINT64_MAX;
  l.Whole = tableEnd <= bmp.size() && l.PixelBytes <= bmp.size() && l.PixelStart <= bmp.size() - l.PixelBytes;
  return l;
}

// A run-length coded bitmap (8 or 4 bits a pixel). Qt's reader leaves the
// pixels that the codes skip, or never reach, as the memory held them; here
// they take the first colour. Null when the codes end before the picture does.
QImage RunLengthBitmap(const std::string& bmp, const TBitmapLayout& l) {
  const uint64_t bits = l.Compression == 1 ? 8 : 4;
  if (l.Bits != bits || l.TopDown || l.Width == 0 || l.Height == 0) return {};
  QImage image(static_cast<int>(l.Width), static_cast<int>(l.Height), QImage::Format_Indexed8);
  if (image.isNull()) throw platform::EOutOfMemory();
  QList<QRgb> table(1 << bits, qRgb(0, 0, 0));
  for (uint64_t i = 0; i < std::min<uint64_t>(l.Colours, table.size()); ++i) {
    const auto* c = reinterpret_cast<const uint8_t*>(bmp.data() + l.TableStart + i * l.EntrySize);
    table[static_cast<qsizetype>(i)] = qRgb(c[2], c[1], c[0]);
  }
  image.setColorTable(table);
  image.fill(0);

  const auto* p = reinterpret_cast<const uint8_t*>(bmp.data()) + l.PixelStart;
  const uint8_t* end = l.PixelBytes ? p + l.PixelBytes : reinterpret_cast<const uint8_t*>(bmp.data()) + bmp.size();
  uint64_t x = 0, y = 0;  // y counts rows from the bottom
  // n pixels from x on, the i-th of them pixel(i); those past the picture's edge are dropped.
  const auto put = [&](uint64_t n, auto pixel) {
    if (y < l.Height)
      for (uint64_t i = 0; i < n && x + i < l.Width; ++i)
        image.scanLine(static_cast<int>(l.Height - 1 - y))[x + i] = pixel(i);
    x += n;
  };
  for (;;) {
    if (end - p < 2) return y + 1 >= l.Height ? image : QImage();  // no end code: whole only when all rows came
    const uint8_t count = p[0], code = p[1];
    p += 2;
    if (count > 0) {  // a run of one index, or for 4 bits two alternating
      put(count, [&](uint64_t i) -> uint8_t { return bits == 8 ? code : (i % 2 ? code & 15 : code >> 4); });
    } else if (code == 0) {  // end of the row
      x = 0;
      ++y;
    } else if (code == 1) {  // end of the picture
      return image;
    } else if (code == 2) {  // a jump right and up
      if (end - p < 2) return {};
      x += p[0];
      y += p[1];
      p += 2;
    } else {  // code pixels given one by one, padded to whole 16-bit words
      const uint64_t bytes = bits == 8 ? code : (code + 1) / 2;
      if (uint64_t(end - p) < bytes + bytes % 2) return {};
      const uint8_t* data = p;
      put(code, [&](uint64_t i) -> uint8_t { return bits == 8 ? data[i] : (i % 2 ? data[i / 2] & 15 : data[i / 2] >> 4); });
      p += bytes + bytes % 2;
    }
  }
}

std::string ExtensionOf(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  const size_t dot = path.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  return path.substr(dot + 1);
}
}  // namespace

QImage LoadPicture(const std::string& path) {
  // The type is told by the first bytes, before the rest is read: a large
  // file that is no picture is refused at once, and one too large to be a
  // picture the program shows is not read at all.
  platform::FileReader file(path);
  if (!file.Exists()) throw platform::EInOutError::FromErrno(path, ENOENT);
  std::string bytes(kHeadBytes, '\0');
  bytes.resize(ReadUpTo(file, bytes.data(), bytes.size()));
  const char* format = nullptr;
  const TKind kind = KindOf(bytes, format);
  if (kind == TKind::Unknown) {
    const std::string extension = ExtensionOf(path);
    if (!NamedAsPicture(extension)) throw EInvalidGraphic("Unknown picture file extension (." + extension + ")");
    throw EInvalidGraphic(NotAPicture(path));
  }
  const uint64_t limit = FileLimit();
  const auto tooLarge = [&](uint64_t size) { return limit != 0 && size > limit; };
  if (tooLarge(file.Size())) throw EInvalidGraphic(TooLargeFile(path, file.Size()));
  if (bytes.size() == kHeadBytes) {
    bytes.reserve(static_cast<size_t>(file.Size()));
    std::vector<char> chunk(size_t(1) << 16);
    while (const size_t n = file.Read(chunk.data(), chunk.size())) {
      bytes.append(chunk.data(), n);
      // The file may grow while it is read.
      if (tooLarge(bytes.size())) throw EInvalidGraphic(TooLargeFile(path, bytes.size()));
    }
  }
  if (kind == TKind::Jpeg) return platform::DecodeJpeg(bytes, path);

  QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, format);
  reader.setDecideFormatFromContent(false);
  reader.setAutoTransform(true);
  // Qt's readers refuse a picture beyond their limit without saying why;
  // they count at least four bytes a pixel, whatever the picture holds.
  // Its bitmap reader does not even tell the size of such a picture.
  const bool bitmap = std::strcmp(format, "bmp") == 0;
  const TBitmapLayout layout = bitmap ? BitmapLayout(bytes) : TBitmapLayout{};
  const QSize size = bitmap ? QSize() : reader.size();
  const int bytesPerPixel =
      !bitmap && QImage::toPixelFormat(reader.imageFormat()).bitsPerPixel() > 32 ? 8 : 4;
  const uint64_t width = bitmap ? layout.Width : uint64_t(std::max(size.width(), 0));
  const uint64_t height = bitmap ? layout.Height : uint64_t(std::max(size.height(), 0));
  if (!platform::WithinPictureLimit(width, height, bytesPerPixel))
    throw EInvalidGraphic(platform::TooLargePicture(path, width, height));
  // Qt's bitmap reader returns a picture whose pixel data ends early without
  // an error, the rest of it whatever the memory held.
  if (!layout.Whole) throw EInvalidGraphic(NotAPicture(path));
  QImage image = layout.RunLength() ? RunLengthBitmap(bytes, layout) : reader.read();
  if (image.isNull()) throw EInvalidGraphic(NotAPicture(path));
  return image;
}

}  // namespace toolkit
