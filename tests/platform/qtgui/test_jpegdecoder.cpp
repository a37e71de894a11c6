// The JPEG decoder: pictures at full size as 24-bit bitmaps, and errors that
// name the file instead of ending the program.
#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <algorithm>
#include <gtest/gtest.h>

#include "support/PictureFiles.h"
#include "support/TestSupport.h"
#include "platform/qtgui/jpegdecoder.h"

using namespace platform;

namespace {

std::string Jpeg(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "jpeg");
  writer.setQuality(95);
  writer.write(image);
  return bytes.toStdString();
}

bool Near(QRgb a, QColor b) {
  return std::abs(qRed(a) - b.red()) < 8 && std::abs(qGreen(a) - b.green()) < 8 && std::abs(qBlue(a) - b.blue()) < 8;
}

TEST(JpegDecoder, ColourAndGreyPicturesComeAsBlueGreenRedBitmaps) {
  QImage colour(64, 48, QImage::Format_RGB32);
  colour.fill(QColor(200, 40, 10));
  for (int y = 0; y < 48; ++y)
    for (int x = 32; x < 64; ++x) colour.setPixelColor(x, y, QColor(10, 60, 220));
  const QImage decoded = DecodeJpeg(Jpeg(colour), "barvy.jpg");
  ASSERT_EQ(decoded.format(), QImage::Format_BGR888);
  EXPECT_EQ(decoded.size(), QSize(64, 48));
  EXPECT_TRUE(Near(decoded.pixel(8, 8), QColor(200, 40, 10)));
  EXPECT_TRUE(Near(decoded.pixel(56, 40), QColor(10, 60, 220)));
  // The bytes of a pixel lie blue, green, red.
  EXPECT_NEAR(decoded.constScanLine(8)[8 * 3 + 0], 10, 8);
  EXPECT_NEAR(decoded.constScanLine(8)[8 * 3 + 2], 200, 8);

  QImage grey(20, 10, QImage::Format_Grayscale8);
  grey.fill(128);
  const QImage g = DecodeJpeg(Jpeg(grey), "seda.jpg");
  EXPECT_EQ(g.format(), QImage::Format_BGR888);
  EXPECT_TRUE(Near(g.pixel(5, 5), QColor(128, 128, 128)));
}

TEST(JpegDecoder, BadDataRaisesAnErrorNamingTheFile) {
  QImage image(32, 32, QImage::Format_RGB32);
  image.fill(Qt::red);
  std::string damaged = Jpeg(image);
  damaged.resize(30);
  damaged += std::string(100, '\x01');
  const std::string cases[] = {damaged, "GIF89a not a jpeg", "", "\xFF\xD8\xFF"};
  for (const std::string& bytes : cases) {
    try {
      DecodeJpeg(bytes, "/tmp/obr\xE1zek.jpg");
      ADD_FAILURE() << "decoded " << bytes.size() << " bytes";
    } catch (const EJPEG& e) {
      EXPECT_EQ(std::string(e.what()).rfind("'/tmp/obr\xE1zek.jpg' is not a valid JPEG picture (", 0), 0u) << e.what();
    }
  }
  // The decoder is whole after an error: the next picture decodes.
  EXPECT_EQ(DecodeJpeg(Jpeg(image), "a.jpg").size(), QSize(32, 32));

  testsupport::TempDir dir;
  EXPECT_THROW(LoadJpegFile(dir.File("chybi.jpg")), EInOutError);
  testsupport::WriteBytes(dir.File("a.jpg"), Jpeg(image));
  EXPECT_EQ(LoadJpegFile(dir.File("a.jpg")).size(), QSize(32, 32));
  EXPECT_TRUE(LooksLikeJpeg(Jpeg(image)));
  EXPECT_FALSE(LooksLikeJpeg("\x89PNG"));
}

// The picture with its header claiming another size.
std::string Claiming(std::string jpeg, int width, int height) {
  const size_t sof = jpeg.find("\xFF\xC0");
  if (sof == std::string::npos) return {};
  jpeg[sof + 5] = static_cast<char>(height >> 8);
  jpeg[sof + 6] = static_cast<char>(height & 0xFF);
  jpeg[sof + 7] = static_cast<char>(width >> 8);
  jpeg[sof + 8] = static_cast<char>(width & 0xFF);
  return jpeg;
}

