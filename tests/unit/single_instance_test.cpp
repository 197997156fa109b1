#include "app/single_instance.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>

namespace fern {
namespace {

using test::ScopedEnv;
using test::TempDir;

class SingleInstanceTest : public testing::Test {
protected:
    SingleInstanceTest() { ::chmod(dir.path().c_str(), 0700); }
    // Polls until something arrives or half a second has passed.
    std::vector<StringList> pollSoon(SingleInstance &instance) {
        for (int i = 0; i < 50; ++i) {
            auto received = instance.Poll();
            if (!received.empty())
                return received;
            ::usleep(10000);
        }
        return {};
    }
    TempDir dir;
    std::string path = dir.file("fernNest-29062023");
};

TEST_F(SingleInstanceTest, SocketLivesInAPrivateFolder) {
    {
        ScopedEnv runtime("XDG_RUNTIME_DIR", dir.path());
        EXPECT_EQ(SingleInstance::SocketPath("29062023"), dir.path() + "/fernNest-29062023");
    }
    ::chmod(dir.path().c_str(), 0755);
    ScopedEnv runtime("XDG_RUNTIME_DIR", dir.path());
    const std::string fallback = SingleInstance::SocketPath("29062023");
    EXPECT_EQ(fallback, "/tmp/fernNest-" + std::to_string(::geteuid()) + "/fernNest-29062023");
    struct stat info { };
    ASSERT_EQ(::stat(("/tmp/fernNest-" + std::to_string(::geteuid())).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST_F(SingleInstanceTest, NothingRunningNothingHandedOver) {
    EXPECT_FALSE(SingleInstance::HandOver(path, {"a.fernNest"}));
}

TEST_F(SingleInstanceTest, SecondStartHandsItsParametersOver) {
    SingleInstance running(path);
    ASSERT_TRUE(running.Listen());
    EXPECT_TRUE(SingleInstance::HandOver(path, {"/x/one.fernNest", "/y/two words.fernNest"}));
    EXPECT_TRUE(SingleInstance::HandOver(path, {}));
    std::vector<StringList> received = pollSoon(running);
    if (received.size() < 2) {
        for (const auto &more : pollSoon(running))
            received.push_back(more);
    }
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0], (StringList {"/x/one.fernNest", "/y/two words.fernNest"}));
    EXPECT_TRUE(received[1].empty());
    EXPECT_TRUE(running.Poll().empty());
}

TEST_F(SingleInstanceTest, OnlyOneListens) {
    SingleInstance first(path);
    ASSERT_TRUE(first.Listen());
    SingleInstance second(path);
    EXPECT_FALSE(second.Listen());
    EXPECT_TRUE(test::PathExists(path)); // the loser leaves the socket alone
}

TEST_F(SingleInstanceTest, SocketOfACrashedInstanceIsReplaced) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SingleInstance crashed(path);
        if (!crashed.Listen())
            ::_exit(1);
        ::raise(SIGKILL); // no clean-up: the socket file stays
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(test::PathExists(path));
    SingleInstance next(path);
    ASSERT_TRUE(next.Listen());
    EXPECT_TRUE(SingleInstance::HandOver(path, {"x"}));
    EXPECT_EQ(pollSoon(next).size(), 1u);
}

TEST_F(SingleInstanceTest, SocketIsRemovedOnExit) {
    {
        SingleInstance running(path);
        ASSERT_TRUE(running.Listen());
        struct stat info { };
        ASSERT_EQ(::stat(path.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u);
    }
    EXPECT_FALSE(test::PathExists(path));
}

// Another user reaching the socket (here opened to all on purpose) is not heard.
TEST_F(SingleInstanceTest, OtherUsersAreIgnored) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to act as another user";
    ::chmod(dir.path().c_str(), 0755);
    SingleInstance running(path);
    ASSERT_TRUE(running.Listen());
    ::chmod(path.c_str(), 0666);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::setuid(65534) != 0)
            ::_exit(2);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, path.c_str());
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0)
            ::_exit(3);
        const char message[] = "/tmp/evil.fernNest";
        ::_exit(::write(fd, message, sizeof message) == sizeof message ? 0 : 4);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 2)
        GTEST_SKIP() << "cannot change to another user here";
    ASSERT_EQ(WEXITSTATUS(status), 0); // it did get through to the socket
    EXPECT_TRUE(pollSoon(running).empty());
}

} // namespace
} // namespace fern
