#include "calibration/fitfigures.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace kelvo {

namespace {

double Mean(std::span<const double> values) {
    return std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size());
}

} // namespace

bool Varies(std::span<const double> values) {
    return std::adjacent_find(values.begin(), values.end(), std::not_equal_to<>()) != values.end();
}

std::vector<double> Ranks(std::span<const double> values) {
    std::vector<std::size_t> order(values.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return values[a] < values[b]; });
    std::vector<double> ranks(values.size());
    for (std::size_t i = 0; i < order.size();) {
        std::size_t j = i + 1;
        while (j < order.size() && values[order[j]] == values[order[i]]) {
            ++j;
        }
        // Positions i..j-1 hold ranks i+1..j; each gets their mean.
        const double rank = (static_cast<double>(i + 1) + static_cast<double>(j)) / 2.0;
        for (std::size_t k = i; k < j; ++k) {
            ranks[order[k]] = rank;
        }
        i = j;
    }
    return ranks;
}

double Pearson(std::span<const double> x, std::span<const double> y) {
    const double mx = Mean(x);
    const double my = Mean(y);
    double sxy = 0.0;
    double sxx = 0.0;
    double syy = 0.0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        const double dx = x[i] - mx;
        const double dy = y[i] - my;
        sxy += dx * dy;
        sxx += dx * dx;
        syy += dy * dy;
    }
    if (sxx <= 0.0 || syy <= 0.0) {
        return 0.0;
    }
    return sxy / std::sqrt(sxx * syy);
}

FitFigures MeasureFigures(std::span<const double> sums, std::span<const double> times) {
    FitFigures figures;
    const std::size_t n = sums.size();
    figures.count = n;
    figures.pearson = Pearson(sums, times);
    figures.spearman = Pearson(Ranks(sums), Ranks(times));

    const double ms = Mean(sums);
    const double mt = Mean(times);
    double sst = 0.0;
    double sss = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        sst += (sums[i] - ms) * (times[i] - mt);
        sss += (sums[i] - ms) * (sums[i] - ms);
    }
    figures.slope = sss > 0.0 ? sst / sss : 0.0;
    figures.intercept = mt - figures.slope * ms;

    std::vector<double> errors(n);
    for (std::size_t i = 0; i < n; ++i) {
        errors[i] = std::abs(times[i] - (figures.intercept + figures.slope * sums[i]));
    }
    figures.meanAbsoluteError = Mean(errors);
    // The k-th smallest error, k = ceil(0.95 n): the first that at least 95 % do not exceed.
    const std::size_t k = (95 * n + 99) / 100;
    const auto at = errors.begin() + static_cast<long>(std::max<std::size_t>(k, 1) - 1);
    std::nth_element(errors.begin(), at, errors.end());
    figures.window95 = *at;
    return figures;
}

} // namespace kelvo
