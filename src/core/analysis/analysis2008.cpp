/*
 * Compares the draws of a period with what chance alone would give. Analyse2008 turns each draw
 * into two bit sets, one for its five numbers and one for its chance number, and counts the pairs
 * on the way. The same two templates then work out gaps, deviations and the chi-square test for
 * both pools, the second reading the figures the first has filled. GridOdds2008 is separate: it
 * takes the observed rows from CheckGrid2008 and sets the exact probability beside each.
 */
#include "core/analysis/analysis2008.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "core/stats/stats2008.h"

namespace {

namespace g = game2008;

// Multiplies before dividing, so that each step is itself a binomial coefficient: C(49,5) runs 45,
// 1035, 16215, 194580, 1906884. A k outside 0 to n gives 0, which makes impossible rows of
// GridOdds2008 come out as 0.
double Binomial(int n, int k) {
    if (k < 0 || k > n) return 0;
    double c = 1;
    for (int i = 1; i <= k; ++i) c = c * (n - k + i) / i;
    return std::round(c);
}

// Each number's figures for a pool of `size` numbers of which `drawn` come out each draw;
// seen[d] is the set of numbers of draw d.
template <std::size_t N>
void Figures(const std::vector<std::uint64_t>& seen, int drawn, std::array<NumberFigure, N>& out) {
    const int draws = static_cast<int>(seen.size());
    constexpr int size = static_cast<int>(N);
    // Indexed by the number itself, hence N + 1 places with place 0 unused.
    std::array<int, N + 1> count{}, lastSeen{}, maxGap{};
    // As if each number had come out just before the first draw: a first appearance at index 3
    // gives a gap of 3 - (-1) - 1 = 3 draws.
    lastSeen.fill(-1);
    for (int d = 0; d < draws; ++d)
        for (std::uint64_t rest = seen[static_cast<std::size_t>(d)]; rest; rest &= rest - 1) {
            const auto n = static_cast<std::size_t>(std::countr_zero(rest));
            ++count[n];
            // Must come before lastSeen is overwritten, since the gap runs from the previous
            // appearance.
            maxGap[n] = std::max(maxGap[n], d - lastSeen[n] - 1);
            lastSeen[n] = d;
        }
    const double p = double(drawn) / size;
    // A number is in a draw or not, so its count is binomial: 490 draws at 5 / 49 give 50 expected
    // and a deviation of about 6.7, and a count of 60 has z near 1.5.
    const double expected = draws * p, deviation = std::sqrt(draws * p * (1 - p));
    for (std::size_t n = 1; n <= N; ++n) {
        NumberFigure& f = out[n - 1];
        f.number = static_cast<int>(n);
        f.count = count[n];
        f.expected = expected;
        f.z = deviation > 0 ? (f.count - expected) / deviation : 0;
        f.currentGap = draws - lastSeen[n] - 1;
        // The loop closes a gap only when the number appears again, so the run still open at the
        // end is compared here.
        f.maxGap = std::max(maxGap[n], f.currentGap);
    }
}

// Pearson's chi-square of the counts, scaled by scale, with size - 1 degrees of freedom.
template <std::size_t N>
FairnessTest Chi2(const std::array<NumberFigure, N>& figures, int draws, double scale) {
    FairnessTest test;
    // Without draws the expected counts are 0 and the sum would divide by them. The test goes back
    // with valid false and its other defaults.
    if (draws <= 0) return test;
    double sum = 0;
    for (const NumberFigure& f : figures) sum += (f.count - f.expected) * (f.count - f.expected) / f.expected;
    test.valid = true;
    test.statistic = sum * scale;
    test.df = static_cast<int>(N) - 1;
    test.pValue = ChiSquareUpperTail(test.statistic, test.df);
    return test;
}

}  // namespace

Analysis2008 Analyse2008(const Period2008& draws) {
    Analysis2008 a;
    a.draws = static_cast<int>(draws.size());
    std::vector<std::uint64_t> numbers, chances;
    numbers.reserve(draws.size());
    chances.reserve(draws.size());
    // A square table laid flat: the pair 3 and 17 is at 3 * 50 + 17 = 167. Only places with the
    // smaller number first are filled.
    std::vector<int> pairCount(std::size_t{g::kHighestNumber + 1} * (g::kHighestNumber + 1), 0);
    draws.ForEach([&](const Draw2008& draw) {
        std::uint64_t mask = 0;
        for (std::uint8_t n : draw.numbers) mask |= std::uint64_t{1} << n;
        numbers.push_back(mask);
        chances.push_back(std::uint64_t{1} << draw.chance);
        for (std::uint64_t rest = mask; rest;) {
            const int n = std::countr_zero(rest);
            // Removing n before the inner loop leaves only higher numbers to pair it with, so five
            // numbers give ten pairs, each once.
            rest &= rest - 1;
            for (std::uint64_t others = rest; others; others &= others - 1)
                ++pairCount[static_cast<std::size_t>(n * (g::kHighestNumber + 1) + std::countr_zero(others))];
        }
    });
    Figures(numbers, g::kDrawnNumbers, a.numbers);
    Figures(chances, 1, a.chances);
    // Five balls without replacement: Pearson's sum averages 44, not 48; scaled back, it follows
    // chi-square with 48 degrees of freedom. The chance number is one free draw of ten.
    a.numbersTest =
        Chi2(a.numbers, a.draws, double(g::kHighestNumber - 1) / (g::kHighestNumber - g::kDrawnNumbers));
    a.chanceTest = Chi2(a.chances, a.draws, 1.0);
    a.pairs.reserve(g::kHighestNumber * (g::kHighestNumber - 1) / 2);
    for (int n = 1; n <= g::kHighestNumber; ++n)
        for (int m = n + 1; m <= g::kHighestNumber; ++m)
            a.pairs.push_back({n, m, pairCount[static_cast<std::size_t>(n * (g::kHighestNumber + 1) + m)]});
    // The pairs were added in ascending order; a stable sort keeps that order among equal counts.
    std::stable_sort(a.pairs.begin(), a.pairs.end(),
                     [](const PairFigure& x, const PairFigure& y) { return x.count > y.count; });
    a.pairExpected = a.draws * double(g::kDrawnNumbers * (g::kDrawnNumbers - 1)) /
                     (g::kHighestNumber * (g::kHighestNumber - 1));
    return a;
}

std::array<Odds2008Row, 12> GridOdds2008(const Period2008& draws, NumberSet grid, NumberSet chances) {
    const auto checked = CheckGrid2008(draws, grid, chances);
    // This g hides no namespace: a name before :: is looked up among namespaces and types only, so
    // g::kHighestNumber still means the alias.
    const int g = grid.Count();
    const double h = double(chances.Count()) / g::kHighestChance;
    std::array<Odds2008Row, 12> rows{};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        Odds2008Row& row = rows[i];
        row.matches = checked[i].matches;
        row.chance = checked[i].chance;
        row.observed = checked[i].draws;
        // Hypergeometric: for a grid of 5 and 3 matches, 10 * 946 / 1,906,884, about 0.005.
        const double numbers = Binomial(g, row.matches) *
                               Binomial(g::kHighestNumber - g, g::kDrawnNumbers - row.matches) /
                               Binomial(g::kHighestNumber, g::kDrawnNumbers);
        // The chance number is drawn apart, so its share multiplies: 3 chance numbers give 0.3
        // with it and 0.7 without.
        row.perDraw = numbers * (row.chance ? h : 1 - h);
        row.expected = static_cast<double>(draws.size()) * row.perDraw;
    }
    return rows;
}
