// Writes large, valid history files for the benchmarks: random draws, CR LF line ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct GeneratorOptions {
    std::size_t draws = 10000;
    // Draws written on each draw day. A million draws cannot fit 1976..today at two a day,
    // so the default puts many draws on each day; every file size uses the same density.
    int perDay = 60;
    // Every calendar day from 1 January 1976, or only Wednesdays and Saturdays.
    bool wednesdaysAndSaturdays = false;
    std::uint64_t seed = 20000705;
    // The game since 2008 instead: its own file, from 06/10/2008, five numbers, a chance number
    // and from 04/11/2019 a second draw on every line; no prize figures.
    bool game2008 = false;
};

// Writes the file; false with a reason when it cannot be written or the dates would run past
// lastYear.
bool WriteGeneratedHistory(const std::string& path, const GeneratorOptions& options, int lastYear,
                           std::string& error);

// The year of the local clock, the last year a history may hold.
int CurrentLocalYear();
