// FTP servers on 127.0.0.1 for the download tests, each started on a free port (read from the
// server's first line of output) and stopped by its PID at the end:
// - FtpServer: tests/support/ftp_server.py, Debian's Python and pyftpdlib, serving a folder to
//   the user "loto", with explicit FTPS when given a certificate;
// - HostileFtpServer: tests/support/hostile_ftp_server.py, a server that misbehaves on purpose.
#pragma once

#include <sys/types.h>
#include <string>
#include <vector>

#include <gtest/gtest.h>

extern const std::string kFtpPython;
extern const std::string kFtpPassword;

bool HaveFtpServer();
// pyOpenSSL for pyftpdlib's FTPS, and the openssl program to make a certificate.
bool HaveTlsFtpServer();

#define REQUIRE_FTP_SERVER()                                                                \
    do {                                                                                    \
        if (!HaveFtpServer())                                                               \
            GTEST_SKIP() << kFtpPython << " with pyftpdlib (python3-pyftpdlib) is missing"; \
    } while (0)

#define REQUIRE_TLS_FTP_SERVER()                                                             \
    do {                                                                                     \
        REQUIRE_FTP_SERVER();                                                                \
        if (!HaveTlsFtpServer())                                                             \
            GTEST_SKIP() << "pyOpenSSL (python3-openssl) or the openssl program is missing"; \
    } while (0)

// A self-signed certificate for 127.0.0.1 made once per test program: the certificate alone
// (to trust as FtpCaFile) and the key with it (for the server).
struct TestCertificate {
    std::string caFile;
    std::string serverPem;
};
const TestCertificate& TlsCertificate();

class ServerProcess {
public:
    ServerProcess() = default;
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    bool Started() const { return port_ > 0; }
    int Port() const { return port_; }
    std::string Host() const { return "127.0.0.1:" + std::to_string(port_); }

protected:
    void Start(std::vector<std::string> argv);

private:
    pid_t pid_ = -1;
    int port_ = 0;
};

class FtpServer : public ServerProcess {
public:
    // With tls, only FTPS with TlsCertificate().
    FtpServer(const std::string& root, std::vector<std::string> options = {}, bool tls = false);
};

class HostileFtpServer : public ServerProcess {
public:
    // mode and options as in hostile_ftp_server.py; every command received goes to LogPath().
    HostileFtpServer(const std::string& mode, const std::string& logPath,
                     std::vector<std::string> options = {});
    std::vector<std::string> Commands() const;

private:
    std::string log_;
};

// A loopback port that nothing listens on.
int ClosedPort();
