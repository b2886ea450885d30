/*
 * Writes a made-up history file of random draws in one of two line formats, with dates that move
 * forward from a fixed first day. The calendar is handled as a plain count of days, turned into a
 * date or a weekday by arithmetic, so no time zone plays a part in it. The writer fills each draw
 * day up to the asked number of draws and then steps to the next allowed day. It fails with a
 * message in error when the options, the last year or the output don't allow the whole file.
 */
#include "history_generator.h"

#include <cstdio>
#include <ctime>
#include <memory>
#include <random>
#include <vector>

namespace {

struct CivilDate {
    int year;
    int month;
    int day;
};

// Proleptic Gregorian date of a day count since 1970-01-01, without any time zone.
CivilDate FromDays(long z) {
    // The shift makes the count start on 1 March of year 0, so a leap day falls at the end of its
    // year. For 2191 the steps give era 4, year 375 of the era, day 306 and mp 10, hence January
    // 1, with a year added for January and February: 1976.
    z += 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const long doe = z - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const int year = static_cast<int>(yoe + era * 400 + (month <= 2));
    return {year, month, day};
}

constexpr long kFirstDay = 2191;          // 1976-01-01, a Thursday
constexpr long kFirstDay2008 = 14158;     // 2008-10-06
constexpr long kFirstSecondDraw = 18204;  // 2019-11-04

// 0 = Sunday .. 6 = Saturday; day 0 (1970-01-01) was a Thursday.
int WeekDay(long days) {
    // Adding 7 before the last remainder keeps days before 1970 from going negative. Day 2191 is a
    // multiple of 7 and gives 4, Thursday.
    return static_cast<int>(((days % 7) + 7 + 4) % 7);
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

int CurrentLocalYear() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_year + 1900;
}

bool WriteGeneratedHistory(const std::string& path, const GeneratorOptions& options, int lastYear,
                           std::string& error) {
    if (options.perDay < 1) {
        error = "draws per day must be at least 1";
        return false;
    }
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file) {
        error = "cannot write " + path;
        return false;
    }
    std::vector<char> buffer(1 << 20);
    std::setvbuf(file.get(), buffer.data(), _IOFBF, buffer.size());
    std::fputs(options.game2008 ? "LOTO2008\r\n" : "TIRAGES\r\n", file.get());

    std::mt19937_64 random(options.seed);
    int pool[49];
    long day = options.game2008 ? kFirstDay2008 : kFirstDay;
    int onThisDay = 0;
    auto isDrawDay = [&](long d) {
        if (!options.wednesdaysAndSaturdays) return true;
        int w = WeekDay(d);
        return w == 3 || w == 6;
    };
    while (!isDrawDay(day)) ++day;
    CivilDate date = FromDays(day);
    for (std::size_t i = 0; i < options.draws; ++i) {
        if (onThisDay == options.perDay) {
            onThisDay = 0;
            do ++day;
            while (!isDrawDay(day));
            date = FromDays(day);
        }
        if (date.year > lastYear) {
            error = "the dates run past " + std::to_string(lastYear) + " after " + std::to_string(i) +
                    " draws; raise the draws per day";
            return false;
        }
        if (options.game2008) {
            // Five distinct numbers, a chance number, and the second draw's five.
            for (int k = 0; k < 49; ++k) pool[k] = k + 1;
            // Each pick comes from the places not yet drawn, so no number can appear twice.
            for (int k = 0; k < 5; ++k)
                std::swap(pool[k], pool[std::uniform_int_distribution<int>(k, 48)(random)]);
            const int chance = std::uniform_int_distribution<int>(1, 10)(random);
            std::fprintf(file.get(), "%04d%04zu;%04d%02d%02d;%d;%d;%d;%d;%d;%d;", date.year, i % 10000,
                         date.year, date.month, date.day, pool[0], pool[1], pool[2], pool[3], pool[4],
                         chance);
            if (day >= kFirstSecondDraw) {
                // The pool is still a permutation of 1 to 49, so it needs no refill: these five
                // differ from each other but may repeat numbers of the first draw.
                for (int k = 0; k < 5; ++k)
                    std::swap(pool[k], pool[std::uniform_int_distribution<int>(k, 48)(random)]);
                std::fprintf(file.get(), "%d;%d;%d;%d;%d;;\r\n", pool[0], pool[1], pool[2], pool[3], pool[4]);
            } else {
                // Six separators, as many as in the other branch, keep the field count of each
                // line the same.
                std::fputs(";;;;;;\r\n", file.get());
            }
            ++onThisDay;
            continue;
        }
        // Six distinct main numbers and a distinct complementary: the first seven of a
        // partial shuffle of 1..49.
        for (int k = 0; k < 49; ++k) pool[k] = k + 1;
        for (int k = 0; k < 7; ++k) {
            std::uniform_int_distribution<int> pick(k, 48);
            std::swap(pool[k], pool[pick(random)]);
        }
        std::fprintf(file.get(), "%04dXXX;%04d%02d%02d;%d;%d;%d;%d;%d;%d;%d;%d\r\n", date.year, date.year,
                     date.month, date.day, onThisDay % 2 + 1, pool[0], pool[1], pool[2], pool[3], pool[4],
                     pool[5], pool[6]);
        ++onThisDay;
    }
    // Output is buffered, so a full disk may show only here; FileCloser drops the result of
    // fclose.
    if (std::fflush(file.get()) != 0 || std::ferror(file.get())) {
        error = "write failed on " + path;
        return false;
    }
    return true;
}
