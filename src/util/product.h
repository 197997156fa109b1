#pragma once

namespace fern {

// The product's name, as its windows, balloons and warnings are titled.
inline constexpr const char *kProductName = "fernNest";

} // namespace fern
