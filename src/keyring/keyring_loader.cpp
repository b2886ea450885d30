// The desktop keyring, loaded when first asked: QtKeychain, with Qt's D-Bus module, lives in a
// module of its own (tirelune-keyring.so, from keyring_qt.cpp), so that no start maps it. The
// module is looked for beside the program, in the library directory of its installation, then
// in the build tree; without it the keyring never answers, as in a build without QtKeychain.
#include <dlfcn.h>
#include <unistd.h>

#include <mutex>
#include <string>

#include "base/keyring.h"

namespace {

using ReadFunction = int (*)(const std::string&, std::string&);
using WriteFunction = bool (*)(const std::string&, const std::string&);

struct KeyringModule {
    ReadFunction read = nullptr;
    WriteFunction write = nullptr;
};

std::string ProgramDirectory() {
    char path[4096];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return {};
    std::string text(path, static_cast<std::size_t>(n));
    return text.substr(0, text.rfind('/') + 1);
}

const KeyringModule& Module() {
    static KeyringModule module;
    static std::once_flag once;
    std::call_once(once, [] {
#ifdef TIRELUNE_KEYRING_MODULE
        const std::string here = ProgramDirectory();
        const std::string places[] = {here + TIRELUNE_KEYRING_MODULE,
                                      here + "../" TIRELUNE_KEYRING_INSTALL_DIR "/" TIRELUNE_KEYRING_MODULE,
                                      TIRELUNE_KEYRING_BUILD_PATH};
        for (const std::string& place : places) {
            if (here.empty() && place.front() != '/') continue;
            void* library = dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (!library) continue;
            auto read = reinterpret_cast<ReadFunction>(dlsym(library, "TireluneReadKeyringSecret"));
            auto write = reinterpret_cast<WriteFunction>(dlsym(library, "TireluneWriteKeyringSecret"));
            if (read && write) {
                module = {read, write};
                return;
            }
            dlclose(library);
        }
#endif
    });
    return module;
}

}  // namespace

IKeyring::ReadResult ReadKeyringSecret(const std::string& key, std::string& secret) {
    const KeyringModule& m = Module();
    return m.read ? static_cast<IKeyring::ReadResult>(m.read(key, secret))
                  : IKeyring::ReadResult::Unreachable;
}

bool WriteKeyringSecret(const std::string& key, const std::string& secret) {
    const KeyringModule& m = Module();
    return m.write && m.write(key, secret);
}
