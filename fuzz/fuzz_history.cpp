// Loads arbitrary bytes as the history file and checks the records the loader builds.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/profile.h"
#include "base/services.h"
#include "core/history/history.h"

namespace {

// Answers each message box with OK and counts it, so that a load which should stay silent can be
// checked through shown.
class CountingMessages : public IMessageService {
public:
    int MessageBox(const std::string&, unsigned) override {
        ++shown;
        return IDOK;
    }
    int shown = 0;
};

// Pins the current year to 2026. CheckRecords and ExpectedNumbers have that year written in, so
// another time here may mean changing their limits too.
class FixedClock : public IClock {
public:
    std::time_t Now() override { return 1780000000; }  // May 2026
};

class NoBeep : public IBeep {
public:
    void MessageBeep(unsigned) override {}
};

class NoUrls : public IUrlOpener {
public:
    bool OpenUrl(const std::string&) override { return false; }
};

// One path per process, set in LLVMFuzzerInitialize and rewritten for every input.
std::string g_path;

// Aborts rather than throwing, so that libFuzzer records the input as a crash; unlike assert, it
// also works when NDEBUG is defined.
void Check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

// The lines after the header, each without its LF, CR LF or lone CR.
std::vector<std::string_view> DrawLines(std::string_view text) {
    // The views point into the caller's bytes, which must outlive them. "h\r\na\rb\n" splits into
    // h, a and b, and a and b are returned.
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find_first_of("\r\n");
        lines.push_back(text.substr(0, end));
        // A last line without a line break still counts, while a final line break adds no empty
        // line, because the loop ends once text is empty.
        if (end == std::string_view::npos) break;
        const bool crlf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
        text.remove_prefix(end + (crlf ? 2 : 1));
    }
    // Empty input has no header to remove, and erasing begin() of an empty vector is undefined.
    if (!lines.empty()) lines.erase(lines.begin());
    return lines;
}

// A line with n semicolons gives n + 1 fields, empty ones included: "a;;b" gives three and an
// empty line gives one.
std::vector<std::string_view> Split(std::string_view line) {
    std::vector<std::string_view> fields;
    while (true) {
        const std::size_t semi = line.find(';');
        fields.push_back(line.substr(0, semi));
        if (semi == std::string_view::npos) return fields;
        line.remove_prefix(semi + 1);
    }
}

// The numbers a line gives, in file order, or nothing when it is no valid draw: 4096 bytes
// at most, ten fields or more, a date of eight digits that is a day of 1976..2026, seven
// numbers of 1..49.
std::vector<int> ExpectedNumbers(std::string_view line) {
    if (line.size() > 4096) return {};
    const std::vector<std::string_view> f = Split(line);
    if (f.size() < 10 || f[1].size() != 8) return {};
    // Digits are checked before the conversion, so a sign or a space among the eight characters
    // rejects the line.
    for (char c : f[1])
        if (c < '0' || c > '9') return {};
    const int year = IntegerValue(f[1].substr(0, 4)), month = IntegerValue(f[1].substr(4, 2)),
              day = IntegerValue(f[1].substr(6, 2));
    if (year < 1976 || year > 2026 || month < 1 || month > 12 || day < 1) return {};
    std::tm tm{};  // a day that does not exist is moved on by timegm
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = 12;
    const std::time_t t = timegm(&tm);
    std::tm back{};
    gmtime_r(&t, &back);
    // 19770230 comes back as 2 March 1977, so the day differs and the line is refused.
    if (back.tm_mday != day || back.tm_mon != month - 1) return {};
    std::vector<int> numbers;
    // Fields 3 to 9 hold the numbers. One that is repeated within the line is accepted.
    for (std::size_t k = 3; k < 10; ++k) {
        numbers.push_back(IntegerValue(f[k]));
        if (numbers.back() < 1 || numbers.back() > 49) return {};
    }
    return numbers;
}

// The loaded draws are exactly the valid lines among the first `lines` ones, in order.
void CheckAgainstLines(const CHistory& h, const std::vector<std::string_view>& lines, std::size_t count) {
    std::size_t next = 0;
    for (std::size_t i = 0; i < count && i < lines.size(); ++i) {
        const std::vector<int> numbers = ExpectedNumbers(lines[i]);
        if (numbers.empty()) continue;
        // Tested before At, so that a missing draw is reported instead of being read past the end
        // of the list.
        Check(next < h.drawList.Count(), "a valid line was left out");
        const CDraw* d = h.drawList.At(next++);
        for (std::size_t k = 0; k < 7; ++k)
            Check(d->numbers.At(k)->number == numbers[k], "the line's numbers, in order");
    }
    // Draws left over once the valid lines are used up can only come from a line that should have
    // been skipped.
    Check(next == h.drawList.Count(), "a draw from no valid line");
}

