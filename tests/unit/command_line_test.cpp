/*
 * Covers the command-line side of the program. ParseCommandLine turns parameters into a
 * CommandRequest or an error text; EncodeRequest and the answer codec carry a request to the
 * running instance and its reply back. RunWithoutInstance serves read commands straight from the
 * files, while the running form serves every command through RunScriptCommand or HandleRequest,
 * saving changes in the background. SingleInstance moves requests over a local socket with a
 * length-prefixed message format and sends large answers a piece at a time through SendAnswers, so
 * one slow reader does not block others.
 */
#include "app/command_line.h"
#include "app/command_line_commands.h"
#include "app/single_instance.h"
#include "library/entry_table.h"
#include "program_test.h"
#include "util/unique_fd.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <cstring>
#include <future>

namespace fern {
namespace {

using Verb = CommandRequest::Verb;
using test::ReadWholeFile;
using test::WriteWholeFile;

// Each case gives parameters, the verb they must yield and an optional check of the request's
// other fields.
TEST(CommandLineTest, ReadsEachCommand) {
    const struct {
        StringList parameters;
        Verb verb;
        std::function<void(const CommandRequest &)> check;
    } cases[] = {
        {{}, Verb::Start, [](const auto &r) { EXPECT_TRUE(r.files.empty()); }},
        {{"a.fernNest"},
         Verb::Start,
         [](const auto &r) { EXPECT_EQ(r.files, StringList {"a.fernNest"}); }},
        {{"--", "--odd name"},
         Verb::Start,
         [](const auto &r) { EXPECT_EQ(r.files, StringList {"--odd name"}); }},
        {{"--menu"}, Verb::Menu, {}},
        {{"--pick"}, Verb::Pick, {}},
        {{"--add-current"}, Verb::AddCurrent, {}},
        {{"--add", "My title", "--tags", "a,b", "--category", "Work"},
         Verb::Add,
         [](const auto &r) {
             EXPECT_EQ(r.title, "My title");
             EXPECT_EQ(r.category, "Work");
             EXPECT_EQ(r.tags, "a,b");
         }},
        {{"--copy", "{GUID}"}, Verb::Copy, [](const auto &r) { EXPECT_EQ(r.key, "{GUID}"); }},
        {{"--set", "Sig"}, Verb::Set,
         [](const auto &r) {
             EXPECT_EQ(r.key, "Sig");
             EXPECT_TRUE(r.ReadsInput());
             EXPECT_TRUE(r.NeedsRunningInstance());
         }},
        {{"--delete", "{GUID}"}, Verb::Delete,
         [](const auto &r) {
             EXPECT_EQ(r.key, "{GUID}");
             EXPECT_FALSE(r.ReadsInput());
             EXPECT_TRUE(r.NeedsRunningInstance());
         }},
        {{"--json", "--list"}, Verb::List, [](const auto &r) { EXPECT_TRUE(r.json); }},
        {{"--search", "--json"},
         Verb::Search,
         [](const auto &r) {
             // A value is taken as it is, even when it looks like an option.
             EXPECT_EQ(r.term, "--json");
             // After --search the next word is its term even when it names an option, so --json
             // here sets no flag.
             EXPECT_FALSE(r.json);
         }},
        {{"--history"}, Verb::History, {}},
        {{"--expand"}, Verb::Expand, [](const auto &r) { EXPECT_TRUE(r.ReadsInput()); }},
        {{"--help"}, Verb::Help, {}},
        {{"--version"}, Verb::Version, {}},
    };
    // ASSERT stops at the first case that fails to parse, printing its parameters and the parser's
    // reason.
    for (const auto &c : cases) {
        const ParsedCommandLine parsed = ParseCommandLine(c.parameters);
        ASSERT_TRUE(parsed.request) << testing::PrintToString(c.parameters) << ": " << parsed.error;
        EXPECT_EQ(parsed.request->verb, c.verb) << testing::PrintToString(c.parameters);
        if (c.check)
            c.check(*parsed.request);
    }
}

// Each case must fail with exactly this message; options are refused by combination, whatever
// their order.
TEST(CommandLineTest, UsageErrorsSayWhy) {
    const struct {
        StringList parameters;
        const char *error;
    } cases[] = {
        {{"--bogus"}, "unknown option --bogus"},
        {{"--list", "--menu"}, "only one command at a time: --list and --menu"},
        {{"--add"}, "--add needs a value"},
        {{"--add", "  "}, "--add needs a title that is not blank"},
        {{"--search", ""}, "--search needs a term that is not empty"},
        {{"--copy"}, "--copy needs a value"},
        {{"--delete", ""}, "--delete needs a title or a GUID"},
        {{"--set", "x", "--tags", "t"}, "--category and --tags go with --add"},
        {{"--list", "file.fernNest"}, "--list takes no file names"},
        {{"--tags", "x", "--list"}, "--category and --tags go with --add"},
        {{"--json", "--menu"}, "--json goes with --list, --search or --history"},
        // Only the channel carries a request's input.
        {{"--expand", "--input", "text"}, "unknown option --input"},
    };
    for (const auto &c : cases) {
        const ParsedCommandLine parsed = ParseCommandLine(c.parameters);
        EXPECT_FALSE(parsed.request) << testing::PrintToString(c.parameters);
        EXPECT_EQ(parsed.error, c.error);
    }
}

// An encoded request is recognised by IsRequest and, parsed in the mode the second argument turns
// on, gives back title, tags and input byte for byte, including a line break and a zero byte.
TEST(CommandLineTest, RequestsTravelWhole) {
    CommandRequest add;
    add.verb = Verb::Add;
    add.title = "--title that looks like an option";
    add.tags = "t";
    add.input = std::string("line one\nline two\0with a NUL", 27);
    const StringList encoded = EncodeRequest(add);
    EXPECT_TRUE(SingleInstance::IsRequest(encoded));
    const ParsedCommandLine decoded = ParseCommandLine(encoded, true);
    ASSERT_TRUE(decoded.request) << decoded.error;
    EXPECT_EQ(decoded.request->title, add.title);
    EXPECT_EQ(decoded.request->tags, "t");
    EXPECT_EQ(decoded.request->input, add.input);

    // Status, output and error round-trip, except that a line break in the error comes back as a
    // space while the output keeps its breaks.
    const ScriptAnswer answer {1, "out\nput", "two\nlines"};
    const auto back = DecodeAnswer(EncodeAnswer(answer));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->status, 1);
    EXPECT_EQ(back->out, "out\nput");
    EXPECT_EQ(back->error, "two lines");
    // Each of these byte strings must be refused rather than read as an answer.
    for (const char *bad : {"", "7\nx\n", "x\ny\n", "0\nno second break"})
        EXPECT_FALSE(DecodeAnswer(bad)) << bad;
}

// Two entries: Alpha with category, tags and a #sig# tag in its text, Beta with text padded by
// spaces; one custom tag, sig, expands to Regards.
constexpr const char *kLibrary
    = "[Contents]\r\nCount=2\r\n1={A}\r\n2={B}\r\n"
      "[{A}]\r\nTitle=Alpha\r\nCategory=Work\r\nTags=mail\r\nGUID={A}\r\nClipCount=1\r\n"
      "ClipLine0=Hello #sig#\r\n"
      "[{B}]\r\nTitle=Beta\r\nGUID={B}\r\nClipCount=1\r\nClipLine0=  beta text  \r\n"
      "[MojoTags]\r\nCount=1\r\n1=sig\r\n[Mojo_sig]\r\nCount=1\r\n1=Regards\r\n";

// The rows a command without a running program writes, as they come.
struct CollectedRows : RowSink {
    // RunWithoutInstance streams rows to this sink rather than returning them in the result.
    void Entry(const ScriptResult::EntryRow &row) override { result.entries.push_back(row); }
    void History(const ScriptResult::HistoryRow &row) override { result.history.push_back(row); }
    ScriptResult result;
};

// Moves the streamed entry rows into the returned result so tests read one object; history rows
// stay in the sink.
ScriptResult withoutInstance(const CommandRequest &request) {
    CollectedRows rows;
    ScriptResult result = RunWithoutInstance(request, rows);
    result.entries = std::move(rows.result.entries);
    return result;
}

class ScriptCommandsTest : public test::ProgramTest {
protected:
    void SetUp() override {
        // Auto-save on, and searches ignore letter case.
        openLibrary(kLibrary, "AutoSave=1\r\nSearchCaseSensitive=0\r\n", false);
    }
    // Input is set directly because the command line has no --input option; only the channel
    // carries it.
    static CommandRequest request(const StringList &parameters, std::string input = {}) {
        ParsedCommandLine parsed = ParseCommandLine(parameters);
        EXPECT_TRUE(parsed.request) << parsed.error;
        parsed.request->input = std::move(input);
        return *parsed.request;
    }
    static std::vector<std::string> titles(const ScriptResult &result) {
        std::vector<std::string> titles;
        for (const auto &row : result.entries)
            titles.push_back(row.title);
        return titles;
    }
};

TEST_F(ScriptCommandsTest, ReadCommandsWorkWithoutARunningInstance) {
    // Both files are read before the commands run so the test can check afterwards that reading
    // wrote neither.
    const std::string configuration = ReadWholeFile(home.file("config/Fern/fernNest.cfg"));
    const std::string library = ReadWholeFile(libraryFile);
    const ScriptResult listed = withoutInstance(request({"--list"}));
    EXPECT_EQ(titles(listed), (std::vector<std::string> {"Alpha", "Beta"}));
    EXPECT_EQ(listed.entries[0].guid, "{A}");
    EXPECT_EQ(listed.entries[0].category, "Work");
    // The search takes its letter-case rule from the settings: off here.
    EXPECT_EQ(titles(withoutInstance(request({"--search", "BETA TEXT"}))),
              std::vector<std::string> {"Beta"});
    // The tag expands to its text, and the result ends with the platform line break.
    EXPECT_EQ(withoutInstance(request({"--expand"}, "x #sig#")).text,
              "x Regards" + std::string(kLineBreak));
    // Reading writes nothing: no recent-files update, no save.
    EXPECT_EQ(ReadWholeFile(home.file("config/Fern/fernNest.cfg")), configuration);
    EXPECT_EQ(ReadWholeFile(libraryFile), library);

    // With the library gone, --list fails with kExitMissing and the error names the file.
    std::filesystem::remove(libraryFile);
    const ScriptResult missing = withoutInstance(request({"--list"}));
    EXPECT_EQ(missing.status, kExitMissing);
    EXPECT_NE(missing.error.find(libraryFile), std::string::npos);
}

TEST_F(ScriptCommandsTest, TheRunningProgramAddsCopiesAndLists) {
    main.FormCreate({});
    // An add through the running program creates the entry and its new category from the request.
    ScriptResult added = main.RunScriptCommand(
        request({"--add", "Scripted", "--category", "New"}, "from a script\n"));
    ASSERT_EQ(added.status, kExitOk) << added.error;
    ASSERT_EQ(added.entries.size(), 1u);
    EXPECT_EQ(main.Lists().Categories, StringList {"New"});
    // Saved as Add New Entry saves: at once, the auto-save being on.
    EXPECT_TRUE(test::WaitForFile(libraryFile, [](const std::string &text) {
        return text.find("ClipLine0=from a script") != std::string::npos;
    }));

    // The entry is found both by its title and by the GUID the add returned; the trailing line
    // break of the input is trimmed on copy.
    for (const std::string &key : StringList {"Scripted", added.entries[0].guid}) {
        desktop.clipboard.clear();
        EXPECT_EQ(main.RunScriptCommand(request({"--copy", key})).status, kExitOk);
        EXPECT_EQ(desktop.clipboard, "from a script");
    }
    // Copy To trims and expands, and the poll does not record it.
    main.RunScriptCommand(request({"--copy", "{a}"}));
    EXPECT_EQ(desktop.clipboard, "Hello Regards");
    const int recorded = main.History().HistoryIndex();
    // The poll after the copy leaves the history index unchanged: the command's own write is not
    // recorded.
    main.tmrClipTimer();
    EXPECT_EQ(main.History().HistoryIndex(), recorded);

    const ScriptResult missing = main.RunScriptCommand(request({"--copy", "Nobody"}));
    EXPECT_EQ(missing.status, kExitMissing);
    EXPECT_EQ(missing.error, "no entry has the title or GUID \"Nobody\"");
}

TEST_F(ScriptCommandsTest, TheRunningProgramSetsAndDeletesEntries) {
    main.FormCreate({});
    // Set finds Beta by its GUID in lower case and replaces its text, one clip line per input
    // line.
    const ScriptResult set = main.RunScriptCommand(request({"--set", "{b}"}, "new text\nline two\n"));
    ASSERT_EQ(set.status, kExitOk) << set.error;
    ASSERT_EQ(titles(set), std::vector<std::string> {"Beta"});
    const int beta = slotTitled("Beta");
    ASSERT_GE(beta, 0);
    EXPECT_EQ(main.Entries()[beta].Clip().ToList(), (StringList {"new text", "line two"}));
    EXPECT_EQ(main.Entries()[beta].GUID(), "{B}"); // the entry stays the same entry

    const ScriptResult deleted = main.RunScriptCommand(request({"--delete", "Alpha"}));
    ASSERT_EQ(deleted.status, kExitOk) << deleted.error;
    EXPECT_EQ(titles(deleted), std::vector<std::string> {"Alpha"});
    EXPECT_EQ(slotTitled("Alpha"), -1);
    // Both on disk, as --add is, with the deleted text gone from the file (the
    // second save waits for the first, which the ticks take in).
    EXPECT_TRUE(test::WaitForFile(libraryFile, [this](const std::string &text) {
        main.tmrClipTimer();
        return text.find("ClipLine1=line two") != std::string::npos
            && text.find("Title=Alpha") == std::string::npos;
    }));
}

TEST_F(ScriptCommandsTest, ATagThatGrowsWithoutEndIsRefusedNamingIt) {
    // Tag a expands to five hundred copies of itself, so its expansion never ends.
    std::string bomb = "[Contents]\r\nCount=1\r\n1={A}\r\n[{A}]\r\nTitle=Boom\r\nGUID={A}\r\n"
                       "ClipCount=1\r\nClipLine0=#a#\r\n[MojoTags]\r\nCount=1\r\n1=a\r\n"
                       "[Mojo_a]\r\nCount=1\r\n1=";
    for (int i = 0; i < 500; ++i)
        bomb += "#a# ";
    bomb += "\r\n";
    openLibrary(bomb, "");
    desktop.clipboard = "before";
    // The copy fails with kExitMissing, the error names the tag, and the clipboard keeps its old
    // text.
    const auto copied = main.HandleRequest({"--copy", "Boom"});
    EXPECT_EQ(copied.result.status, kExitMissing);
    EXPECT_NE(copied.result.error.find("#a#"), std::string::npos) << copied.result.error;
    EXPECT_EQ(desktop.clipboard, "before");
    // The same refusal holds for --expand without a running program.
    const ScriptResult expanded = withoutInstance(request({"--expand"}, "#a#"));
    EXPECT_EQ(expanded.status, kExitMissing);
    EXPECT_NE(expanded.error.find("#a#"), std::string::npos) << expanded.error;
}

TEST_F(ScriptCommandsTest, MalformedRequestsAreAnsweredWithWhy) {
    main.FormCreate({});
    const int entries = main.Entries().CountInUse();
    const struct {
        StringList parameters;
        int status;
        const char *error;
    } cases[] = {
        {{"--bogus"}, kExitUsage, "unknown option --bogus"},
        {{"--add"}, kExitUsage, "--add needs a value"},
        {{"--list", "--input", "x"}, kExitUsage, "--input goes with --add, --set or --expand"},
        {{"--delete", "Nobody"}, kExitMissing, "no entry has the title or GUID \"Nobody\""},
        {{"--set", "Nobody", "--input", "x"}, kExitMissing,
         "no entry has the title or GUID \"Nobody\""},
        {{"--help"}, kExitUsage, "not a command for the running program: --help and --version"},
        {{"--copy", "Nobody"}, kExitMissing, "no entry has the title or GUID \"Nobody\""},
        // A script's binary data is refused, as files holding it are.
        {{"--add", "t", "--input", std::string("secret\0--category\0Injected", 26)},
         kExitUsage,
         "the text on standard input holds zero bytes (binary data); fernNest keeps only plain "
         "text"},
    };
    for (const auto &c : cases) {
        const auto outcome = main.HandleRequest(c.parameters);
        EXPECT_EQ(outcome.result.status, c.status) << c.error;
        EXPECT_EQ(outcome.result.error, c.error);
    }
    // No malformed request added or removed an entry.
    EXPECT_EQ(main.Entries().CountInUse(), entries);
    // These verbs are not run here: HandleRequest returns them as deferred for the form to carry
    // out.
    EXPECT_EQ(main.HandleRequest({"--menu"}).deferred, Verb::Menu);
    EXPECT_EQ(main.HandleRequest({"--pick"}).deferred, Verb::Pick);
    EXPECT_EQ(main.HandleRequest({"--add-current"}).deferred, Verb::AddCurrent);
    EXPECT_TRUE(main.HandleRequest({"--list", "--json"}).json);
}

TEST_F(ScriptCommandsTest, HistoryComesNewestFirst) {
    main.FormCreate({});
    copy("first");
    copy("second\nline");
    // Rows come newest first, each with its text unescaped and a label that contains it.
    const ScriptResult history = main.RunScriptCommand(request({"--history"}));
    ASSERT_EQ(history.history.size(), 2u);
    EXPECT_EQ(history.history[0].text, "second\nline");
    EXPECT_EQ(history.history[1].text, "first");
    EXPECT_NE(history.history[1].label.find("first"), std::string::npos);
}

TEST_F(ScriptCommandsTest, AFullLibraryRefusesAnAdd) {
    // Without auto-save, so the hundred thousand adds do not each write the file.
    openLibrary(kLibrary, "AutoSave=0\r\n");
    // Every free slot gets one add, so the loop leaves the table full.
    for (int i = 0; i < EntryTable::kSlotCount; ++i) {
        if (!main.Entries()[i].InUse())
            ASSERT_EQ(main.RunScriptCommand(request({"--add", "x"}, "y")).status, kExitOk);
    }
    // Once full, an add fails with kExitMissing and an error that says so.
    const ScriptResult full = main.RunScriptCommand(request({"--add", "one more"}, "text"));
    EXPECT_EQ(full.status, kExitMissing);
    EXPECT_NE(full.error.find("full"), std::string::npos);
}

TEST(SingleInstanceRequestTest, ARequestGetsItsAnswerAndFilesOnlyAReceipt) {
    test::TempDir dir;
    ::chmod(dir.path().c_str(), 0700);
    const std::string path = dir.file("fernNest-test");
    SingleInstance running(path);
    ASSERT_TRUE(running.Listen());
    std::string answer;
    // HandOver runs in another thread because it waits for the answer while this thread polls and
    // sends it.
    auto asking = std::async(std::launch::async, [&] {
        return SingleInstance::HandOver(path, {"--list", "--json"}, std::chrono::seconds(10),
                                        &answer);
    });
    std::vector<SingleInstance::Received> received;
    while (received.empty()) {
        received = running.Poll();
        if (received.empty())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].parameters, (StringList {"--list", "--json"}));
    ASSERT_TRUE(received[0].connection.valid());
    // An answer larger than a socket buffer cannot go in one write, so SendAnswers is called until
    // nothing is left queued.
    const std::string big(3 * 1024 * 1024, 'x'); // more than a socket buffer holds
    running.Answer(std::move(received[0].connection), big);
    while (running.HasAnswersGoing()) {
        running.SendAnswers();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(asking.get(), SingleInstance::HandOverResult::Accepted);
    EXPECT_EQ(answer, big);

    // A file handover gets its receipt at once and no connection to answer.
    auto handing = std::async(std::launch::async, [&] {
        // A plain file name is a handover, not a request.
        return SingleInstance::HandOver(path, {"/a.fernNest"}, std::chrono::seconds(10));
    });
    received.clear();
    while (received.empty())
        received = running.Poll();
    // The receipt goes at once, so there is no connection left to answer.
    EXPECT_FALSE(received[0].connection.valid());
    EXPECT_EQ(handing.get(), SingleInstance::HandOverResult::Accepted);
}

// Connects as a second start would, sends the request and then reads nothing.
UniqueFd stalledReader(const std::string &path, const StringList &parameters) {
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    // The copy includes the terminating zero of the path.
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    EXPECT_EQ(::connect(fd.get(), reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    const std::string message = SingleInstance::EncodeMessage(parameters);
    EXPECT_EQ(::send(fd.get(), message.data(), message.size(), MSG_NOSIGNAL),
              static_cast<ssize_t>(message.size()));
    ::shutdown(fd.get(), SHUT_WR);
    return fd;
}

TEST(SingleInstanceRequestTest, AReaderThatStopsReadingHoldsNobody) {
    test::TempDir dir;
    ::chmod(dir.path().c_str(), 0700);
    const std::string path = dir.file("fernNest-test");
    SingleInstance running(path);
    ASSERT_TRUE(running.Listen());
    const UniqueFd stalled = stalledReader(path, {"--list"});
    std::vector<SingleInstance::Received> received;
    while (received.empty())
        received = running.Poll();
    // Far more than the socket takes: the rest waits for a reader that never comes.
    running.Answer(std::move(received[0].connection), std::string(16 * 1024 * 1024, 'x'));
    EXPECT_TRUE(running.HasAnswersGoing());

    // Meanwhile another request is answered whole.
    std::string answer;
    auto asking = std::async(std::launch::async, [&] {
        return SingleInstance::HandOver(path, {"--history"}, std::chrono::seconds(10), &answer);
    });
    received.clear();
    // Sending is interleaved with polling so the queued answer to the stalled reader never holds
    // up the next request.
    while (received.empty()) {
        received = running.Poll();
        running.SendAnswers();
    }
    running.Answer(std::move(received[0].connection), "the history");
    // Sends until the second client has its whole answer.
    while (asking.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready)
        running.SendAnswers();
    EXPECT_EQ(asking.get(), SingleInstance::HandOverResult::Accepted);
    EXPECT_EQ(answer, "the history");
    // The stalled answer is still queued after the second one is done.
    EXPECT_TRUE(running.HasAnswersGoing()); // the stalled one, until its time is up
}

// The parameters hold every byte value, zero bytes inside a parameter, an empty parameter and one
// shaped like a length prefix; all decode unchanged.
TEST(SingleInstanceMessageTest, EveryByteStaysInItsParameter) {
    std::string everyByte;
    for (int c = 0; c < 256; ++c)
        everyByte += static_cast<char>(c);
    // What once split a script's text into fields: zero bytes and option words.
    const StringList parameters {"--add", "t", "--input",
                                 std::string("secret\0--category\0Injected", 26), everyByte,
                                 "", "12:not a length"};
    const auto decoded = SingleInstance::DecodeMessage(SingleInstance::EncodeMessage(parameters));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, parameters);
    // An empty message decodes to an empty list, not to a failure.
    EXPECT_EQ(SingleInstance::DecodeMessage(""), StringList {});
}

TEST(SingleInstanceMessageTest, BytesThatAreNoMessageAreRefused) {
    // The refused strings show the framing, a decimal length, a colon and that many bytes: lengths
    // that overrun, are missing, non-numeric, negative or too long, and trailing bytes or a field
    // cut short are all rejected.
    for (const std::string &bytes : StringList {"5:abc", "x:abc", ":abc", "3abc", "-1:a", "1234567890:a",
                                    std::string("3:abc\0", 6), "3:abc2:"})
        EXPECT_FALSE(SingleInstance::DecodeMessage(bytes)) << bytes;
}

} // namespace
} // namespace fern
