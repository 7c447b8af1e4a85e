#include "calibration/retentionfit.h"

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>

namespace kelvo {

namespace {

constexpr int kN = kResidueCount;
using Vector = Eigen::Matrix<double, kN, 1>;
using Matrix = Eigen::Matrix<double, kN, kN>;

// The sums over a group of peptides that a fit needs, of the counts and times shifted by their
// means over the whole table (so the sums stay small and the centring loses no digits).
struct Moments {
    double n = 0.0;
    Vector sx = Vector::Zero();
    Vector sxy = Vector::Zero();
    Matrix sxx = Matrix::Zero();
    double sy = 0.0;
    double syy = 0.0;
    Vector counts = Vector::Zero(); ///< the residues themselves, not shifted

    Moments& operator+=(const Moments& o) {
        n += o.n;
        sx += o.sx;
        sxy += o.sxy;
        sxx += o.sxx;
        sy += o.sy;
        syy += o.syy;
        counts += o.counts;
        return *this;
    }
    Moments operator-(const Moments& o) const {
        Moments d = *this;
        d.n -= o.n;
        d.sx -= o.sx;
        d.sxy -= o.sxy;
        d.sxx -= o.sxx;
        d.sy -= o.sy;
        d.syy -= o.syy;
        d.counts -= o.counts;
        return d;
    }
};

Vector CountsOf(std::string_view peptide) {
    Vector counts = Vector::Zero();
    for (const char c : peptide) {
        if (const std::int32_t slot = ResidueSlot(c); slot > 0) {
            counts[slot - 1] += 1.0;
        }
    }
    return counts;
}

struct Solution {
    Vector c;
    double rss = 0.0;
    Matrix inverse; ///< of the regularised normal matrix
};

// Minimises |y − X c|² + lambda |c − prior|² over centred X and y.
Solution Solve(const Matrix& cxx, const Vector& cxy, double cyy, const Vector& prior,
               double lambda) {
    const Matrix a = cxx + lambda * Matrix::Identity();
    const Eigen::LDLT<Matrix> ldlt(a);
    Solution s;
    s.c = ldlt.solve(cxy + lambda * prior);
    s.rss = std::max(cyy - 2.0 * s.c.dot(cxy) + s.c.dot(cxx * s.c), 0.0);
    s.inverse = ldlt.solve(Matrix::Identity());
    return s;
}

RetentionFit FitMoments(const Moments& m, const Vector& meanX, double meanY, const Vector& base) {
    const double n = m.n;
    const Matrix cxx = m.sxx - m.sx * m.sx.transpose() / n;
    const Vector cxy = m.sxy - m.sx * (m.sy / n);
    const double cyy = m.syy - m.sy * m.sy / n;
    const Vector mx = meanX + m.sx / n;
    const double my = meanY + m.sy / n;

    RetentionFit fit;
    const double baseSpread = base.dot(cxx * base);
    fit.baseScale = baseSpread > 0.0 ? std::sqrt(std::max(cyy, 0.0) / baseSpread) : 0.0;
    const Vector prior = fit.baseScale * base;

    // The pull weighs as much as lambda peptides: the residual variance over the variance the
    // scaled base values have among themselves, so it vanishes on exact data and grows with the
    // noise. A tiny floor keeps the system solvable for residues that never occur.
    int present = 0;
    double priorMean = 0.0;
    for (int r = 0; r < kN; ++r) {
        fit.absent[static_cast<std::size_t>(r)] = m.counts[r] == 0.0;
        if (m.counts[r] > 0.0) {
            ++present;
            priorMean += prior[r];
        }
    }
    priorMean /= std::max(present, 1);
    double priorVariance = 0.0;
    for (int r = 0; r < kN; ++r) {
        if (m.counts[r] > 0.0) {
            priorVariance += (prior[r] - priorMean) * (prior[r] - priorMean);
        }
    }
    priorVariance /= std::max(present, 1);
    if (!(priorVariance > 0.0)) {
        // Base values all alike: the times' own spread per residue of an average peptide.
        const double length = std::max(mx.sum(), 1.0);
        priorVariance = std::max(cyy / n, 1e-300) / (length * length);
    }
    const double floor = 1e-10 * std::max(cxx.trace() / kN, 1e-300);
    const double dof = std::max(n - present - 1.0, 1.0);
    const Solution first = Solve(cxx, cxy, cyy, prior, floor);
    const double lambda = std::max(first.rss / dof / priorVariance, floor);
    const Solution final = Solve(cxx, cxy, cyy, prior, lambda);

    const double variance = final.rss / dof;
    fit.residualSd = std::sqrt(variance);
    for (int r = 0; r < kN; ++r) {
        const auto i = static_cast<std::size_t>(r);
        fit.values[i] = final.c[r];
        fit.standardErrors[i] =
            fit.absent[i] ? 0.0 : std::sqrt(std::max(variance * final.inverse(r, r), 0.0));
    }
    fit.intercept = my - mx.dot(final.c);
    return fit;
}

} // namespace

ResidueValues RetentionValuesOf(const ParameterTables& tables) {
    ResidueValues values{};
    for (std::size_t r = 0; r < values.size(); ++r) {
        values[r] = tables.retention[r + 1];
    }
    return values;
}

CrossValidatedFit FitRetention(const MeasuredTable& table, const ResidueValues& baseValues,
                               std::size_t folds) {
    const std::size_t size = table.Size();
    const std::size_t k = folds;
    Vector meanX = Vector::Zero();
    double meanY = 0.0;
    for (std::size_t i = 0; i < size; ++i) {
        meanX += CountsOf(table.Peptide(i));
        meanY += table.times[i];
    }
    meanX /= static_cast<double>(size);
    meanY /= static_cast<double>(size);

    std::vector<Moments> foldMoments(k);
    for (std::size_t i = 0; i < size; ++i) {
        Moments& m = foldMoments[i % k];
        const Vector counts = CountsOf(table.Peptide(i));
        const Vector x = counts - meanX;
        const double y = table.times[i] - meanY;
        m.n += 1.0;
        m.sx += x;
        m.sy += y;
        m.sxx.noalias() += x * x.transpose();
        m.sxy += x * y;
        m.syy += y * y;
        m.counts += counts;
    }
    Moments all;
    for (const Moments& m : foldMoments) {
        all += m;
    }
    const Vector base = Eigen::Map<const Vector>(baseValues.data());

    CrossValidatedFit result;
    result.fit = FitMoments(all, meanX, meanY, base);
    std::vector<RetentionFit> foldFits;
    for (std::size_t f = 0; f < k; ++f) {
        foldFits.push_back(FitMoments(all - foldMoments[f], meanX, meanY, base));
    }
    result.heldOut.resize(size);
    for (std::size_t i = 0; i < size; ++i) {
        const RetentionFit& fit = foldFits[i % k];
        double time = fit.intercept;
        for (const char c : table.Peptide(i)) {
            if (const std::int32_t slot = ResidueSlot(c); slot > 0) {
                time += fit.values[static_cast<std::size_t>(slot - 1)];
            }
        }
        result.heldOut[i] = time;
    }
    return result;
}

} // namespace kelvo
