// The game since 2008's two readers: its history file and the operator's archives. Whatever the
// bytes, no crash; each draw kept is a valid one, written back and read again to the same draw;
// an archive that reads, merged and loaded, gives back its own draws.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/history/history2008.h"
#include "core/update/archive_import.h"

namespace {

void Check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

void CheckDraw(const Draw2008& d) {
    std::uint64_t seen = 0;
    for (std::uint8_t n : d.numbers) {
        Check(n >= 1 && n <= 49 && !(seen >> n & 1u), "a number of 1..49, once");
        seen |= std::uint64_t{1} << n;
    }
    Check(d.chance >= 1 && d.chance <= 10, "a chance number of 1..10");
    Check(d.day >= 20081006, "a day of the game");
    Check(!d.hasSecond || d.day >= 20191104, "a second draw from 04/11/2019");
}

std::string TempPath() {
    static const std::string path = [] {
        char name[] = "/tmp/fuzz_game2008.XXXXXX";
        const int fd = ::mkstemp(name);
        if (fd >= 0) ::close(fd);
        return std::string(name);
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    setenv("TZ", "Europe/Paris", 1);
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    // As a history file, with the header given or not.
    const std::string path = TempPath();
    for (const std::string& text : {std::string(bytes), "LOTO2008\r\n" + std::string(bytes)}) {
        if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
            std::fwrite(text.data(), 1, text.size(), f);
            std::fclose(f);
        }
        auto loaded = LoadHistory2008(path);
        if (!loaded) continue;
        for (const Draw2008& d : loaded->draws) {
            CheckDraw(d);
            FullDraw2008 full{d, {}};
            if (const DrawPrizes* p = loaded->PrizesOf(d)) full.prizes = *p;
            auto again = ParseDraw2008Line(FormatDraw2008Line(full), 9999);
            Check(again && *again == full, "a draw written back reads the same");
        }
    }

    // As an archive: a merge of it writes a history the loader reads whole.
    auto archive = ReadOperatorArchive(bytes, "fuzz.csv");
    if (!archive) return 0;
    auto merged = MergeArchives({*archive});
    if (!merged || merged->game != LotoGame::Game2008) return 0;
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(merged->text.data(), 1, merged->text.size(), f);
        std::fclose(f);
    }
    auto loaded = LoadHistory2008(path);
    Check(loaded.has_value(), "a merged history loads");
    Check(loaded->skippedLines == 0, "a merged history has no bad line");
    Check(static_cast<int>(loaded->draws.size()) == merged->draws, "every merged draw loads");
    return 0;
}
