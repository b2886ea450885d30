#include "app/desktop_start.h"

#include <cstdlib>
#include <system_error>

namespace fs = std::filesystem;

namespace {

bool IsAbsolute(const char* value) { return value && *value && fs::path(value).is_absolute(); }

}  // namespace

fs::path DesktopDataDirectory(const char* xdgDataHome, const char* home) {
    if (IsAbsolute(xdgDataHome)) return fs::path(xdgDataHome) / "tirelune";
    if (IsAbsolute(home)) return fs::path(home) / ".local" / "share" / "tirelune";
    return {};
}

bool EnterDataDirectory(const fs::path& dir, std::string& error) {
    if (dir.empty()) {
        error = "no data directory: neither XDG_DATA_HOME nor HOME is an absolute path";
        return false;
    }
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (!ec) fs::current_path(dir, ec);
    if (ec) {
        error = "cannot use the data directory " + dir.string() + ": " + ec.message();
        return false;
    }
    return true;
}

bool EnterDesktopDataDirectory(std::string& error) {
    return EnterDataDirectory(DesktopDataDirectory(std::getenv("XDG_DATA_HOME"), std::getenv("HOME")), error);
}
