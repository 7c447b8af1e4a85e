#include "model/scanlines.h"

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

} // namespace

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
