#include "util/word_filter.h"

#include "util/text.h"

namespace fern {
namespace {

bool IsAscii(std::string_view text) {
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

} // namespace

WordFilter::WordFilter(std::string_view text) {
    for (const std::string_view word : SplitAtBlanks(text))
        m_words.push_back({std::string(word), IsAscii(word), TermFinder(word, true)});
}

bool WordFilter::In(size_t word, std::string_view text) const {
    const Word &w = m_words[word];
    return w.ascii ? w.finder.In(text) : FindAnyCase(text, w.text) != std::string_view::npos;
}

bool WordFilter::BeginsWithAny(std::string_view text) const {
    for (const Word &w : m_words) {
        if (w.ascii ? w.finder.StartOf(text)
                    // A letter and its upper case may differ in length in UTF-8
                    // (ı and I): look a little further than the word's own bytes.
                    : FindAnyCase(text.substr(0, 3 * w.text.size()), w.text) == 0)
            return true;
    }
    return false;
}

} // namespace fern