TEST(JpegDecoder, AHeaderClaimingMoreThanQtsReadersTakeIsRefusedBeforeDecoding) {
  QImage image(16, 16, QImage::Format_RGB32);
  image.fill(Qt::blue);
  // A few hundred bytes that claim 30000 x 30000 pixels (2.7 GB).
  const std::string huge = Claiming(Jpeg(image), 30000, 30000);
  ASSERT_FALSE(huge.empty());
  try {
    DecodeJpeg(huge, "/tmp/velky.jpg");
    ADD_FAILURE() << "a 30000 x 30000 picture was decoded";
  } catch (const EJPEG& e) {
    EXPECT_STREQ(e.what(), "'/tmp/velky.jpg' is too large a picture (30000 x 30000 pixels)");
  }
  // The limit is the one Qt's readers keep, whatever it is set to.
  const int before = QImageReader::allocationLimit();
  QImageReader::setAllocationLimit(1);  // 1 MB
  EXPECT_THROW(DecodeJpeg(Claiming(Jpeg(image), 600, 600), "a.jpg"), EJPEG);
  EXPECT_EQ(DecodeJpeg(Claiming(Jpeg(image), 500, 500), "a.jpg").size(), QSize(500, 500));
  QImageReader::setAllocationLimit(before);
}

TEST(JpegDecoder, AProgressivePictureWhoseScansRepeatIsRefusedAndRealOnesDecode) {
  QImage grey(512, 512, QImage::Format_Grayscale8);
  grey.fill(128);
  QImage colour(300, 200, QImage::Format_RGB32);
  colour.fill(QColor(20, 150, 90));
  const std::string progressive = testsupport::Encoded(grey, "jpeg", true);
  ASSERT_GT(std::count(progressive.begin(), progressive.end(), '\xDA'), 3) << "not progressive";
  EXPECT_EQ(DecodeJpeg(progressive, "seda.jpg").size(), QSize(512, 512));
  EXPECT_EQ(DecodeJpeg(testsupport::Encoded(colour, "jpeg", true), "barvy.jpg").size(), QSize(300, 200));
  // A scan sent twice is a fault libjpeg only warns about; such a file still shows.
  EXPECT_EQ(DecodeJpeg(testsupport::WithRepeatedLastScan(progressive, 1), "dvakrat.jpg").size(), QSize(512, 512));

  // The last scan sent 2,000 times more: each one a pass over the whole picture.
  try {
    DecodeJpeg(testsupport::WithRepeatedLastScan(progressive, 2000), "/tmp/bomba.jpg");
    ADD_FAILURE() << "a picture of 2,000 repeated scans was decoded";
  } catch (const EJPEG& e) {
    EXPECT_STREQ(e.what(), "'/tmp/bomba.jpg' is not a valid JPEG picture (too many scans)");
  }
}

TEST(JpegDecoder, APictureIsTurnedAsItsOrientationTagSays) {
  // Four quarters of clear colours: red, green above; blue, yellow below.
  const QColor red(230, 20, 20), green(20, 200, 20), blue(20, 20, 230), yellow(230, 230, 20);
  QImage image(64, 32, QImage::Format_RGB32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 64; ++x) image.setPixelColor(x, y, y < 16 ? (x < 32 ? red : green) : (x < 32 ? blue : yellow));
  const std::string jpeg = Jpeg(image);
  // Per tag: the colours of the top left, top right and bottom left corners as shown.
  struct Case {
    int tag;
    QColor topLeft, topRight, bottomLeft;
  };
  const Case cases[] = {{1, red, green, blue},   {2, green, red, yellow}, {3, yellow, blue, green},
                        {4, blue, yellow, red},  {5, red, blue, green},   {6, blue, red, yellow},
                        {7, yellow, green, blue}, {8, green, yellow, red}};
  for (const Case& c : cases) {
    const QImage shown = DecodeJpeg(testsupport::WithOrientation(jpeg, c.tag), "foto.jpg");
    const bool turned = c.tag >= 5;
    ASSERT_EQ(shown.size(), turned ? QSize(32, 64) : QSize(64, 32)) << "tag " << c.tag;
    EXPECT_EQ(shown.format(), QImage::Format_BGR888) << "tag " << c.tag;
    EXPECT_TRUE(Near(shown.pixel(4, 4), c.topLeft)) << "tag " << c.tag;
    EXPECT_TRUE(Near(shown.pixel(shown.width() - 5, 4), c.topRight)) << "tag " << c.tag;
    EXPECT_TRUE(Near(shown.pixel(4, shown.height() - 5), c.bottomLeft)) << "tag " << c.tag;
  }
}

}  // namespace
