/*
 * Parses the scheme at the start of an address and decides from it which addresses are gathered,
 * opened or sent to the system. UrlScheme validates and lower-cases the scheme, IsSingleAddress
 * adds checks on what follows it, and IsWebAddress and IsLaunchableUrl each combine a scheme
 * allow-list with those checks. IsExternalLink checks the scheme alone.
 */
#include "util/url.h"

#include <algorithm>

namespace fern {
namespace {

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isOneOf(std::string_view scheme, std::initializer_list<std::string_view> schemes) {
    return std::find(schemes.begin(), schemes.end(), scheme) != schemes.end();
}

} // namespace

std::string UrlScheme(std::string_view address) {
    const size_t colon = address.find(':');
    // A leading colon or a first character that is no letter means no scheme: "12:30" gives "".
    if (colon == std::string_view::npos || colon == 0 || !isLetter(address[0]))
        return {};
    std::string scheme;
    for (const char c : address.substr(0, colon)) {
        const bool allowed = isLetter(c) || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
        if (!allowed)
            return {};
        scheme += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return scheme;
}

bool IsSingleAddress(std::string_view address) {
    const std::string scheme = UrlScheme(address);
    if (scheme.empty())
        return false;
    std::string_view rest = address.substr(scheme.size() + 1);
    if (rest.starts_with("//"))
        rest.remove_prefix(2);
    // The blank and control check covers the whole address, scheme included: a tab, newline, space
    // or DEL anywhere refuses it.
    return !rest.empty() && std::none_of(address.begin(), address.end(), [](char c) {
        return static_cast<unsigned char>(c) <= ' ' || c == '\x7F';
    });
}

bool IsWebAddress(std::string_view address) {
    return isOneOf(UrlScheme(address), {"http", "https"}) && IsSingleAddress(address);
}

bool IsLaunchableUrl(std::string_view address) {
    return isOneOf(UrlScheme(address), {"http", "https", "ftp", "ftps"})
        && IsSingleAddress(address);
}

// No IsSingleAddress here: any href with one of these schemes counts as external, even with an
// empty rest.
bool IsExternalLink(std::string_view href) {
    return isOneOf(UrlScheme(href), {"http", "https", "ftp", "ftps", "mailto"});
}

} // namespace fern
