// The gains of a grid over the operator's archives, computed the plain way for the tests: every
// combination of the grid enumerated, its rank looked up in a table of each period, the figures
// read from the archives' own columns. Nothing of the program's code is used.
#pragma once

#include <cmath>
#include <cstdint>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace oracle {

struct Prize {
    long long winners = 0;
    long long cents = 0;
};

struct ArchiveDraw {
    int day = 0;       // YYYYMMDD
    std::string date;  // DD/MM/YYYY
    std::vector<int> numbers;
    int chance = 0;
    std::vector<int> second;  // empty without a second draw
    std::vector<Prize> ranks;
    std::vector<Prize> secondRanks;
};

inline std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, ';')) fields.push_back(field);
    return fields;
}

// "73969,4" -> 7396940.
inline long long Cents(const std::string& text) {
    const auto comma = text.find(',');
    long long cents = std::stoll(text.substr(0, comma)) * 100;
    if (comma != std::string::npos) {
        std::string decimals = text.substr(comma + 1);
        decimals.resize(2, '0');
        cents += std::stoll(decimals);
    }
    return cents;
}

// The draws of one archive of the four layouts with DD/MM/YYYY dates, newest first as given.
inline std::vector<ArchiveDraw> ReadArchive(const std::string& path) {
    std::ifstream file(path);
    if (!file) throw std::runtime_error("cannot read " + path);
    std::string line;
    std::getline(file, line);
    std::map<std::string, std::size_t> column;
    const std::vector<std::string> header = Fields(line);
    for (std::size_t i = 0; i < header.size(); ++i) column[header[i]] = i;
    std::vector<ArchiveDraw> draws;
    while (std::getline(file, line)) {
        const std::vector<std::string> f = Fields(line);
        auto at = [&](const std::string& name) -> const std::string& { return f.at(column.at(name)); };
        ArchiveDraw draw;
        const std::string& date = at("date_de_tirage");
        draw.date = date;
        draw.day = std::stoi(date.substr(6, 4)) * 10000 + std::stoi(date.substr(3, 2)) * 100 +
                   std::stoi(date.substr(0, 2));
        for (int b = 1; b <= 5; ++b) draw.numbers.push_back(std::stoi(at("boule_" + std::to_string(b))));
        draw.chance = std::stoi(at("numero_chance"));
        for (int r = 1; column.count("nombre_de_gagnant_au_rang" + std::to_string(r)); ++r)
            draw.ranks.push_back({std::stoll(at("nombre_de_gagnant_au_rang" + std::to_string(r))),
                                  Cents(at("rapport_du_rang" + std::to_string(r)))});
        if (column.count("boule_1_second_tirage")) {
            for (int b = 1; b <= 5; ++b)
                draw.second.push_back(std::stoi(at("boule_" + std::to_string(b) + "_second_tirage")));
            for (int r = 1; r <= 4; ++r)
                draw.secondRanks.push_back(
                    {std::stoll(at("nombre_de_gagnant_au_rang_" + std::to_string(r) + "_second_tirage")),
                     Cents(at("rapport_du_rang" + std::to_string(r) + "_second_tirage"))});
        }
        draws.push_back(draw);
    }
    return draws;
}

// Rank by good numbers (index) with and without the chance number, 0 for none.
inline int Rank(int day, int good, bool chance) {
    static const int kSix[6][2] = {{0, 6}, {0, 6}, {5, 5}, {4, 4}, {3, 3}, {2, 1}};  // [good][chance]
    static const int kNine[6][2] = {{0, 9}, {0, 9}, {8, 7}, {6, 5}, {4, 3}, {2, 1}};
    return day >= 20170306 ? kNine[good][chance] : kSix[good][chance];
}

struct PaidRow {
    std::string date;
    std::string rank;  // "1".."9", "S1".."S4" for the second draw
    std::optional<long long> cents;
};

struct Balance {
    int draws = 0;
    long long combinations = 0;
    long long staked = 0;
    long long won = 0;
    long long unknown = 0;
    std::vector<PaidRow> rows;
};

// draws oldest first.
inline Balance Play(const std::vector<ArchiveDraw>& draws, const std::vector<int>& grid,
                    const std::vector<int>& chances, bool second) {
    std::vector<std::vector<int>> sets;
    const int g = static_cast<int>(grid.size());
    for (int a = 0; a < g; ++a)
        for (int b = a + 1; b < g; ++b)
            for (int c = b + 1; c < g; ++c)
                for (int d = c + 1; d < g; ++d)
                    for (int e = d + 1; e < g; ++e)
                        sets.push_back({grid[a], grid[b], grid[c], grid[d], grid[e]});
    Balance balance;
    balance.combinations = static_cast<long long>(sets.size() * chances.size());
    auto good = [](const std::vector<int>& set, const std::vector<int>& drawn) {
        int n = 0;
        for (int x : set)
            for (int y : drawn) n += x == y;
        return n;
    };
    for (const ArchiveDraw& draw : draws) {
        ++balance.draws;
        const bool playsSecond = second && !draw.second.empty() && draw.day >= 20191104;
        const long long price = (draw.day >= 20170306 ? 220 : 200) + (playsSecond ? 80 : 0);
        balance.staked += price * balance.combinations;
        std::map<int, long long> mainWins, secondWins;
        for (const auto& set : sets)
            for (int chance : chances) {
                if (const int r = Rank(draw.day, good(set, draw.numbers), chance == draw.chance))
                    ++mainWins[r];
                if (playsSecond) {
                    const int s = good(set, draw.second);
                    if (s >= 2) ++secondWins[6 - s];
                }
            }
        auto pay = [&](const std::map<int, long long>& wins, const std::vector<Prize>& prizes,
                       const char* prefix) {
            for (const auto& [rank, count] : wins) {
                const Prize& prize = prizes.at(static_cast<std::size_t>(rank - 1));
                PaidRow row{draw.date, prefix + std::to_string(rank), std::nullopt};
                if (prize.winners > 0) {
                    row.cents = prize.cents * count;
                    balance.won += *row.cents;
                } else {
                    balance.unknown += count;
                }
                balance.rows.push_back(row);
            }
        };
        pay(mainWins, draw.ranks, "");
        pay(secondWins, draw.secondRanks, "S");
    }
    return balance;
}

// Sum over draws of the expected payout of one combination, and the summed prices, in cents.
inline std::pair<double, long long> Average(const std::vector<ArchiveDraw>& draws) {
    auto choose = [](int n, int k) {
        double c = 1;
        for (int i = 0; i < k; ++i) c = c * (n - i) / (i + 1);
        return c;
    };
    double expected = 0;
    long long staked = 0;
    for (const ArchiveDraw& draw : draws) {
        staked += draw.day >= 20170306 ? 220 : 200;
        for (int good = 0; good <= 5; ++good)
            for (int chance = 0; chance <= 1; ++chance) {
                const int r = Rank(draw.day, good, chance == 1);
                if (r == 0) continue;
                const Prize& prize = draw.ranks.at(static_cast<std::size_t>(r - 1));
                if (prize.winners == 0) continue;
                const double p =
                    choose(5, good) * choose(44, 5 - good) / choose(49, 5) * (chance ? 0.1 : 0.9);
                expected += p * static_cast<double>(prize.cents);
            }
    }
    return {expected, staked};
}

}  // namespace oracle
