/*
 * Wraps the prompts' open and save dialogs for plain text files. Reading turns line breaks into
 * the platform's. Any IoError from reading or writing becomes a warning under the product name and
 * an empty result, the same as Cancel.
 */
#include "dialogs/text_file_choice.h"

#include "dialogs/prompts.h"
#include "util/io_error.h"
#include "util/product.h"
#include "util/text.h"
#include "util/text_file.h"

namespace fern {

std::optional<std::string> ChooseTextFile(Prompts &prompts, const FileChoice &choice) {
    const auto chosen = prompts.ChooseFileToOpen(choice);
    if (!chosen)
        return std::nullopt;
    try {
        return WithPlatformLineBreaks(ReadTextFile(*chosen));
    } catch (const IoError &error) {
        prompts.ShowWarning(kProductName, error.what());
        return std::nullopt;
    }
}

std::optional<std::string> SaveTextFileAs(Prompts &prompts, FileChoice choice,
                                          const std::string &text) {
    // The lambda holds the text by reference, which is enough because it is called before this
    // call returns.
    return SaveTextFileAs(prompts, std::move(choice),
                          [&text]() -> std::optional<std::string> { return text; });
}

std::optional<std::string> SaveTextFileAs(Prompts &prompts, FileChoice choice,
                                          FunctionRef<std::optional<std::string>()> text) {
    // Only an empty default extension becomes ".txt"; one the caller set is kept.
    if (choice.defaultExtension.empty())
        choice.defaultExtension = ".txt";
    const auto chosen = prompts.ChooseFileToSave(choice);
    if (!chosen)
        return std::nullopt;
    // Called only once a file is chosen, so nothing is built on Cancel.
    const std::optional<std::string> bytes = text();
    if (!bytes)
        return std::nullopt;
    try {
        WriteTextFile(*chosen, *bytes);
    } catch (const IoError &error) {
        prompts.ShowWarning(kProductName, error.what());
        return std::nullopt;
    }
    return chosen;
}

} // namespace fern
