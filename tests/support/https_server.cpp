/*
 * Runs the HTTPS server through ServerProcess, with the Python and certificate of the FTP tests,
 * and makes zip archives with a script that runs to its end.
 */
#include "support/https_server.h"

#include <unistd.h>

#include "support/test_support.h"

bool HaveHttpsServer() {
    static const bool have = ::access(kFtpPython.c_str(), X_OK) == 0 && !TlsCertificate().caFile.empty();
    return have;
}

HttpsServer::HttpsServer(const std::string& root) {
    Start({kFtpPython, std::string(TIRELUNE_TEST_SOURCE_DIR) + "/support/https_server.py",
           TlsCertificate().serverPem, root});
}

// The slash is added here, so path comes without a leading one.
std::string HttpsServer::Url(const std::string& path) const {
    return "https://" + Host() + "/" + path;
}

bool MakeZip(const std::string& out, const std::vector<std::string>& arguments) {
    std::vector<std::string> argv{kFtpPython, std::string(TIRELUNE_TEST_SOURCE_DIR) + "/support/make_zip.py",
                                  out};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return RunProcess(argv).exitCode == 0;
}
