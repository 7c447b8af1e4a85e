#pragma once

#include <string_view>

namespace kelvo {

/// The page shown whenever the tutorial window opens: nine lines joined by CR LF, no line break
/// after the last.
extern const std::string_view kThankYouPage;

/// The page of short instructions: twenty-five lines, each ended by CR LF.
extern const std::string_view kTutorialPage;

} // namespace kelvo
