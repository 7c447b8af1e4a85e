// Writes a synthetic table of measured retention times, made from known values plus noise, for
// the worked example of kelvo-cli fit and evaluate and for the benchmark:
//   kelvo_synthetic_measured COUNT NOISE SEED RETENTION.klv > table.tsv
// Each peptide is tryptic in form: 6 to 20 residues drawn with equal odds from the eighteen that
// are neither K nor R, then K or R. Its time is 5 + the sum of the set's retention values over
// its residues + a normal deviate of standard deviation NOISE, in minutes, to two decimals. The
// draws come from a fixed generator (mt19937_64), so the same arguments give the same table.
#include "files/parameterfile.h"
#include "model/asciitext.h"
#include "model/parametertables.h"
#include "model/residues.h"

#include <QString>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <random>
#include <string>

namespace {

// The standard's Mersenne Twister, whose numbers are the same in every library, turned into
// uniform and normal deviates here rather than by the library's distributions, which are not.
class Random {
  public:
    explicit Random(std::uint64_t seed) : engine_(seed) {}
    // Uniform in [0, 1).
    double Uniform() { return static_cast<double>(engine_() >> 11) * 0x1.0p-53; }
    std::size_t Below(std::size_t bound) {
        return static_cast<std::size_t>(Uniform() * static_cast<double>(bound));
    }
    // A standard normal deviate (Box-Muller).
    double Normal() {
        const double u = 1.0 - Uniform();
        return std::sqrt(-2.0 * std::log(u)) * std::cos(2.0 * std::numbers::pi * Uniform());
    }

  private:
    std::mt19937_64 engine_;
};

constexpr std::string_view kInner = "ACDEFGHILMNPQSTVWY"; // every residue but K and R
constexpr double kOffset = 5.0;

} // namespace

int main(int argc, char* argv[]) {
    using namespace kelvo;
    if (argc != 5) {
        std::fprintf(stderr, "usage: kelvo_synthetic_measured COUNT NOISE SEED RETENTION.klv\n");
        return 2;
    }
    const long count = std::strtol(argv[1], nullptr, 10);
    const double noise = std::strtod(argv[2], nullptr);
    Random random(std::strtoull(argv[3], nullptr, 10));
    const ParameterRead set = ReadParameterFile(QString::fromLocal8Bit(argv[4]));
    if (!set.ok || count < 1) {
        std::fprintf(stderr, "kelvo_synthetic_measured: %s\n",
                     set.ok ? "COUNT must be at least 1" : set.error.toLocal8Bit().constData());
        return 1;
    }
    ParameterTables tables;
    ParseRetentionText(UpperCaseAscii(set.text), tables);

    std::string out = "peptide\trt (min)\n";
    std::string peptide;
    for (long i = 0; i < count; ++i) {
        peptide.clear();
        const std::size_t length = 5 + random.Below(15);
        for (std::size_t j = 0; j < length; ++j) {
            peptide += kInner[random.Below(kInner.size())];
        }
        peptide += random.Below(2) == 0 ? 'K' : 'R';
        double time = kOffset + noise * random.Normal();
        for (const char c : peptide) {
            time += tables.retention[static_cast<std::size_t>(ResidueSlot(c))];
        }
        char number[32];
        std::snprintf(number, sizeof number, "%.2f", time);
        out += peptide + '\t' + number + '\n';
    }
    return std::fwrite(out.data(), 1, out.size(), stdout) == out.size() ? 0 : 1;
}
