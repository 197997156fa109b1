#pragma once

#include <string>
#include <string_view>

namespace fern {

// The one address a clipboard text yields: from the prefix ("HTTP:", "HTTPS:",
// "FTP:", "FTPS:", "MAILTO:", "STEAM:", "FILE:", any letter case, anywhere, each
// applied to what the one before left) up to the first line feed, carriage
// return, tab, blank or ">", without quotes, trimmed. Empty when the text holds
// no prefix.
std::string ExtractUrl(std::string_view text);

} // namespace fern
