/*
 * Starts Python servers as child processes for the download tests and makes the certificate they
 * share. A server class builds its argument list and hands it to ServerProcess::Start(), which
 * forks, runs the script and reads the port from its first output line. A port of 0 means the
 * start failed, so tests look at Started() first. The Have functions test the tools once per
 * program and keep the answer.
 */
#include "support/ftp_server.h"

#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>

#include "support/test_support.h"

const std::string kFtpPython = "/usr/bin/python3";
const std::string kFtpPassword = "s3cr3t-Pa55";

bool HaveFtpServer() {
    static const bool have = ::access(kFtpPython.c_str(), X_OK) == 0 &&
                             RunProcess({kFtpPython, "-c", "import pyftpdlib"}).exitCode == 0;
    return have;
}

// The certificate is made only after both Python modules were found; an empty caFile means that
// making it failed.
bool HaveTlsFtpServer() {
    static const bool have = HaveFtpServer() &&
                             RunProcess({kFtpPython, "-c", "import OpenSSL"}).exitCode == 0 &&
                             !TlsCertificate().caFile.empty();
    return have;
}

// dir is static as well, so the files behind the returned paths last until the program ends.
const TestCertificate& TlsCertificate() {
    static TempDir dir;
    static const TestCertificate certificate = [] {
        TestCertificate c;
        const std::string cert = dir.File("cert.pem"), key = dir.File("key.pem");
        // The shell ends the path with a newline, which must go before the path can be executed.
        std::string openssl = RunProcess({"/bin/sh", "-c", "command -v openssl"}).out;
        while (!openssl.empty() && std::isspace(static_cast<unsigned char>(openssl.back())))
            openssl.pop_back();
        if (openssl.empty()) return c;
        // The address is also given as subjectAltName, since clients check an IP address against
        // that entry.
        ProcessResult r =
            RunProcess({openssl, "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                        "-nodes", "-keyout", key, "-out", cert, "-days", "2", "-subj", "/CN=127.0.0.1",
                        "-addext", "subjectAltName=IP:127.0.0.1"});
        if (r.exitCode != 0) return c;
        c.caFile = cert;
        c.serverPem = dir.Write("server.pem", ReadFile(key) + ReadFile(cert));
        return c;
    }();
    return certificate;
}

// On a failed pipe or fork port_ stays 0 or becomes 0, and Started() is false.
void ServerProcess::Start(std::vector<std::string> argv) {
    int out[2];
    if (::pipe(out) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive a crashed test
        ::dup2(out[1], 1);
        ::close(out[0]);
        ::close(out[1]);
        // The pointers lead into argv, which must stay unchanged until execv().
        std::vector<char*> args;
        for (std::string& a : argv) args.push_back(a.data());
        args.push_back(nullptr);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    ::close(out[1]);
    // Reads one byte at a time up to the newline, waiting at most 10 seconds for each. If the
    // program cannot run, the pipe closes, the line stays empty and atoi() gives 0.
    std::string line;
    pollfd p{out[0], POLLIN, 0};
    char c;
    while (line.find('\n') == std::string::npos && ::poll(&p, 1, 10000) == 1 && ::read(out[0], &c, 1) == 1)
        line += c;
    ::close(out[0]);
    port_ = std::atoi(line.c_str());
}

// The test on pid_ matters: kill() with -1 would signal every process it may reach. The wait then
// reaps the child.
ServerProcess::~ServerProcess() {
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
}

FtpServer::FtpServer(const std::string& root, std::vector<std::string> options, bool tls) {
    std::vector<std::string> argv{
        kFtpPython,   std::string(TIRELUNE_TEST_SOURCE_DIR) + "/support/ftp_server.py",
        "--root",     root,
        "--user",     "loto",
        "--password", kFtpPassword};
    if (tls) {
        argv.push_back("--certfile");
        argv.push_back(TlsCertificate().serverPem);
    }
    argv.insert(argv.end(), options.begin(), options.end());
    Start(argv);
}

HostileFtpServer::HostileFtpServer(const std::string& mode, const std::string& logPath,
                                   std::vector<std::string> options)
    : log_(logPath) {
    std::vector<std::string> argv{
        kFtpPython, std::string(TIRELUNE_TEST_SOURCE_DIR) + "/support/hostile_ftp_server.py",
        "--mode",   mode,
        "--log",    logPath};
    argv.insert(argv.end(), options.begin(), options.end());
    Start(argv);
}

// Text after the last newline is left out, so a command still being written is not returned half
// finished.
std::vector<std::string> HostileFtpServer::Commands() const {
    std::vector<std::string> lines;
    std::string text = ReadFile(log_), line;
    for (char c : text) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    return lines;
}

// Binding to port 0 lets the kernel choose a free port, getsockname() tells which, and closing the
// socket leaves it without a listener.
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
