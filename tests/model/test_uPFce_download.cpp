// DownloadFile against a small HTTP server on 127.0.0.1 that the test runs itself.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "support/HttpServer.h"
#include "support/TestSupport.h"
#include "platform/download.h"
#include "model/uPFce.h"

using testsupport::HttpServer;
using testsupport::ReadBytes;
using testsupport::TempDir;
using testsupport::WriteBytes;

namespace {

// Nothing beside the target: no temporary file left by a download.
size_t EntriesIn(const std::string& dir) {
  // Counts every entry, including subfolders. Tests expect 1 (only the target) or 0, so any
  // leftover temporary file shows up.
  size_t n = 0;
  for (auto& e : std::filesystem::directory_iterator(dir)) {
    (void)e;
    ++n;
  }
  return n;
}

// Built with an explicit length of 22, so the embedded zero byte and the high bytes stay in the
// string. Downloads must then match byte for byte.
const std::string kBody("26\r\nOprava tisku\r\n\0\xFF\xE8", 22);

}  // namespace

// The old file is longer than the new body, so a partial overwrite would leave a tail; the
// whole-content comparison catches that. An empty body is still a success and empties the target.
TEST(Download, FileArrivesWholeAndReplacesTheOldOne) {
  HttpServer server;
  server.On("/download/inf.dat", HttpServer::Ok(kBody));
  TempDir dir;
  const std::string target = dir.File("inf.dat");
  WriteBytes(target, "an older and much longer version file\r\n");
  EXPECT_TRUE(DownloadFile(server.Url("/download/inf.dat"), target));
  EXPECT_EQ(ReadBytes(target), kBody);
  EXPECT_EQ(EntriesIn(dir.Path()), 1u);

  server.On("/empty", HttpServer::Ok(""));
  EXPECT_TRUE(DownloadFile(server.Url("/empty"), target));
  EXPECT_EQ(ReadBytes(target), "");
}

// A 301 to a relative path and then a 302 to an absolute address are both followed, giving three
// requests in all.
TEST(Download, RedirectsAreFollowed) {
  HttpServer server;
  server.On("/new/inf.dat", HttpServer::Ok(kBody));
  server.On("/inf.dat", HttpServer::Status("301 Moved Permanently", "Location: /moved\r\n", ""));
  server.On("/moved", HttpServer::Status("302 Found", "Location: " + server.Url("/new/inf.dat") + "\r\n", ""));
  TempDir dir;
  EXPECT_TRUE(DownloadFile(server.Url("/inf.dat"), dir.File("inf.dat")));
  EXPECT_EQ(ReadBytes(dir.File("inf.dat")), kBody);
  EXPECT_EQ(server.Requests(), 3);
}

// Covers a path with no route, a body cut short of its announced 1000 bytes, a 500, a redirect to
// itself, a redirect without Location, and a redirect to a file address. Each one leaves the
// existing target untouched, creates no fresh file and leaves no stray file.
TEST(Download, FailuresLeaveTheTargetAsItWas) {
  HttpServer server;
  server.On("/cut", {"HTTP/1.1 200 OK\r\nContent-Length: 1000\r\nConnection: close\r\n\r\n26\r\nhalf"});
  server.On("/error", HttpServer::Status("500 Internal Server Error", "", "<html>oops</html>"));
  server.On("/loop", HttpServer::Status("302 Found", "Location: /loop\r\n", ""));
  server.On("/nowhere", HttpServer::Status("302 Found", "", ""));
  server.On("/local", HttpServer::Status("302 Found", "Location: file:///etc/hostname\r\n", ""));
  TempDir dir;
  const std::string target = dir.File("inf.dat");
  const std::string fresh = dir.File("fresh.dat");
  WriteBytes(target, "24\r\n");
  for (const char* path : {"/missing", "/cut", "/error", "/loop", "/nowhere", "/local"}) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(DownloadFile(server.Url(path), target));
    EXPECT_EQ(ReadBytes(target), "24\r\n");
    EXPECT_FALSE(DownloadFile(server.Url(path), fresh));
    EXPECT_FALSE(std::filesystem::exists(fresh));
    EXPECT_EQ(EntriesIn(dir.Path()), 1u);
  }
}

