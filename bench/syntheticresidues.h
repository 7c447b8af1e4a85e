#pragma once

// Residues of synthetic proteins for the benchmarks: drawn by their share in natural proteins
// from a fixed generator, so that every run measures the same text.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace kelvo::bench {

/// A residue with its share in natural proteins, in per cent.
struct Residue {
    char letter;
    double percent;
};

/// The twenty residues with their share in natural proteins (UniProtKB/Swiss-Prot composition,
/// rounded).
inline constexpr std::array<Residue, 20> kComposition{{
    {'A', 8.25}, {'R', 5.53}, {'N', 4.06}, {'D', 5.45}, {'C', 1.37}, {'Q', 3.93}, {'E', 6.75},
    {'G', 7.07}, {'H', 2.27}, {'I', 5.96}, {'L', 9.66}, {'K', 5.84}, {'M', 2.42}, {'F', 3.86},
    {'P', 4.70}, {'S', 6.56}, {'T', 5.34}, {'W', 1.08}, {'Y', 2.92}, {'V', 6.87},
}};

/// A fixed 64-bit generator (splitmix64), so every run writes the same proteins.
class Random {
  public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    /// A number from 0 to bound - 1.
    std::uint32_t Below(std::uint32_t bound) {
        return static_cast<std::uint32_t>((Next() >> 32) * bound >> 32);
    }

  private:
    std::uint64_t state_;
};

/// Residues drawn by kComposition through a table of 4096 slots.
class ResidueSource {
  public:
    explicit ResidueSource(std::uint64_t seed) : random_(seed) {
        std::size_t slot = 0;
        double cumulative = 0.0;
        for (const Residue& residue : kComposition) {
            cumulative += residue.percent;
            const auto end = static_cast<std::size_t>(cumulative / 100.0 * kSlots + 0.5);
            for (; slot < std::min(end, kSlots); ++slot) {
                table_[slot] = residue.letter;
            }
        }
        for (; slot < kSlots; ++slot) {
            table_[slot] = 'L';
        }
    }
    char Next() { return table_[random_.Below(kSlots)]; }
    std::uint32_t Below(std::uint32_t bound) { return random_.Below(bound); }

  private:
    static constexpr std::size_t kSlots = 4096;
    Random random_;
    std::array<char, kSlots> table_{};
};

} // namespace kelvo::bench
