/*
 * Turns a script command's result into the text the requesting start prints, keeping the status
 * and error as given. Entry and history rows are written either as an indented JSON array of
 * objects or as plain lines. A text result is copied unchanged, and None leaves the output empty.
 */
#include "shell/script_output.h"

#include "shell/utf8.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace fern {
namespace {

std::string jsonText(const QJsonArray &array) {
    const QByteArray bytes = QJsonDocument(array).toJson(QJsonDocument::Indented);
    // The bytes are copied with their explicit length, so the string does not depend on a
    // terminator.
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

} // namespace

ScriptAnswer RenderResult(const ScriptResult &result, bool json) {
    ScriptAnswer answer {result.status, {}, result.error};
    switch (result.output) {
    case ScriptResult::Output::Entries:
        if (json) {
            QJsonArray rows;
            // The text fields go through fromUtf8 so the JSON writer receives Unicode strings
            // rather than raw bytes.
            for (const auto &row : result.entries)
                rows.append(QJsonObject {{"slot", row.slot},
                                         {"title", fromUtf8(row.title)},
                                         {"category", fromUtf8(row.category)},
                                         {"tags", fromUtf8(row.tags)},
                                         {"guid", fromUtf8(row.guid)}});
            answer.out = jsonText(rows);
        } else {
            // In plain form, each entry is one line of title, category, tags and guid separated by
            // tabs; slot appears only in the JSON form.
            for (const auto &row : result.entries)
                answer.out
                    += row.title + "\t" + row.category + "\t" + row.tags + "\t" + row.guid + "\n";
        }
        break;
    case ScriptResult::Output::History:
        if (json) {
            QJsonArray rows;
            for (const auto &row : result.history)
                rows.append(
                    QJsonObject {{"label", fromUtf8(row.label)}, {"text", fromUtf8(row.text)}});
            answer.out = jsonText(rows);
        } else {
            // Plain history lists only each row's label; the row's text appears only in the JSON
            // form.
            for (const auto &row : result.history)
                answer.out += row.label + "\n";
        }
        break;
    case ScriptResult::Output::Text:
        answer.out = result.text;
        break;
    case ScriptResult::Output::None:
        break;
    }
    return answer;
}

} // namespace fern