// The server is destroyed at the end of the block, so its port no longer accepts connections. An
// empty string, text that is not a URL, and a file address also fail, and none creates a file.
TEST(Download, NoServerOrNoUsableAddressIsFalse) {
  // A port that was just free: nothing listens there any more.
  std::string url;
  {
    HttpServer gone;
    url = gone.Url("/inf.dat");
  }
  TempDir dir;
  EXPECT_FALSE(DownloadFile(url, dir.File("inf.dat")));
  EXPECT_FALSE(DownloadFile("", dir.File("inf.dat")));
  EXPECT_FALSE(DownloadFile("not a url at all", dir.File("inf.dat")));
  EXPECT_FALSE(DownloadFile("file:///etc/hostname", dir.File("inf.dat")));
  EXPECT_EQ(EntriesIn(dir.Path()), 0u);
}

// A read-only folder, a missing folder and a path that is a folder all fail with zero requests, so
// the target is checked before anything is fetched.
TEST(Download, TargetThatCannotBeWrittenFailsBeforeFetching) {
  HttpServer server;
  server.On("/inf.dat", HttpServer::Ok(kBody));
  TempDir dir;
  ::mkdir(dir.File("ro").c_str(), 0555);
  EXPECT_FALSE(DownloadFile(server.Url("/inf.dat"), dir.File("ro/inf.dat")));
  EXPECT_FALSE(DownloadFile(server.Url("/inf.dat"), dir.File("no/such/folder/inf.dat")));
  EXPECT_FALSE(DownloadFile(server.Url("/inf.dat"), dir.Path()));
  EXPECT_EQ(server.Requests(), 0);
}

