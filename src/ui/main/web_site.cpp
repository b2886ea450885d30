/*
 * Resolves the website setting to an address, or with an empty setting takes the first user guide
 * found on disk. The result starts not ok and turns ok only where a url is set, so a refused
 * setting and an absent guide both come back with an empty url.
 */
#include "ui/main/web_site.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace {

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

bool HasUnsafeCharacters(const std::string& s) {
    return std::any_of(s.begin(), s.end(), [](unsigned char c) { return c < 0x20 || c == 0x7F || c == ' '; });
}

}  // namespace

WebSiteTarget ResolveWebSite(const std::string& setting, const std::vector<std::string>& guides) {
    WebSiteTarget target;
    if (setting.empty()) {
        for (const std::string& guide : guides) {
            std::error_code ec;
            // With ec, a path that cannot be examined counts as absent instead of throwing, and
            // the next guide is tried.
            if (std::filesystem::is_regular_file(guide, ec)) {
                target.ok = true;
                target.url = "file://" + std::filesystem::absolute(guide).lexically_normal().string();
                return target;
            }
        }
        return target;
    }
    if (HasUnsafeCharacters(setting)) return target;
    if (setting.front() == '/') {
        target.ok = true;
        target.url = "file://" + setting;
        return target;
    }
    const std::string lower = Lower(setting);
    for (const char* scheme : {"http://", "https://", "file://"}) {
        if (lower.rfind(scheme, 0) == 0 && lower.size() > std::char_traits<char>::length(scheme)) {
            target.ok = true;
            target.url = setting;
            return target;
        }
    }
    return target;
}

std::vector<std::string> UserGuideCandidates() {
    return {std::string(TIRELUNE_DOC_INSTALL_DIR) + "/guide/index.html",
            std::string(TIRELUNE_SOURCE_DIR) + "/docs/guide/index.html"};
}
