#include "model/scanlines.h"

#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kelvo {

namespace {

template <LineFilter filter> std::size_t CopyPassing(std::string_view text, char* out) {
    std::size_t length = 0;
    for (char c : text) {
        // Branch-free: a dropped character is overwritten by the next one.
        out[length] = c;
        length += PassesFilter(c, filter) ? 1 : 0;
    }
    return length;
}

#if defined(__SSE2__)
// A mask of the bytes of in that pass the filter. Adding 128 - low turns the unsigned range
// from low to low + count - 1 into the signed bytes below -128 + count.
__m128i InRange(__m128i in, char low, int count) {
    const __m128i shifted = _mm_add_epi8(in, _mm_set1_epi8(static_cast<char>(128 - low)));
    return _mm_cmplt_epi8(shifted, _mm_set1_epi8(static_cast<char>(-128 + count)));
}

template <LineFilter filter> __m128i Passing(__m128i in) {
    const __m128i capital = InRange(in, 'A', 26);
    return filter == LineFilter::Letter ? capital
                                        : _mm_or_si128(capital, InRange(in, '-', ':' - '-' + 1));
}
#endif

template <LineFilter filter> LineExtent Measure(std::string_view text) {
    const char* const data = text.data();
    const std::size_t size = text.size();
    std::size_t i = 0;
    bool passes = true;
#if defined(__SSE2__)
    // Sixteen bytes at a time: where the first CR is, and which bytes fail the filter.
    const __m128i cr = _mm_set1_epi8('\r');
    for (; i + 16 <= size; i += 16) {
        const __m128i in = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        const auto crs = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(in, cr)));
        const auto failing = ~static_cast<unsigned>(_mm_movemask_epi8(Passing<filter>(in)));
        if (crs != 0) {
            const unsigned beforeCr = (crs & (0U - crs)) - 1U;
            return {i + static_cast<std::size_t>(std::countr_zero(crs)),
                    passes && (failing & beforeCr) == 0};
        }
        passes = passes && (failing & 0xFFFFU) == 0;
    }
#endif
    for (; i < size && data[i] != '\r'; ++i) {
        passes = passes && PassesFilter(data[i], filter);
    }
    return {i, passes};
}

} // namespace

std::size_t CharacterLength(std::string_view text) {
    if (text.empty()) {
        return 0;
    }
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    // The bytes a lead byte takes after it, and the range of the first of them: the ranges
    // leave out overlong forms, the surrogates and codes beyond U+10FFFF.
    std::size_t following = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        following = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        following = 2;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        following = 3;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 1;
    }
    if (text.size() <= following || byte(1) < low || byte(1) > high) {
        return 1;
    }
    for (std::size_t i = 2; i <= following; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF) {
            return 1;
        }
    }
    return following + 1;
}

LineExtent MeasureLine(std::string_view text, LineFilter filter) {
    return filter == LineFilter::Letter ? Measure<LineFilter::Letter>(text)
                                        : Measure<LineFilter::Parameter>(text);
}

std::string_view FilterInto(std::string_view text, LineFilter filter, std::string& buffer) {
    if (buffer.size() < text.size()) {
        buffer.resize(text.size());
    }
    const std::size_t length = filter == LineFilter::Letter
                                   ? CopyPassing<LineFilter::Letter>(text, buffer.data())
                                   : CopyPassing<LineFilter::Parameter>(text, buffer.data());
    return {buffer.data(), length};
}

} // namespace kelvo
