#pragma once

// What is an address and what may be opened, for every part that gathers or
// opens one: the URL list and Launch URL, About's links, the help viewer. A
// scheme is matched without regard to letter case, as its standard says.

#include <string>
#include <string_view>

namespace fern {

// The scheme an address starts with, in lower case ("http"), without the ":";
// empty when it starts with none (a letter, then letters, digits, "+", "-" or ".").
std::string UrlScheme(std::string_view address);

// One address, as it is gathered or opened: not empty, without blanks or
// control characters, and with something after the scheme's "//" or ":".
bool IsSingleAddress(std::string_view address);

// An http or https address: what About opens.
bool IsWebAddress(std::string_view address);
// A web or ftp (ftps) address: what Launch URL opens. The URL list also gathers
// "file:", "mailto:" and "steam:" addresses, which a crafted copy could use to
// have a local file or a scheme's handler opened; those are copied, never opened.
bool IsLaunchableUrl(std::string_view address);
// A link in the help that leaves for the system (web, ftp, mail); everything
// else is a page or a part of one.
bool IsExternalLink(std::string_view href);

// The prefixes the URL list gathers from a clipboard text, in the order they are
// applied.
inline constexpr std::string_view kCollectedUrlPrefixes[]
    = {"HTTP:", "HTTPS:", "FTP:", "FTPS:", "MAILTO:", "STEAM:", "FILE:"};

} // namespace fern
