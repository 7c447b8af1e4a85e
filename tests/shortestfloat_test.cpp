#include "tables/shortestfloat.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <ostream>
#include <random>
#include <string>

namespace kelvo {
namespace {

std::string Shortest(float value) {
    char text[kShortestFloatChars];
    return {text, WriteShortest(text, value)};
}

std::string Reference(float value) {
    char text[64];
    return {text, std::to_chars(text, text + sizeof text, value).ptr};
}

struct FloatCase {
    float value;
    const char* text;
};

void PrintTo(const FloatCase& c, std::ostream* os) {
    *os << c.text;
}

class ShortestFloatWrites : public testing::TestWithParam<FloatCase> {};

TEST_P(ShortestFloatWrites, TheShortestTextThatReadsBack) {
    EXPECT_EQ(Shortest(GetParam().value), GetParam().text);
}

constexpr float kInfinity = std::numeric_limits<float>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Values, ShortestFloatWrites,
    testing::Values(
        FloatCase{0.0F, "0"}, FloatCase{-0.0F, "-0"}, FloatCase{1.0F, "1"}, FloatCase{0.5F, "0.5"},
        FloatCase{1024.0F, "1024"}, FloatCase{2.21F, "2.21"}, FloatCase{-2.61F, "-2.61"},
        FloatCase{0.1F, "0.1"}, FloatCase{1.0F / 3.0F, "0.33333334"},
        // The retention total of RGVF: a float sum of two-decimal values is often not the
        // float nearest to the decimal sum 15.44.
        FloatCase{((0.92F + -0.21F) + 5.71F) + 9.02F, "15.440001"},
        // The exact value 0.142578125 lies half-way between two texts of eight places; the
        // one ending in an even digit is taken.
        FloatCase{0.142578125F, "0.14257812"},
        // From 100000 on, and below 0.001, the scientific text is shorter.
        FloatCase{99999.99F, "99999.99"}, FloatCase{100000.0F, "1e+05"},
        FloatCase{123456.0F, "123456"}, FloatCase{0.001F, "0.001"}, FloatCase{0.0001F, "1e-04"},
        FloatCase{0.00123F, "0.00123"}, FloatCase{16777216.0F, "16777216"},
        FloatCase{std::numeric_limits<float>::max(), "3.4028235e+38"},
        FloatCase{std::numeric_limits<float>::denorm_min(), "1e-45"}, FloatCase{kInfinity, "inf"},
        FloatCase{-kInfinity, "-inf"}, FloatCase{std::numeric_limits<float>::quiet_NaN(), "nan"}));

// std::to_chars is an independent implementation of the same rule: the two agree on floats of
// every kind, and on the sums the predict table prints.
TEST(ShortestFloat, AgreesWithToCharsOnRandomFloats) {
    std::mt19937 random(20050310);
    for (int i = 0; i < 1'000'000; ++i) {
        const auto value = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        ASSERT_EQ(Shortest(value), Reference(value)) << std::bit_cast<std::uint32_t>(value);
    }
    const float residues[] = {2.21F, 2.62F,  -2.61F, -1.30F, 9.02F,  -0.21F, 2.23F,
                              8.32F, -0.22F, 9.01F,  6.00F,  -0.80F, 0.02F,  1.11F};
    for (int i = 0; i < 1'000'000; ++i) {
        float sum = 0.0F;
        for (auto n = static_cast<int>(random() % 30); n > 0; --n) {
            sum += residues[random() % std::size(residues)];
        }
        const float place = sum * 5.0F + 5.0F;
        ASSERT_EQ(Shortest(sum), Reference(sum));
        ASSERT_EQ(Shortest(place), Reference(place));
    }
}

TEST(ShortestFloatCache, WritesWhatWriteShortestWritesAsValuesComeBack) {
    ShortestFloatCache cache(2); // four slots, so values keep pushing each other out
    const float values[] = {2.21F, 15.440001F, 2.21F, -0.0F, 0.0F, 1e-45F, 123456.0F, 2.21F};
    for (int round = 0; round < 3; ++round) {
        for (const float value : values) {
            char text[kShortestFloatChars];
            EXPECT_EQ(std::string(text, cache.Write(text, value)), Shortest(value));
        }
    }
}

// Where the fewest places leave zeros at the end, or none at all, and where fixed and
// scientific texts are equally long.
INSTANTIATE_TEST_SUITE_P(Trimmed, ShortestFloatWrites,
                         testing::Values(FloatCase{12300.0F, "12300"}, FloatCase{20000.0F, "20000"},
                                         FloatCase{10000.0F, "10000"}, FloatCase{0.005F, "0.005"},
                                         FloatCase{0.0012F, "0.0012"}, FloatCase{4096.5F, "4096.5"},
                                         FloatCase{12.25F, "12.25"}, FloatCase{-0.75F, "-0.75"},
                                         FloatCase{99999.0F, "99999"}, FloatCase{0.375F, "0.375"},
                                         FloatCase{1024.125F, "1024.125"},
                                         FloatCase{99999.9921875F, "99999.99"},
                                         FloatCase{50.050003F, "50.050003"}));

// Runs of neighbouring floats at the start, middle and end of every power of two from 2^-11
// to 2^17, which holds the magnitudes written in fixed notation: every count of places, and
// the texts that just do or just do not round up to a further digit.
TEST(ShortestFloat, AgreesWithToCharsOnEveryBinadeOfFixedNotation) {
    for (int exponent = -11; exponent <= 17; ++exponent) {
        const auto first = std::bit_cast<std::uint32_t>(std::ldexp(1.0F, exponent));
        for (const std::uint32_t start :
             {first, first + (1U << 22) - 2048, first + (1U << 23) - 4096}) {
            for (std::uint32_t bits = start; bits < start + 4096; ++bits) {
                for (const float value :
                     {std::bit_cast<float>(bits), -std::bit_cast<float>(bits)}) {
                    ASSERT_EQ(Shortest(value), Reference(value)) << bits;
                }
            }
        }
    }
}

TEST(ShortestFloatCache, KeepsTheTextOfADerivedNumberAndDerivesOnlyWhatItMisses) {
    ShortestFloatCache cache(1); // one pair of slots: a third value pushes out the first in
    int derived = 0;
    const auto place = [&](float r) {
        ++derived;
        return r * 5.0F + 5.0F;
    };
    const auto texts = [&](float value) {
        const ShortestFloatCache::Texts& found = cache.Find(value, place);
        char first[kShortestFloatChars];
        char second[kShortestFloatChars];
        return std::string(first, found.Write(first, 0)) + " " +
               std::string(second, found.Write(second, 1));
    };
    EXPECT_EQ(texts(2.21F), "2.21 16.05");
    EXPECT_EQ(texts(-1.5F), "-1.5 -2.5");
    EXPECT_EQ(texts(2.21F), "2.21 16.05");
    EXPECT_EQ(derived, 2);
    EXPECT_EQ(texts(9.0F), "9 50"); // pushes out 2.21, the first to come in
    EXPECT_EQ(derived, 3);
    EXPECT_EQ(texts(-1.5F), "-1.5 -2.5");
    EXPECT_EQ(derived, 3);
    EXPECT_EQ(texts(2.21F), "2.21 16.05");
    EXPECT_EQ(derived, 4);
    EXPECT_EQ(texts(1e-45F), "1e-45 5");
    EXPECT_EQ(texts(-3.4028235e38F), "-3.4028235e+38 -inf");
}

} // namespace
} // namespace kelvo
