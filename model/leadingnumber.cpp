#include "model/leadingnumber.h"

#include "model/asciitext.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <string>

namespace kelvo {

namespace {

// More significant digits than any double needs for correct rounding: beyond this many, the
// remaining digits only matter as "some non-zero digit follows", which one extra 1 stands for.
constexpr std::size_t kKeptDigits = 800;

// A typed exponent is read no further than this; it keeps the sums below from overflowing and
// is far beyond any double.
constexpr std::int64_t kExponentCap = 1'000'000'000'000'000;

// The value 0.d1d2... × 10^e of a non-zero digit d1 lies in [10^(e-1), 10^e): beyond these
// bounds of e it certainly overflows or underflows a double.
constexpr std::int64_t kOverflowExponent = 310;
constexpr std::int64_t kUnderflowExponent = -330;

bool IsIgnored(char c) {
    return c == ' ' || c == '\t' || c == '\n';
}

// Reads the characters of text one at a time, stepping over the ignored ones.
class Reader {
  public:
    explicit Reader(std::string_view text) : text_(text) {}

    char Peek() {
        while (pos_ < text_.size() && IsIgnored(text_[pos_])) {
            ++pos_;
        }
        return pos_ < text_.size() ? text_[pos_] : '\0';
    }
    void Next() { ++pos_; }
    std::size_t Position() const { return pos_; }
    void Rewind(std::size_t pos) { pos_ = pos; }

  private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

} // namespace

double LeadingNumber(std::string_view text) {
    Reader reader(text);
    bool negative = false;
    if (reader.Peek() == '-' || reader.Peek() == '+') {
        negative = reader.Peek() == '-';
        reader.Next();
    }

    // The value is 0.<significant> × 10^exponent10, with leading zeros left out of significant.
    std::string significant;
    bool sticky = false; // a non-zero digit was dropped beyond kKeptDigits
    std::int64_t exponent10 = 0;
    bool anyDigit = false;
    bool seenPoint = false;
    for (;;) {
        const char c = reader.Peek();
        if (IsDigit(c)) {
            anyDigit = true;
            if (significant.empty() && c == '0') {
                if (seenPoint) {
                    --exponent10; // a zero right after the point shifts the value down
                }
            } else {
                if (significant.size() < kKeptDigits) {
                    significant.push_back(c);
                } else if (c != '0') {
                    sticky = true;
                }
                if (!seenPoint) {
                    ++exponent10;
                }
            }
            reader.Next();
        } else if (c == '.' && !seenPoint) {
            seenPoint = true;
            reader.Next();
        } else {
            break;
        }
    }
    if (!anyDigit) {
        return 0.0; // "", "-", ".", a letter: no number
    }

    if (reader.Peek() == 'E') {
        const std::size_t beforeExponent = reader.Position();
        reader.Next();
        bool exponentNegative = false;
        if (reader.Peek() == '-' || reader.Peek() == '+') {
            exponentNegative = reader.Peek() == '-';
            reader.Next();
        }
        if (IsDigit(reader.Peek())) {
            std::int64_t exponent = 0;
            while (IsDigit(reader.Peek())) {
                if (exponent < kExponentCap) {
                    exponent = exponent * 10 + (reader.Peek() - '0');
                }
                reader.Next();
            }
            exponent10 += exponentNegative ? -exponent : exponent;
        } else {
            reader.Rewind(beforeExponent); // "E" without digits does not belong to the number
        }
    }

    double magnitude = 0.0;
    if (!significant.empty()) {
        if (exponent10 > kOverflowExponent) {
            magnitude = std::numeric_limits<double>::max();
        } else if (exponent10 >= kUnderflowExponent) {
            if (sticky) {
                significant.push_back('1');
            }
            const std::int64_t scientific =
                exponent10 - static_cast<std::int64_t>(significant.size());
            std::string digits = significant + 'e' + std::to_string(scientific);
            const auto [ptr, error] = std::from_chars(digits.data(), digits.data() + digits.size(),
                                                      magnitude, std::chars_format::scientific);
            if (error == std::errc::result_out_of_range) {
                // The exponent tells overflow from underflow: 0.d × 10^e is at least 10^(e-1).
                magnitude = exponent10 > 0 ? std::numeric_limits<double>::max() : 0.0;
            }
            (void)ptr;
        }
    }
    return negative ? -magnitude : magnitude;
}

} // namespace kelvo
