#include "model/residues.h"

namespace kelvo {

std::int32_t ResidueIndex(std::string_view text) {
    return text.size() == 1 ? ResidueSlot(text.front()) : 0;
}

} // namespace kelvo
