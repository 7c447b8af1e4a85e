#pragma once

#include <string_view>

namespace kelvo {

/// The program's version, as the window's caption, the version picture and kelvo-cli show it.
inline constexpr std::string_view kVersion = "0.01";

} // namespace kelvo
