// The HTTPS server of the update tests (tests/support/https_server.py: Debian's Python, its
// standard library only) on 127.0.0.1 with TlsCertificate(), and the zip archives it serves
// made at test time (tests/support/make_zip.py).
#pragma once

#include <string>
#include <vector>

#include "support/ftp_server.h"

// Debian's Python and a certificate from the openssl program.
bool HaveHttpsServer();
#define REQUIRE_HTTPS_SERVER()                                                                      \
    do {                                                                                            \
        if (!HaveHttpsServer()) GTEST_SKIP() << kFtpPython << " or the openssl program is missing"; \
    } while (0)

class HttpsServer : public ServerProcess {
public:
    // Serves the files of root, and the special paths of https_server.py.
    explicit HttpsServer(const std::string& root);
    std::string Url(const std::string& path) const;
};

// Writes the zip archive out with make_zip.py's arguments (members and options); false when the
// script failed.
bool MakeZip(const std::string& out, const std::vector<std::string>& arguments);
