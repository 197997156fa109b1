#pragma once

// Find-and-replace rules applied to every new clipboard text. A rule is stored as
// the find text, "|", the replacement, then "|||".

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fern {

struct AutoChangeRule {
    std::string find;
    std::string replacement;
};

// The rule an item stores: its first two "|"-separated pieces; nothing when the
// item has fewer. A "|" inside either text cannot be stored: the item splits there.
[[nodiscard]] std::optional<AutoChangeRule> ParseAutoChangeRule(std::string_view item);

enum class CaseSensitivity { Sensitive, Insensitive };

struct AutoChangeResult {
    std::string text;
    int applied = 0; // rules that found something
};

// Applies every rule in order, each to the result of those before; a rule with an
// empty find text never applies. Matching ignores case only when asked to.
AutoChangeResult ApplyAutoChangeRules(std::string_view text,
                                      const std::vector<AutoChangeRule> &rules,
                                      CaseSensitivity sensitivity);

} // namespace fern