// Captures standard error around one failing download. Each reason must name its cause: the target
// path, the 500 status, or the byte limit.
TEST(Download, AFailureSaysWhyOnStandardError) {
  HttpServer server;
  server.On("/inf.dat", HttpServer::Ok(kBody));
  server.On("/error", HttpServer::Status("500 Internal Server Error", "", "<html>oops</html>"));
  server.On("/big", {"HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + std::string(70000, '7')});
  TempDir dir;
  ::mkdir(dir.File("ro").c_str(), 0555);
  const auto why = [](const std::function<bool()>& download) {
    testing::internal::CaptureStderr();
    EXPECT_FALSE(download());
    return testing::internal::GetCapturedStderr();
  };
  const std::string readOnly = why([&] { return DownloadFile(server.Url("/inf.dat"), dir.File("ro/inf.dat")); });
  EXPECT_NE(readOnly.find(dir.File("ro/inf.dat")), std::string::npos) << readOnly;
  const std::string error = why([&] { return DownloadFile(server.Url("/error"), dir.File("inf.dat")); });
  EXPECT_NE(error.find("500"), std::string::npos) << error;
  const std::string big = why([&] { return DownloadFile(server.Url("/big"), dir.File("inf.dat"), kVersionFileLimits); });
  EXPECT_NE(big.find(std::to_string(kVersionFileMaxBytes)), std::string::npos) << big;
  std::string reason = "old";
  // On success the reason is cleared: "old" becomes "".
  EXPECT_TRUE(platform::DownloadUrlToFile(server.Url("/inf.dat"), dir.File("inf.dat"), {}, &reason));
  EXPECT_EQ(reason, "");
}

// The server never answers, and these small connect, stall and total limits make the download give
// up quickly without leaving a file.
TEST(Download, StalledServerIsGivenUpAfterTheTimeLimit) {
  HttpServer server;
  // Accepts and then says nothing at all.
  server.On("/slow", HttpServer::Silent());
  TempDir dir;
  platform::DownloadLimits limits;
  limits.connect = 1;
  limits.stalled = 1;
  limits.total = 2;
  EXPECT_FALSE(platform::DownloadUrlToFile(server.Url("/slow"), dir.File("inf.dat"), limits));
  EXPECT_EQ(EntriesIn(dir.Path()), 0u);
}

// 70,000 bytes is over kVersionFileMaxBytes, whether the size is announced in the headers or only
// found while reading. A body of exactly the limit is accepted, so the limit is inclusive.
TEST(Download, ABodyBeyondTheLimitIsRefusedWhetherAnnouncedOrNot) {
  HttpServer server;
  const std::string big(70000, '7');
  server.On("/announced", HttpServer::Ok(big));
  // No length given: the body ends when the server closes the connection.
  server.On("/unannounced", {"HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + big});
  server.On("/exact", HttpServer::Ok(std::string(kVersionFileMaxBytes, '1')));
  TempDir dir;
  const std::string target = dir.File("inf.dat");
  WriteBytes(target, "24\r\n");
  for (const char* path : {"/announced", "/unannounced"}) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(DownloadFile(server.Url(path), target, kVersionFileLimits));
    EXPECT_EQ(ReadBytes(target), "24\r\n");
    EXPECT_EQ(EntriesIn(dir.Path()), 1u);
  }
  EXPECT_TRUE(DownloadFile(server.Url("/exact"), target, kVersionFileLimits));
  EXPECT_EQ(ReadBytes(target).size(), kVersionFileMaxBytes);
  // Without a limit the same body arrives whole.
  EXPECT_TRUE(DownloadFile(server.Url("/unannounced"), target));
  EXPECT_EQ(ReadBytes(target), big);
}

// From https only https redirects are allowed, and the scheme is matched whatever its capitals;
// from http both are allowed.
TEST(Download, AnHttpsAddressIsNeverFollowedToPlainHttp) {
  EXPECT_STREQ(platform::RedirectProtocols("https://www.zorvik.example/inf.dat"), "https");
  EXPECT_STREQ(platform::RedirectProtocols("HTTPS://www.zorvik.example/inf.dat"), "https");
  EXPECT_STREQ(platform::RedirectProtocols("http://www.zorvik.example/inf.dat"), "http,https");

  // On a real transfer: a redirect to a scheme outside the rule is refused,
  // never followed to the address it names.
  HttpServer server, elsewhere;
  // Points the redirect at the second server's host and port under the ftp scheme. One request in
  // all means that second server was never contacted.
  const std::string other = "ftp://" + elsewhere.Url("/inf.dat").substr(std::string("http://").size());
  server.On("/inf.dat", HttpServer::Status("302 Found", "Location: " + other + "\r\n", ""));
  TempDir dir;
  std::string reason;
  EXPECT_FALSE(platform::DownloadUrlToFile(server.Url("/inf.dat"), dir.File("inf.dat"), {2, 2, 2, 0}, &reason));
  EXPECT_EQ(server.Requests(), 1);
  EXPECT_NE(reason.find("ftp"), std::string::npos) << reason;
  EXPECT_NE(reason.find("redirect"), std::string::npos) << reason;
  EXPECT_FALSE(std::filesystem::exists(dir.File("inf.dat")));
}

// The https rule on a real transfer: a loopback https server that the
// download trusts answers with a redirect to plain http.
TEST(Download, AnHttpsServerIsNotFollowedToPlainHttp) {
  // Without the test certificate the TLS handshake fails, so no HTTP request ever reaches the
  // server. SetDownloadCertificates is global and is reset to "" before the assertions, so later
  // tests use the default trust.
  HttpServer secure(HttpServer::Scheme::Https), plain;
  plain.On("/inf.dat", HttpServer::Ok(kBody));
  secure.On("/inf.dat", HttpServer::Ok(kBody));
  secure.On("/moved", HttpServer::Status("302 Found", "Location: " + plain.Url("/inf.dat") + "\r\n", ""));
  TempDir dir;
  std::string reason;
  // Without its certificate among the trusted ones the server itself is refused.
  EXPECT_FALSE(platform::DownloadUrlToFile(secure.Url("/inf.dat"), dir.File("inf.dat"), {2, 2, 2, 0}, &reason));
  EXPECT_EQ(secure.Requests(), 0) << reason;

  platform::SetDownloadCertificates(secure.CertificateFile());
  EXPECT_TRUE(platform::DownloadUrlToFile(secure.Url("/inf.dat"), dir.File("inf.dat"), {2, 2, 2, 0}, &reason))
      << reason;
  EXPECT_EQ(ReadBytes(dir.File("inf.dat")), kBody);

  const std::string target = dir.File("moved.dat");
  EXPECT_FALSE(platform::DownloadUrlToFile(secure.Url("/moved"), target, {2, 2, 2, 0}, &reason));
  platform::SetDownloadCertificates("");
  // Two requests (inf.dat and moved) reached the secure server, and none reached the plain one, so
  // the redirect to http was refused rather than followed.
  EXPECT_EQ(secure.Requests(), 2);
  EXPECT_EQ(plain.Requests(), 0);
  EXPECT_FALSE(std::filesystem::exists(target));
  EXPECT_EQ(EntriesIn(dir.Path()), 1u);
  EXPECT_NE(reason.find("redirect"), std::string::npos) << reason;
  EXPECT_NE(reason.find("\"http\""), std::string::npos) << reason;
}
