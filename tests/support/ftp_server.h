// A real FTP server on 127.0.0.1 for the download tests: tests/update/ftp_server.py run with
// Debian's Python and pyftpdlib, serving a folder to the user "loto".
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

#include <gtest/gtest.h>

extern const std::string kFtpPython;
extern const std::string kFtpPassword;

bool HaveFtpServer();

#define REQUIRE_FTP_SERVER()                                                                           \
    do {                                                                                               \
        if (!HaveFtpServer())                                                                          \
            GTEST_SKIP() << kFtpPython << " with pyftpdlib (python3-pyftpdlib) is missing";            \
    } while (0)

// Started on a free port (read from the server's first line); stopped by its PID at the end.
class FtpServer {
public:
    FtpServer(const std::string& root, std::vector<std::string> options = {});
    ~FtpServer();
    FtpServer(const FtpServer&) = delete;
    FtpServer& operator=(const FtpServer&) = delete;

    bool Started() const { return port_ > 0; }
    std::string Host() const { return "127.0.0.1:" + std::to_string(port_); }

private:
    pid_t pid_ = -1;
    int port_ = 0;
};

// A loopback port that nothing listens on.
int ClosedPort();
