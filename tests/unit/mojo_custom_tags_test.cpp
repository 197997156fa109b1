#include "library/ini_lists.h"
#include "library/ini_store.h"
#include "mojo/custom_mojo_tags.h"

#include <gtest/gtest.h>

namespace fern {
namespace {

// Stores tags the way the tag editor does.
CustomMojoTags storedTags(const std::vector<std::pair<std::string, StringList>> &tags) {
    IniStore store = IniStore::FromBytes("");
    StringList names;
    for (const auto &[name, lines] : tags) {
        names.push_back(name);
        WriteCountedList(store, "Mojo_" + name, lines);
    }
    WriteCountedList(store, "MojoTags", names);
    return ReadCustomMojoTags(IniStore::FromBytes(store.ToBytes()));
}

TEST(CustomMojoTagsTest, ExpandsInAnyCaseWithALineBreakAfterEachLine) {
    const auto tags = storedTags({{"sig", {"Regards,", "Ann"}}});
    EXPECT_EQ(ExpandCustomMojoTags("Thanks #SIG#", tags), "Thanks Regards,\nAnn\n");
}

TEST(CustomMojoTagsTest, BlankTagStaysAsWritten) {
    const auto tags = storedTags({{"blank", {" ", ""}}});
    EXPECT_EQ(ExpandCustomMojoTags("a #blank# b", tags), "a #blank# b");
}

TEST(CustomMojoTagsTest, SelfReferenceExpandsThreeLevels) {
    const auto tags = storedTags({{"sig", {"x #sig#"}}});
    EXPECT_EQ(ExpandCustomMojoTags("#sig#", tags), "x x x #sig#\n\n\n");
}

TEST(CustomMojoTagsTest, ListOrderDecidesNestedExpansion) {
    const auto aThenB = storedTags({{"a", {"A#b#"}}, {"b", {"B"}}});
    EXPECT_EQ(ExpandCustomMojoTags("#a#", aThenB), "AB\n\n");
    const auto bThenA = storedTags({{"b", {"B"}}, {"a", {"A#b#"}}});
    EXPECT_EQ(ExpandCustomMojoTags("#a#", bThenA), "A#b#\n");
}

TEST(CustomMojoTagsTest, ATagThatHoldsItselfManyTimesStopsAtTheLimit) {
    // Each pass multiplies the text: 3.6 KB would become 1.3 GB in three passes.
    std::string value;
    for (int i = 0; i < 120; ++i)
        value += "#bomb# ";
    value += std::string(2800, 'x');
    const auto tags = storedTags({{"ok", {"fine"}}, {"bomb", {value}}});
    try {
        ExpandCustomMojoTags("#ok# #bomb#", tags, 1024 * 1024);
        FAIL() << "the expansion passed its limit";
    } catch (const ExpansionTooLarge &error) {
        EXPECT_NE(std::string(error.what()).find("#bomb#"), std::string::npos) << error.what();
    }
    // Under the limit the same tag expands as always.
    EXPECT_EQ(ExpandCustomMojoTags("#ok#", tags, 1024 * 1024), "fine\n");
}

TEST(CustomMojoTagsTest, NoTagsNoChange) {
    EXPECT_EQ(ExpandCustomMojoTags("#sig#", ReadCustomMojoTags(IniStore::FromBytes(""))), "#sig#");
}

// Names the editor does not refuse: what the file can carry works, a line break
// becomes a blank on the way through the file, "#" signs are dropped.
TEST(CustomMojoTagsTest, AwkwardNames) {
    const auto tags = storedTags(
        {{"a]b", {"bracket"}}, {"x=y", {"equals"}}, {"p|q", {"bar"}}, {"two\nlines", {"broken"}}});
    EXPECT_EQ(ExpandCustomMojoTags("#a]b# #x=y# #p|q# #two lines#", tags),
              "bracket\n equals\n bar\n broken\n");

    IniStore store = IniStore::FromBytes("[MojoTags]\r\nCount=2\r\n1=#hash#\r\n2=#\r\n"
                                         "[Mojo_hash]\r\nCount=1\r\n1=H\r\n"
                                         "[Mojo_]\r\nCount=1\r\n1=every\r\n");
    const auto hashed = ReadCustomMojoTags(store);
    ASSERT_EQ(hashed.size(), 1u); // a name of "#" alone would stand for every "##"
    EXPECT_EQ(hashed[0].name, "hash");
    EXPECT_EQ(ExpandCustomMojoTags("#hash# ##", hashed), "H\n ##");
}

} // namespace
} // namespace fern
