#pragma once

// The history as a file, for keeping it between runs: every slot in use with its
// label and lines, the newest slot's index and the previous text.
//
//   fernNest history 1
//   index N
//   previous BYTES            then the bytes and a line feed
//   slot K LABEL LINES BYTES  then the label, the lines joined by LF, and a line feed
//   end
//
// Sizes are decimal byte counts, so texts need no escaping; "end" tells a whole
// file from one cut short.

#include "monitor/history_ring.h"

#include <optional>
#include <string>
#include <string_view>

namespace fern {

std::string EncodeHistory(const HistoryRing &ring);

// The ring the bytes describe; nothing when they are not such a file, or one
// that is damaged or cut short.
std::optional<HistoryRing> DecodeHistory(std::string_view bytes);

} // namespace fern
