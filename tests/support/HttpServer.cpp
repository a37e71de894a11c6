/*
 * Runs a loopback HTTP or HTTPS server on its own thread for the tests. The constructor builds the
 * TLS state when asked, binds a listener on a port the kernel picks, and starts Serve. Serve takes
 * connections one at a time and hands each to Answer, which reads the request head, looks the path
 * up, runs the response's hook and delay, and sends the raw bytes. The test thread changes routes
 * through On while the server thread reads them, so both go through mutex_; requests_ is atomic
 * for the same reason. The destructor shuts the listener down, which wakes accept and lets the
 * thread be joined.
 */
#include "support/HttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "support/TestSupport.h"

namespace testsupport {

// A self-signed certificate for 127.0.0.1, kept in a file for the client too.
struct HttpServer::Tls {
  // dir is declared before certificateFile, so it is built first; certificateFile's initializer
  // calls dir.File and depends on that order.
  TempDir dir;
  std::string certificateFile = dir.File("server.pem");
  SSL_CTX* context = nullptr;

  Tls() {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* cert = X509_new();
    bool ok = key && cert;
    if (ok) {
      // The value 2 stands for X.509 version 3, which the extensions added below need.
      X509_set_version(cert, 2);
      ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
      // Valid from an hour back to a day ahead, so a small clock difference does not reject it.
      X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
      X509_gmtime_adj(X509_getm_notAfter(cert), 86400);
      X509_set_pubkey(cert, key);
      X509_NAME* name = X509_get_subject_name(cert);
      X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1,
                                 -1, 0);
      // Issuer equals subject: the certificate signs itself.
      X509_set_issuer_name(cert, name);
      X509V3_CTX v3;
      X509V3_set_ctx_nodb(&v3);
      X509V3_set_ctx(&v3, cert, cert, nullptr, nullptr, 0);
      for (const auto& [field, value] : {std::pair{"subjectAltName", "IP:127.0.0.1"},
                                         std::pair{"basicConstraints", "critical,CA:TRUE"}}) {
        X509_EXTENSION* ext = X509V3_EXT_conf(nullptr, &v3, field, value);
        ok = ok && ext && X509_add_ext(cert, ext, -1) == 1;
        // X509_add_ext keeps its own copy, so the extension is freed here whether or not it was
        // added.
        X509_EXTENSION_free(ext);
      }
      ok = ok && X509_sign(cert, key, EVP_sha256()) > 0;
    }
    if (ok) {
      FILE* out = std::fopen(certificateFile.c_str(), "w");
      ok = out && PEM_write_X509(out, cert) == 1;
      // fclose is checked too, because a buffered write can fail only when the file is closed.
      if (out) ok = std::fclose(out) == 0 && ok;
    }
    if (ok) {
      context = SSL_CTX_new(TLS_server_method());
      ok = context && SSL_CTX_use_certificate(context, cert) == 1 && SSL_CTX_use_PrivateKey(context, key) == 1;
    }
    // The context holds its own references to cert and key, so these are freed on every path.
    X509_free(cert);
    EVP_PKEY_free(key);
    if (!ok) {
      SSL_CTX_free(context);
      throw std::runtime_error("cannot make the test server's certificate");
    }
    // A client that leaves mid-answer must not end the test with a broken pipe.
    std::signal(SIGPIPE, SIG_IGN);
  }
  ~Tls() { SSL_CTX_free(context); }
  Tls(const Tls&) = delete;
  Tls& operator=(const Tls&) = delete;
};

HttpServer::HttpServer(Scheme scheme) {
  if (scheme == Scheme::Https) tls_ = std::make_unique<Tls>();
  // The test's own server is reached directly, whatever proxy the machine has.
  ::setenv("no_proxy", "*", 1);
  ::setenv("NO_PROXY", "*", 1);
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel choose a free port, which getsockname reads back, so two servers never
  // clash.
  addr.sin_port = 0;
  if (::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listener_, 8) != 0) {
    throw std::runtime_error("cannot listen on 127.0.0.1");
  }
  socklen_t len = sizeof addr;
  ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
  port_ = ntohs(addr.sin_port);
  thread_ = std::thread([this] { Serve(); });
}

