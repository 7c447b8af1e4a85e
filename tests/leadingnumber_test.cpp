#include "model/leadingnumber.h"

#include <clocale>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <ostream>
#include <string>
#include <string_view>

namespace kelvo {
namespace {

using namespace std::string_view_literals;

constexpr double kMax = std::numeric_limits<double>::max();

struct NumberCase {
    std::string_view text;
    double expected;
};

void PrintTo(const NumberCase& c, std::ostream* os) {
    *os << '"' << c.text << "\" -> " << c.expected;
}

class LeadingNumberReads : public testing::TestWithParam<NumberCase> {};

TEST_P(LeadingNumberReads, TheNumberAtTheStart) {
    const NumberCase& c = GetParam();
    const double value = LeadingNumber(c.text);
    // Exact: the result is the double nearest to the number written.
    EXPECT_EQ(value, c.expected);
    EXPECT_EQ(std::signbit(value) && value != 0.0, std::signbit(c.expected) && c.expected != 0.0);
}

INSTANTIATE_TEST_SUITE_P(NoNumber, LeadingNumberReads,
                         testing::Values(NumberCase{"", 0}, NumberCase{"-", 0}, NumberCase{"+", 0},
                                         NumberCase{".", 0}, NumberCase{"-.", 0},
                                         NumberCase{"A", 0}, NumberCase{":", 0},
                                         NumberCase{":5", 0}, NumberCase{"E5", 0},
                                         NumberCase{".E2", 0}, NumberCase{"--5", 0},
                                         NumberCase{"-+5", 0}, NumberCase{"+-5", 0},
                                         NumberCase{",5", 0}, NumberCase{"   ", 0},
                                         NumberCase{"\r5", 0}, NumberCase{"\xB5", 0},
                                         NumberCase{"\0"
                                                    "5"sv,
                                                    0}));

INSTANTIATE_TEST_SUITE_P(
    PlainNumbers, LeadingNumberReads,
    testing::Values(NumberCase{"0", 0}, NumberCase{"-0", 0}, NumberCase{"7", 7},
                    NumberCase{"+7", 7}, NumberCase{"-7", -7}, NumberCase{"007", 7},
                    NumberCase{"100", 100}, NumberCase{"2.21", 2.21}, NumberCase{"2.21:1.00", 2.21},
                    NumberCase{"-2.61:1.22", -2.61}, NumberCase{"0.02", 0.02},
                    NumberCase{"00.10", 0.1}, NumberCase{"0.000", 0}, NumberCase{".5", 0.5},
                    NumberCase{"-.5", -0.5}, NumberCase{"5.", 5}, NumberCase{"-5.", -5},
                    NumberCase{"1/2", 1}, NumberCase{"1.2.3", 1.2}, NumberCase{"1,5", 1},
                    NumberCase{"1-2", 1}, NumberCase{"1:2", 1}, NumberCase{"12AB", 12},
                    NumberCase{"123456789012345678901234567890", 1.2345678901234568e29},
                    // 2^53 + 1 lies halfway between two doubles and goes to the even one.
                    NumberCase{"9007199254740993", 9007199254740992.0},
                    NumberCase{"9007199254740995", 9007199254740996.0},
                    // 1 + 2^-53, exactly halfway to the next double, and a hair above it.
                    NumberCase{"1.00000000000000011102230246251565404236316680908203125", 1.0},
                    NumberCase{"1.000000000000000111022302462515654042363166809082031251",
                               1.0000000000000002}));

INSTANTIATE_TEST_SUITE_P(Exponents, LeadingNumberReads,
                         testing::Values(NumberCase{"1E2", 100}, NumberCase{"1E+2", 100},
                                         NumberCase{"1E-2", 0.01}, NumberCase{"2.5E-3", 0.0025},
                                         NumberCase{"-1.5E1", -15}, NumberCase{"5.E2", 500},
                                         NumberCase{".5E1", 5}, NumberCase{"1E1:2", 10},
                                         NumberCase{"1E007", 1e7},
                                         // Only a capital E starts an exponent.
                                         NumberCase{"1e2", 1}, NumberCase{"1e+2", 1},
                                         // An E without digits is not part of the number.
                                         NumberCase{"1E", 1}, NumberCase{"1E+", 1},
                                         NumberCase{"1E-", 1}, NumberCase{"1E-X", 1},
                                         NumberCase{"1E+-2", 1},
                                         // The exponent has no point and no second exponent.
                                         NumberCase{"1E2.5", 100}, NumberCase{"1E2E3", 100},
                                         NumberCase{"0E999999", 0}, NumberCase{"-0.0E-999999", 0}));

INSTANTIATE_TEST_SUITE_P(NotNumbersElsewhere, LeadingNumberReads,
                         testing::Values(NumberCase{"INF", 0}, NumberCase{"inf", 0},
                                         NumberCase{"-INF", 0}, NumberCase{"NAN", 0},
                                         NumberCase{"nan", 0}, NumberCase{"0x1p3", 0},
                                         NumberCase{"0X10", 0}, NumberCase{"1p3", 1},
                                         NumberCase{"1d2", 1}));

INSTANTIATE_TEST_SUITE_P(IgnoredCharacters, LeadingNumberReads,
                         testing::Values(NumberCase{" 12", 12}, NumberCase{"1 2 . 5", 12.5},
                                         NumberCase{"\t-\t3", -3}, NumberCase{"- 3", -3},
                                         NumberCase{"1\n2", 12}, NumberCase{"\n\n.\n5", 0.5},
                                         NumberCase{"1 E 2", 100}, NumberCase{"1E - 2", 0.01},
                                         NumberCase{"1\r2", 1},
                                         NumberCase{"5\0"
                                                    "3"sv,
                                                    5},
                                         NumberCase{"5\xB3", 5}));

INSTANTIATE_TEST_SUITE_P(
    RangeLimits, LeadingNumberReads,
    testing::Values(NumberCase{"1E308", 1e308}, NumberCase{"1.7976931348623157E308", kMax},
                    NumberCase{"1.7976931348623159E308", kMax}, NumberCase{"1E309", kMax},
                    NumberCase{"-1E309", -kMax}, NumberCase{"1E999999999999999999", kMax},
                    NumberCase{"-1E999999", -kMax}, NumberCase{"4.9E-324", 4.9e-324},
                    NumberCase{"1E-400", 0}, NumberCase{"-1E-999999999999", 0}));

TEST(LeadingNumber, LongSpellingsOfOrdinaryNumbers) {
    const std::string zeros1000(1000, '0');
    struct LongCase {
        std::string text;
        double expected;
    };
    const LongCase cases[] = {
        // 0.000...01 × 10^1001 with the 1 in the 1001st place.
        {"0." + zeros1000 + "1E1001", 1},
        // A thousand zeros after the point leave the value alone.
        {"2.21" + zeros1000, 2.21},
        {"000" + zeros1000 + "42", 42},
        // 10^1000 × 10^-998.
        {"1" + zeros1000 + "E-998", 100},
        // Just above the halfway point between 2^53 and 2^53 + 2: rounds up, not to even.
        {"9007199254740993." + zeros1000 + "1", 9007199254740994.0},
        // 10^100005 × 10^-100000.
        {"1" + std::string(100005, '0') + "E-100000", 1e5},
        // 10^-200001 × 10^200005.
        {"0." + std::string(200000, '0') + "1E200005", 1e4},
        // 10^-1000001 × 10^1000005.
        {"0." + std::string(1000000, '0') + "1E1000005", 1e4},
    };
    for (const LongCase& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40) + "... (" + std::to_string(c.text.size()) + " chars)");
        EXPECT_EQ(LeadingNumber(c.text), c.expected);
    }
}

