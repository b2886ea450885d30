#include "core/analysis/analysis.h"

#include <algorithm>
#include <bit>
#include <boost/math/distributions/chi_squared.hpp>
#include <cmath>
#include <cstdio>

namespace {

constexpr int kNumbers = kHighestNumber;
constexpr int kBalls = 7;  // six main numbers and the complementary
constexpr int kMains = 6;

// The set of a draw's numbers as bits 1..49; a number written twice is one ball.
std::uint64_t BallMask(const DrawNumbers& draw) {
    std::uint64_t mask = 0;
    for (std::size_t i = 0; i < draw.size; ++i) mask |= std::uint64_t{1} << draw.numbers[i];
    return mask;
}

double Binomial(int n, int k) {
    if (k < 0 || k > n) return 0;
    double c = 1;
    for (int i = 1; i <= k; ++i) c = c * (n - k + i) / i;
    return std::round(c);
}

}  // namespace

std::vector<DrawNumbers> CopyDrawNumbers(const std::vector<CDraw*>& draws) {
    std::vector<DrawNumbers> copy(draws.size());
    for (std::size_t d = 0; d < draws.size(); ++d) {
        DrawNumbers& out = copy[d];
        for (const CNumberStat* n : draws[d]->numbers) {
            if (out.size == out.numbers.size()) break;
            // The loader links numbers of 1..49 only; anything else is no ball of the game.
            out.numbers[out.size++] =
                n && n->number >= 1 && n->number <= kNumbers ? static_cast<std::uint8_t>(n->number) : 0;
        }
    }
    return copy;
}

double ExpectedCount(int draws) {
    return draws * double(kBalls) / kNumbers;
}

double CountDeviation(int draws) {
    return std::sqrt(draws * (double(kBalls) / kNumbers) * (double(kNumbers - kBalls) / kNumbers));
}

double ExpectedPairCount(int draws) {
    return draws * double(kBalls * (kBalls - 1)) / (kNumbers * (kNumbers - 1));
}

double ChiSquareUpperTail(double statistic, int df) {
    if (!(statistic > 0)) return 1;
    return boost::math::cdf(boost::math::complement(boost::math::chi_squared(df), statistic));
}

FairnessTest TestFairness(const std::array<int, kNumbers>& counts, int draws) {
    FairnessTest test;
    if (draws <= 0) return test;
    const double expected = ExpectedCount(draws);
    double sum = 0;
    for (int c : counts) sum += (c - expected) * (c - expected) / expected;
    // Seven balls without replacement: the counts vary less than free ones would (variance
    // 42/49 of the expected count, and they sum to a constant), so Pearson's sum averages 42,
    // not 48. Scaled back, it follows chi-square with 48 degrees of freedom.
    test.valid = true;
    test.statistic = sum * double(kNumbers - 1) / (kNumbers - kBalls);
    test.df = kNumbers - 1;
    test.pValue = ChiSquareUpperTail(test.statistic, test.df);
    return test;
}

Analysis Analyse(const std::vector<DrawNumbers>& draws) {
    Analysis a;
    a.draws = static_cast<int>(draws.size());
    std::array<int, kNumbers + 1> count{}, lastSeen{}, maxGap{};
    lastSeen.fill(-1);
    std::vector<int> pairCount(std::size_t{kNumbers + 1} * (kNumbers + 1), 0);
    for (int d = 0; d < a.draws; ++d) {
        const DrawNumbers& draw = draws[static_cast<std::size_t>(d)];
        for (std::size_t i = 0; i < draw.size; ++i) ++count[draw.numbers[i]];
        std::uint64_t mask = BallMask(draw) & ~std::uint64_t{1};
        for (std::uint64_t rest = mask; rest;) {
            const int n = std::countr_zero(rest);
            rest &= rest - 1;
            maxGap[n] = std::max(maxGap[n], d - lastSeen[n] - 1);
            lastSeen[n] = d;
            for (std::uint64_t others = rest; others;) {
                const int m = std::countr_zero(others);
                others &= others - 1;
                ++pairCount[static_cast<std::size_t>(n * (kNumbers + 1) + m)];
            }
        }
    }
    const double expected = ExpectedCount(a.draws), deviation = CountDeviation(a.draws);
    std::array<int, kNumbers> counts{};
    for (int n = 1; n <= kNumbers; ++n) {
        NumberFigure& f = a.numbers[static_cast<std::size_t>(n - 1)];
        f.number = n;
        f.count = count[n];
        f.expected = expected;
        f.z = deviation > 0 ? (f.count - expected) / deviation : 0;
        f.currentGap = a.draws - lastSeen[n] - 1;  // the run after the last appearance
        f.maxGap = std::max(maxGap[n], f.currentGap);
        counts[static_cast<std::size_t>(n - 1)] = f.count;
    }
    a.fairness = TestFairness(counts, a.draws);
    a.pairs.reserve(kNumbers * (kNumbers - 1) / 2);
    for (int n = 1; n <= kNumbers; ++n)
        for (int m = n + 1; m <= kNumbers; ++m)
            a.pairs.push_back({n, m, pairCount[static_cast<std::size_t>(n * (kNumbers + 1) + m)]});
    // Built in (first, second) order: a stable sort by count keeps it among equal counts.
    std::stable_sort(a.pairs.begin(), a.pairs.end(),
                     [](const PairFigure& x, const PairFigure& y) { return x.count > y.count; });
    a.pairExpected = ExpectedPairCount(a.draws);
    return a;
}

double MatchProbability(int gridSize, int matches) {
    return Binomial(gridSize, matches) * Binomial(kNumbers - gridSize, kMains - matches) /
           Binomial(kNumbers, kMains);
}

std::array<OddsRow, 4> GridOdds(const std::vector<DrawNumbers>& draws, NumberSet grid) {
    const int gridSize = grid.Count();
    std::array<OddsRow, 4> rows;
    for (int m = 3; m <= 6; ++m) {
        OddsRow& row = rows[static_cast<std::size_t>(m - 3)];
        row.matches = m;
        row.perDraw = MatchProbability(gridSize, m);
        row.expected = static_cast<double>(draws.size()) * row.perDraw;
    }
    for (const DrawNumbers& draw : draws) {
        // The main numbers only, each entry once, as CountMatches counts them.
        int m = 0;
        for (std::size_t i = 0; i + 1 < draw.size; ++i) m += grid.Contains(draw.numbers[i]);
        if (m >= 3 && m <= 6) ++rows[static_cast<std::size_t>(m - 3)].observed;
    }
    return rows;
}

std::string FormatFixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    std::string s = text;
    // A value that rounds to zero is shown as zero, never as "-0.00".
    if (s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
    return s;
}

std::string FormatProbability(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}
