// Arbitrary bytes as they might reach the single-instance channel from another
// process of the user: decoded as a command line, parsed as a request, and read
// as an answer. Nothing crashes, and what decodes encodes back to the same
// parameters.

#include "app/command_line.h"
#include "app/single_instance.h"

#include <cstdint>
#include <cstdlib>
#include <string>

using namespace fern;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string bytes(reinterpret_cast<const char *>(data), size);
    if (const auto parameters = SingleInstance::DecodeMessage(bytes)) {
        const auto again = SingleInstance::DecodeMessage(SingleInstance::EncodeMessage(*parameters));
        if (!again || *again != *parameters)
            std::abort();
        const ParsedCommandLine parsed = ParseCommandLine(*parameters, true);
        if (!parsed.request && parsed.error.empty())
            std::abort();
        if (parsed.request) {
            // A request travels whole: encoded and parsed again, it is the same.
            const ParsedCommandLine back = ParseCommandLine(EncodeRequest(*parsed.request), true);
            if (!back.request || back.request->title != parsed.request->title
                || back.request->input != parsed.request->input)
                std::abort();
        }
    }
    if (const auto answer = DecodeAnswer(bytes)) {
        const auto back = DecodeAnswer(EncodeAnswer(*answer));
        if (!back || back->status != answer->status || back->out != answer->out)
            std::abort();
    }
    return 0;
}