HttpServer::~HttpServer() {
  // Wakes the accept below, which then fails and ends the thread.
  ::shutdown(listener_, SHUT_RDWR);
  // Joining before close keeps the thread from calling accept on a descriptor that has been
  // closed.
  thread_.join();
  ::close(listener_);
}

void HttpServer::On(const std::string& path, Response response) {
  const std::lock_guard<std::mutex> lock(mutex_);
  // A later call for the same path replaces the earlier response, starting with the next request.
  routes_[path] = std::move(response);
}

std::string HttpServer::CertificateFile() const { return tls_ ? tls_->certificateFile : std::string(); }

std::string HttpServer::Url(const std::string& path) const {
  return std::string(tls_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) + path;
}

HttpServer::Response HttpServer::Ok(const std::string& body) {
  // For example, Ok("abc") sends Content-Length: 3. Together with Connection: close, this tells
  // the client where the body ends.
  return {"HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body};
}

HttpServer::Response HttpServer::Late(const std::string& body, int delayMs) {
  Response response = Ok(body);
  response.delayMs = delayMs;
  return response;
}

// The headers are placed straight before Content-Length, so each one must already end in CR LF.
HttpServer::Response HttpServer::Status(const std::string& line, const std::string& headers, const std::string& body) {
  return {"HTTP/1.1 " + line + "\r\n" + headers + "Content-Length: " + std::to_string(body.size()) +
          "\r\nConnection: close\r\n\r\n" + body};
}

void HttpServer::Serve() {
  for (;;) {
    // Only one client is served at a time; others wait in the backlog of 8 until Answer returns.
    const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) return;
    Answer(client);
    ::close(client);
  }
}

void HttpServer::Answer(int client) {
  // The same exchange over the bare socket or through TLS.
  std::unique_ptr<SSL, decltype(&SSL_free)> ssl(tls_ ? SSL_new(tls_->context) : nullptr, &SSL_free);
  if (tls_ && (!ssl || SSL_set_fd(ssl.get(), client) != 1 || SSL_accept(ssl.get()) != 1)) return;
  const auto receive = [&](char* buf, size_t size) -> ssize_t {
    return ssl ? SSL_read(ssl.get(), buf, static_cast<int>(size)) : ::recv(client, buf, size, 0);
  };
  const auto send = [&](const char* data, size_t size) -> ssize_t {
    return ssl ? SSL_write(ssl.get(), data, static_cast<int>(size)) : ::send(client, data, size, MSG_NOSIGNAL);
  };
  std::string request;
  char buf[4096];
  // Reads only up to the blank line that ends the head; any request body is ignored.
  while (request.find("\r\n\r\n") == std::string::npos) {
    const ssize_t n = receive(buf, sizeof buf);
    if (n <= 0) return;
    request.append(buf, static_cast<size_t>(n));
  }
  // Counted before the lookup, so requests answered with 404 count too; a client that closes
  // before the head is complete does not.
  ++requests_;
  // The path is the text between the first two spaces, so "GET /a?q=1 HTTP/1.1" looks up "/a?q=1"
  // and a query must be part of the route.
  const size_t start = request.find(' ') + 1;
  const std::string path = request.substr(start, request.find(' ', start) - start);
  Response response;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    const auto route = routes_.find(path);
    // The response is copied under the lock, so the hook and the delay run without it and
    // onRequest may itself call On.
    response = route != routes_.end() ? route->second : Status("404 Not Found", "", "no such page");
  }
  if (response.onRequest) response.onRequest();
  if (response.delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(response.delayMs));
  // A client that gives up early must not end the test with a broken pipe.
  size_t sent = 0;
  // Loops because one write may send only part of the bytes.
  while (sent < response.raw.size()) {
    const ssize_t n = send(response.raw.data() + sent, response.raw.size() - sent);
    if (n <= 0) break;
    sent += static_cast<size_t>(n);
  }
  if (response.stall) {
    // Stalling holds the connection by reading until the client closes it or fails.
    while (receive(buf, sizeof buf) > 0) {
    }
  }
  // TLS close notice first, then a half-close; Serve closes the socket afterwards.
  if (ssl) SSL_shutdown(ssl.get());
  ::shutdown(client, SHUT_WR);
}

}  // namespace testsupport