void CheckRecords(const CHistory& h) {
    Check(h.currentYear == 2026 && h.yearSpan == 50, "current year from the clock");
    // Both ends count: 1976 to 2026 is a span of 50 and gives 51 records.
    Check(h.yearList.Count() == 51, "one year record per year");
    Check(h.numberList.Count() == 49, "49 number records");
    Check(h.drawList.Count() == static_cast<std::size_t>(h.drawCount), "drawCount");

    // Tallies keyed by record address, compared below with the lists the loader built. A number or
    // year that was never drawn reads as zero, so its list must be empty.
    std::map<const CNumberStat*, std::size_t> appearances;
    std::map<const CDrawYear*, std::size_t> perYear;
    for (const CDraw* d : h.drawList) {
        Check(d->numbers.Count() == 7, "seven numbers per draw");
        for (const CNumberStat* n : d->numbers) {
            Check(n && n->number >= 1 && n->number <= 49, "numbers of 1..49");
            Check(h.FindNumber(n->number) == n, "number record of the holder");
            // Counted per occurrence: a number named twice by one draw must appear twice in its
            // own list of draws.
            ++appearances[n];
        }
        Check(d->yearRecord && d->yearRecord->year >= 1976 && d->yearRecord->year <= h.currentYear,
              "year of 1976..current");
        Check(h.FindYear(d->yearRecord->year) == d->yearRecord, "year record of the holder");
        Check(!d->dateText().empty(), "date shown");
        ++perYear[d->yearRecord];
    }
    for (const CNumberStat* n : h.numberList) {
        Check(n->draws.Count() == appearances[n], "a number's draws match its appearances");
        for (const CDraw* d : n->draws)
            Check(std::find(d->numbers.begin(), d->numbers.end(), n) != d->numbers.end(),
                  "a number's draw names it");
    }
    for (const CDrawYear* y : h.yearList) Check(y->draws.Count() == perYear[y], "year's draws");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("TZ", "Europe/Paris", 1);
    // /dev/shm is held in memory on Linux, which keeps the rewrite for each input off the disk.
    const char* dir = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    g_path = std::string(dir) + "/tirelune-fuzz-history-" + std::to_string(getpid());
    // Registered after g_path is constructed, so it runs before that string is destroyed.
    std::atexit([] { std::remove(g_path.c_str()); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        // The inner block closes the stream, so the bytes are flushed before the loader opens the
        // file.
        std::ofstream out(g_path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    CMemoryProfile profile;
    profile.WriteProfileString("GENERAL", "SOURCE", g_path);
    CountingMessages messages;
    FixedClock clock;
    NoBeep beep;
    NoUrls urls;
    // Declared after the services it points to, so it is destroyed before them. The file service
    // already in place is kept.
    ScopedServices scope({&messages, &profile, &clock, &beep, &urls, App().files});

    CHistory all{kLoto1976};
    Check(LoadProfileHistory(all, *App().profile, false).has_value(), "a readable file loads");
    Check(messages.shown == 0, "no message for a readable file");
    CheckRecords(all);
    const std::vector<std::string_view> lines =
        DrawLines(std::string_view(reinterpret_cast<const char*>(data), size));
    // Invalid lines must be counted, not dropped silently: ten lines after the header with three
    // invalid ones mean seven draws and three skipped.
    Check(static_cast<std::size_t>(all.drawCount + all.skippedLines) == lines.size(),
          "every line drawn or skipped");
    CheckAgainstLines(all, lines, lines.size());
    Check((all.skippedLines == 0) == (all.firstSkippedLine == 0), "first skipped line");

    // Leaving out the last two draws gives the full load without them.
    profile.WriteProfileInt("GAME", "IGNORE", 1);
    CHistory some{kLoto1976};
    Check(LoadProfileHistory(some, *App().profile, false) && some.ignoreLastTwo == 1,
          "load without the last two");
    CheckRecords(some);
    // The comparison avoids wrapping the unsigned count: five draws leave three, while two, one or
    // none leave zero.
    Check(some.drawList.Count() == (all.drawList.Count() > 2 ? all.drawList.Count() - 2 : 0),
          "two draws fewer");
    // Only the end of the list may be missing, so equal indexes must hold equal draws in both
    // loads.
    for (std::size_t i = 0; i < some.drawList.Count(); ++i) {
        const CDraw* a = all.drawList.At(i);
        const CDraw* b = some.drawList.At(i);
        Check(a->date == b->date && a->numbersText() == b->numbersText() &&
                  a->complementaryText() == b->complementaryText(),
              "same draws in the same order");
    }
    return 0;
}