TEST(LeadingNumber, HugeDigitRunsSaturateAtTheLargestDouble) {
    struct LongCase {
        std::string text;
        double expected;
    };
    const LongCase cases[] = {
        {std::string(10'000'000, '7'), kMax},
        {"-" + std::string(400, '9'), -kMax},
        {"1" + std::string(400, '0') + "E-50", kMax},
        // 10^-500000 × 10^3000000 is far beyond the range.
        {"0." + std::string(500000, '0') + "1E3000000", kMax},
        {"0." + std::string(400, '0') + "1", 0},
    };
    for (const LongCase& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40) + "... (" + std::to_string(c.text.size()) + " chars)");
        EXPECT_EQ(LeadingNumber(c.text), c.expected);
    }
}

// Restores the locale a test changed, whatever the test's outcome.
class GermanLocale : public testing::Test {
  protected:
    void SetUp() override {
        const char* current = std::setlocale(LC_ALL, nullptr);
        saved_ = current ? current : "C";
        if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) {
            GTEST_SKIP() << "locale de_DE.UTF-8 is not installed";
        }
    }
    void TearDown() override { std::setlocale(LC_ALL, saved_.c_str()); }

  private:
    std::string saved_;
};

TEST_F(GermanLocale, PointStaysTheDecimalSeparator) {
    EXPECT_EQ(LeadingNumber("2.21"), 2.21);
    EXPECT_EQ(LeadingNumber("-0.5E1"), -5);
    // The German decimal comma is no separator.
    EXPECT_EQ(LeadingNumber("2,21"), 2);
}

} // namespace
} // namespace kelvo
