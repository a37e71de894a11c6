// The picture loader: the types the picture dialog offers, the decoder chosen
// by the file's content; errors for what cannot be shown.
#include <QBuffer>
#include <QImage>
#include <filesystem>
#include <gtest/gtest.h>

#include "support/PictureFiles.h"
#include "support/TestSupport.h"
#include "toolkit/Toolkit.h"

using namespace toolkit;
using testsupport::TempDir;
using testsupport::WriteBytes;

namespace {

QImage Sample() {
  QImage image(31, 17, QImage::Format_RGB32);
  image.fill(QColor(70, 130, 210));
  return image;
}

TEST(Pictures, ReadsBitmapsIconsJpegAndPngWhateverTheirNamesSay) {
  TempDir dir;
  // "obrázek" in code page 1250: the path reaches the file system as UTF-8.
  const std::string stem = dir.Path() + "obr\xE1zek";
  for (const char* ext : {".bmp", ".ico", ".jpg", ".JPEG", ".png"}) {
    const std::string path = stem + ext;
    const QByteArray format = QByteArray(ext + 1).toLower() == "jpeg" ? "jpg" : QByteArray(ext + 1).toLower();
    ASSERT_TRUE(Sample().save(ToQ(path), format.constData())) << ext;
    const QImage loaded = LoadPicture(path);
    EXPECT_EQ(loaded.size(), QSize(31, 17)) << ext;
    EXPECT_EQ(loaded.pixelColor(3, 3).blue() / 8, 210 / 8) << ext;
  }
  // A picture saved under another type's name, or with a name of no type.
  for (const auto& [format, name] : {std::pair{"png", "png.jpg"}, {"jpg", "jpeg.png"}, {"bmp", "bmp.ico"},
                                     {"ico", "ico.bmp"}, {"png", "bez_pripony"}}) {
    ASSERT_TRUE(Sample().save(ToQ(dir.File(name)), format)) << name;
    EXPECT_EQ(LoadPicture(dir.File(name)).size(), QSize(31, 17)) << name;
  }
}

TEST(Pictures, WhatCannotBeShownRaisesAClearError) {
  TempDir dir;
  WriteBytes(dir.File("broken.jpg"), "this is no picture");
  try {
    LoadPicture(dir.File("broken.jpg"));
    FAIL() << "undecodable data was accepted";
  } catch (const EInvalidGraphic& e) {
    EXPECT_EQ(std::string(e.what()), "'" + dir.File("broken.jpg") + "' is not a valid picture");
  }
  // Text named as a picture, and a picture cut short.
  WriteBytes(dir.File("text.png"), "\x89PNG is how it starts");
  EXPECT_THROW(LoadPicture(dir.File("text.png")), EInvalidGraphic);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  Sample().save(&buffer, "png");
  WriteBytes(dir.File("cut.png"), png.left(40).toStdString());
  EXPECT_THROW(LoadPicture(dir.File("cut.png")), EInvalidGraphic);

  WriteBytes(dir.File("plan.wmf"), std::string(64, '\0'));
  try {
    LoadPicture(dir.File("plan.wmf"));
    FAIL() << "a metafile was accepted";
  } catch (const EInvalidGraphic& e) {
    EXPECT_STREQ(e.what(), "Unknown picture file extension (.wmf)");
  }
  EXPECT_THROW(LoadPicture(dir.File("missing.png")), platform::EInOutError);
}

// What a picture's message says is wrong with it.
std::string Refusal(const std::string& path) {
  try {
    LoadPicture(path);
  } catch (const platform::Exception& e) {
    return e.what();
  }
  return "(loaded)";
}

TEST(Pictures, ABitmapOrIconWhosePixelsEndEarlyIsRefusedAsDamaged) {
  TempDir dir;
  QImage colour(320, 240, QImage::Format_RGB32);
  colour.fill(QColor(10, 200, 30));
  const std::string bmp24 = testsupport::Encoded(colour, "bmp");
  ASSERT_EQ(bmp24.size(), 230454u);
  const std::string bmp8 = testsupport::Encoded(colour.convertToFormat(QImage::Format_Indexed8), "bmp");
  QImage icon(32, 32, QImage::Format_ARGB32);
  icon.fill(QColor(200, 10, 30));
  const std::string ico = testsupport::Encoded(icon, "ico");
  // Whole, each loads; cut, each is refused as a damaged PNG is, never shown
  // with whatever memory held in place of the missing rows.
  const std::pair<std::string, std::string> cases[] = {{"pulka.bmp", bmp24.substr(0, 115000)},
                                                       {"zacatek.bmp", bmp24.substr(0, 1000)},
                                                       {"bez_posledniho_bajtu.bmp", bmp24.substr(0, bmp24.size() - 1)},
                                                       {"paleta.bmp", bmp8.substr(0, bmp8.size() / 2)},
                                                       {"ikona.ico", ico.substr(0, ico.size() / 2)}};
  for (const auto& [name, bytes] : cases) {
    WriteBytes(dir.File(name), bytes);
    EXPECT_EQ(Refusal(dir.File(name)), "'" + dir.File(name) + "' is not a valid picture");
  }
  for (const auto& [name, bytes] : {std::pair{"cela.bmp", bmp24}, {"cela8.bmp", bmp8}, {"cela.ico", ico}}) {
    WriteBytes(dir.File(name), bytes);
    EXPECT_EQ(LoadPicture(dir.File(name)).size(), name == std::string("cela.ico") ? QSize(32, 32) : QSize(320, 240));
  }
}

// A run-length coded bitmap of 8 bits a pixel with these codes, and four
// colours: black, red, green, blue.
std::string RunLengthBitmap(int width, int height, const std::string& codes) {
  const auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
  const std::string table("\0\0\0\0" "\0\0\xFF\0" "\0\xFF\0\0" "\xFF\0\0\0", 16);
  const uint32_t offset = 14 + 40 + 16;
  return "BM" + u32(offset + uint32_t(codes.size())) + u32(0) + u32(offset) + u32(40) + u32(uint32_t(width)) +
         u32(uint32_t(height)) + std::string("\1\0\x08\0", 4) + u32(1) + u32(uint32_t(codes.size())) + u32(0) +
         u32(0) + u32(4) + u32(0) + table + codes;
}

TEST(Pictures, ARunLengthBitmapShowsWhatItsCodesSkipInItsFirstColourAndIsRefusedWhenTheyEndEarly) {
  TempDir dir;
  // 4 x 3, bottom row first: red, green, blue given one by one and one red
  // run; the end of the row; a jump 2 right and 1 up, past the middle row;
  // two blue; the end.
  const std::string codes = std::string("\0\x03\x01\x02\x03\0" "\x01\x01" "\0\0" "\0\x02\x02\x01", 14) +
                            std::string("\x02\x03" "\0\x01", 4);
  WriteBytes(dir.File("rle.bmp"), RunLengthBitmap(4, 3, codes));
  const QImage image = LoadPicture(dir.File("rle.bmp"));
  ASSERT_EQ(image.size(), QSize(4, 3));
  const QRgb k = qRgb(0, 0, 0), r = qRgb(255, 0, 0), g = qRgb(0, 255, 0), b = qRgb(0, 0, 255);
  const std::vector<std::vector<QRgb>> expected = {{k, k, b, b}, {k, k, k, k}, {r, g, b, r}};
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(image.pixel(x, y), expected[size_t(y)][size_t(x)]) << x << "," << y;

  // The codes cut after the first row, the header saying so or not.
  const std::string cut = codes.substr(0, 10);
  std::string claimsMore = RunLengthBitmap(4, 3, codes);
  claimsMore.resize(claimsMore.size() - 8);
  for (const std::string& bytes : {RunLengthBitmap(4, 3, cut), claimsMore}) {
    WriteBytes(dir.File("useknuty.bmp"), bytes);
    EXPECT_EQ(Refusal(dir.File("useknuty.bmp")), "'" + dir.File("useknuty.bmp") + "' is not a valid picture");
  }
}

// The PNG with its header saying another size (and its check sum to match).
std::string PngClaiming(std::string png, uint32_t width, uint32_t height) {
  for (int i = 0; i < 4; ++i) {
    png[16 + i] = static_cast<char>(width >> (24 - 8 * i));
    png[20 + i] = static_cast<char>(height >> (24 - 8 * i));
  }
  uint32_t crc = 0xFFFFFFFF;
  for (size_t i = 12; i < 29; ++i) {  // the chunk's type and data
    crc ^= static_cast<uint8_t>(png[i]);
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  crc ^= 0xFFFFFFFF;
  for (int i = 0; i < 4; ++i) png[29 + i] = static_cast<char>(crc >> (24 - 8 * i));
  return png;
}

TEST(Pictures, PhonePhotosAndPageScansLoadAndOnlyTooLargePicturesAreCalledSo) {
  TempDir dir;
  // A 48-megapixel phone photo (grey, to keep the test small: 144 MB decoded).
  QImage photo(8000, 6000, QImage::Format_Grayscale8);
  photo.fill(90);
  WriteBytes(dir.File("telefon.jpg"), testsupport::Encoded(photo, "jpeg"));
  EXPECT_EQ(LoadPicture(dir.File("telefon.jpg")).size(), QSize(8000, 6000));
  photo = QImage();
  // An A4 page scanned at 600 dpi in black and white.
  QImage scan(4960, 7016, QImage::Format_Mono);
  scan.fill(1);
  WriteBytes(dir.File("sken.png"), testsupport::Encoded(scan, "png"));
  scan = QImage();
  EXPECT_EQ(LoadPicture(dir.File("sken.png")).size(), QSize(4960, 7016));

  // Pictures beyond the limit are refused for their size, whatever their type.
  QImage small(16, 16, QImage::Format_RGB32);
  small.fill(Qt::red);
  std::string bmp = testsupport::Encoded(small, "bmp");
  bmp.replace(18, 8, std::string("\x20\x4E\0\0\x20\x4E\0\0", 8));  // 20000 x 20000
  const std::pair<std::string, std::string> huge[] = {
      {"velky.png", PngClaiming(testsupport::Encoded(small, "png"), 20000, 20000)}, {"velky.bmp", bmp}};
  for (const auto& [name, bytes] : huge) {
    WriteBytes(dir.File(name), bytes);
    EXPECT_EQ(Refusal(dir.File(name)), "'" + dir.File(name) + "' is too large a picture (20000 x 20000 pixels)");
  }
}

TEST(Pictures, AFileIsJudgedByItsFirstBytesBeforeTheRestIsRead) {
  TempDir dir;
  // 1.5 GB that take no room on disk: nothing but zeros, and the same after a
  // JPEG's first bytes. Neither is read: the first is no picture, the second
  // larger than any picture the program shows.
  const uintmax_t size = uintmax_t(1536) << 20;
  WriteBytes(dir.File("nuly.jpg"), "");
  std::filesystem::resize_file(dir.File("nuly.jpg"), size);
  EXPECT_EQ(Refusal(dir.File("nuly.jpg")), "'" + dir.File("nuly.jpg") + "' is not a valid picture");
  WriteBytes(dir.File("obri.jpg"), "\xFF\xD8\xFF\xE0");
  std::filesystem::resize_file(dir.File("obri.jpg"), size);
  EXPECT_EQ(Refusal(dir.File("obri.jpg")), "'" + dir.File("obri.jpg") + "' is too large a picture (1536 MB)");
}

}  // namespace
