#include "core/analysis/analysis.h"

#include <algorithm>
#include <bit>
#include <boost/math/distributions/chi_squared.hpp>
#include <cmath>
#include <cstdio>

namespace {

// The figures of the model, from the game.
struct Model {
    explicit Model(const Game& game) : numbers(game.numbers.Count()), balls(game.BallsFromMainRange()) {}
    int numbers;  // 49
    int balls;    // 7: six main numbers and the complementary
};

// The set of a draw's numbers as bits; a number written twice is one ball.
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
            // The loader links numbers of the game only; anything else is no ball of it.
            out.numbers[out.size++] =
                n && NumberSet::CanHold(n->number) ? static_cast<std::uint8_t>(n->number) : 0;
        }
    }
    return copy;
}

double ExpectedCount(const Game& game, int draws) {
    const Model m(game);
    return draws * double(m.balls) / m.numbers;
}

double CountDeviation(const Game& game, int draws) {
    const Model m(game);
    return std::sqrt(draws * (double(m.balls) / m.numbers) * (double(m.numbers - m.balls) / m.numbers));
}

double ExpectedPairCount(const Game& game, int draws) {
    const Model m(game);
    return draws * double(m.balls * (m.balls - 1)) / (m.numbers * (m.numbers - 1));
}

double ChiSquareUpperTail(double statistic, int df) {
    if (!(statistic > 0)) return 1;
    return boost::math::cdf(boost::math::complement(boost::math::chi_squared(df), statistic));
}

FairnessTest TestFairness(const Game& game, std::span<const int> counts, int draws) {
    const Model model(game);
    FairnessTest test;
    test.df = model.numbers - 1;
    if (draws <= 0) return test;
    const double expected = ExpectedCount(game, draws);
    double sum = 0;
    for (int c : counts) sum += (c - expected) * (c - expected) / expected;
    // Seven balls without replacement: the counts vary less than free ones would (variance
    // 42/49 of the expected count, and they sum to a constant), so Pearson's sum averages 42,
    // not 48. Scaled back, it follows chi-square with 48 degrees of freedom.
    test.valid = true;
    test.statistic = sum * double(model.numbers - 1) / (model.numbers - model.balls);
    test.pValue = ChiSquareUpperTail(test.statistic, test.df);
    return test;
}

Analysis Analyse(const Game& game, const std::vector<DrawNumbers>& draws) {
    constexpr int kRoom = kHighestAnyGame + 1;  // any number a draw can hold
    Analysis a;
    a.draws = static_cast<int>(draws.size());
    std::array<int, kRoom> count{}, lastSeen{}, maxGap{};
    lastSeen.fill(-1);
    std::vector<int> pairCount(std::size_t{kRoom} * kRoom, 0);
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
                ++pairCount[static_cast<std::size_t>(n * kRoom + m)];
            }
        }
    }
    const double expected = ExpectedCount(game, a.draws), deviation = CountDeviation(game, a.draws);
    const NumberRange range = game.numbers;
    std::vector<int> counts;
    a.numbers.reserve(static_cast<std::size_t>(range.Count()));
    for (int n = range.lowest; n <= range.highest; ++n) {
        NumberFigure& f = a.numbers.emplace_back();
        f.number = n;
        f.count = count[n];
        f.expected = expected;
        f.z = deviation > 0 ? (f.count - expected) / deviation : 0;
        f.currentGap = a.draws - lastSeen[n] - 1;  // the run after the last appearance
        f.maxGap = std::max(maxGap[n], f.currentGap);
        counts.push_back(f.count);
    }
    a.fairness = TestFairness(game, counts, a.draws);
    a.pairs.reserve(static_cast<std::size_t>(range.Count() * (range.Count() - 1) / 2));
    for (int n = range.lowest; n <= range.highest; ++n)
        for (int m = n + 1; m <= range.highest; ++m)
            a.pairs.push_back({n, m, pairCount[static_cast<std::size_t>(n * kRoom + m)]});
    // Built in (first, second) order: a stable sort by count keeps it among equal counts.
    std::stable_sort(a.pairs.begin(), a.pairs.end(),
                     [](const PairFigure& x, const PairFigure& y) { return x.count > y.count; });
    a.pairExpected = ExpectedPairCount(game, a.draws);
    return a;
}

double MatchProbability(const Game& game, int gridSize, int matches) {
    const int numbers = game.numbers.Count();
    return Binomial(gridSize, matches) * Binomial(numbers - gridSize, game.drawn - matches) /
           Binomial(numbers, game.drawn);
}

std::vector<OddsRow> GridOdds(const Game& game, const std::vector<DrawNumbers>& draws, NumberSet grid) {
    const int gridSize = grid.Count();
    const NumberRange counted = game.matchesCounted;
    std::vector<OddsRow> rows(static_cast<std::size_t>(counted.Count()));
    for (int m = counted.lowest; m <= counted.highest; ++m) {
        OddsRow& row = rows[static_cast<std::size_t>(m - counted.lowest)];
        row.matches = m;
        row.perDraw = MatchProbability(game, gridSize, m);
        row.expected = static_cast<double>(draws.size()) * row.perDraw;
    }
    for (const DrawNumbers& draw : draws) {
        // The main numbers only, each entry once, as CountMatches counts them.
        int m = 0;
        for (std::size_t i = 0; i + 1 < draw.size; ++i) m += grid.Contains(draw.numbers[i]);
        if (counted.Contains(m)) ++rows[static_cast<std::size_t>(m - counted.lowest)].observed;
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
