#include "support/ftp_server.h"

#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "support/test_support.h"

const std::string kFtpPython = "/usr/bin/python3";
const std::string kFtpPassword = "s3cr3t-Pa55";

bool HaveFtpServer() {
    static const bool have = ::access(kFtpPython.c_str(), X_OK) == 0 &&
                             RunProcess({kFtpPython, "-c", "import pyftpdlib"}).exitCode == 0;
    return have;
}

FtpServer::FtpServer(const std::string& root, std::vector<std::string> options) {
    int out[2];
    if (::pipe(out) != 0) return;
    std::vector<std::string> argv{kFtpPython, std::string(TIRELUNE_TEST_SOURCE_DIR) + "/update/ftp_server.py",
                                  "--root",   root,
                                  "--user",   "loto",
                                  "--password", kFtpPassword};
    argv.insert(argv.end(), options.begin(), options.end());
    pid_ = ::fork();
    if (pid_ == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive a crashed test
        ::dup2(out[1], 1);
        ::close(out[0]);
        ::close(out[1]);
        std::vector<char*> args;
        for (std::string& a : argv) args.push_back(a.data());
        args.push_back(nullptr);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    ::close(out[1]);
    std::string line;
    pollfd p{out[0], POLLIN, 0};
    char c;
    while (line.find('\n') == std::string::npos && ::poll(&p, 1, 10000) == 1 && ::read(out[0], &c, 1) == 1)
        line += c;
    ::close(out[0]);
    port_ = std::atoi(line.c_str());
}

FtpServer::~FtpServer() {
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
}

int ClosedPort() {
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(s);
    return ntohs(a.sin_port);
}
