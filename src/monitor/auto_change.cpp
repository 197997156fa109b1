/*
 * Splits a stored item into a rule, then runs rules in order over a text and counts the rules that
 * matched.
 */
#include "monitor/auto_change.h"

#include "util/text.h"

namespace fern {

std::optional<AutoChangeRule> ParseAutoChangeRule(std::string_view item) {
    StringList pieces;
    // Pieces after the second are ignored, such as the empty ones the trailing "|||" leaves:
    // "a|b|||" gives find "a" and replacement "b".
    SplitText(pieces, item, '|');
    if (pieces.size() < 2)
        return std::nullopt;
    return AutoChangeRule {pieces[0], pieces[1]};
}

AutoChangeResult ApplyAutoChangeRules(std::string_view text,
                                      const std::vector<AutoChangeRule> &rules,
                                      CaseSensitivity sensitivity) {
    AutoChangeResult result {std::string(text), 0};
    for (const AutoChangeRule &rule : rules) {
        if (rule.find.empty())
            continue;
        if (sensitivity == CaseSensitivity::Sensitive) {
            // The search first keeps a rule that matches nothing from counting toward applied.
            if (result.text.find(rule.find) == std::string::npos)
                continue;
            result.text = ReplaceTextOpt(result.text, rule.find, rule.replacement,
                                         ReplaceFlags::ReplaceAll);
        } else {
            // Found under ASCII upper-casing, replaced under Unicode upper-casing.
            if (!ContainsText(result.text, rule.find))
                continue;
            result.text = ReplaceTextOpt(result.text, rule.find, rule.replacement,
                                         ReplaceFlags::ReplaceAll | ReplaceFlags::IgnoreCase);
        }
        // One count per matching rule, however many places it replaced.
        ++result.applied;
    }
    return result;
}

} // namespace fern
