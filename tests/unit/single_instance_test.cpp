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
#include <future>

namespace fern {
namespace {

using test::ScopedEnv;
using test::TempDir;

using Result = SingleInstance::HandOverResult;

class SingleInstanceTest : public testing::Test {
protected:
    SingleInstanceTest() { ::chmod(dir.path().c_str(), 0700); }
    // A second start on a thread of its own: it waits for the running instance's
    // receipt, which comes when the instance polls.
    std::future<Result> start(StringList parameters) {
        return std::async(std::launch::async, [this, parameters] {
            return SingleInstance::HandOver(path, parameters, std::chrono::seconds(10));
        });
    }
    // Polls until the handed-over start has its answer.
    std::vector<StringList> pollUntil(SingleInstance &instance, std::future<Result> &handOver) {
        std::vector<StringList> received;
        while (handOver.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready) {
            for (auto &one : instance.Poll())
                received.push_back(std::move(one.parameters));
        }
        return received;
    }
    // Polls until something arrives or half a second has passed.
    std::vector<StringList> pollSoon(SingleInstance &instance) {
        for (int i = 0; i < 50; ++i) {
            std::vector<StringList> received;
            for (auto &one : instance.Poll())
                received.push_back(std::move(one.parameters));
            if (!received.empty())
                return received;
            ::usleep(10000);
        }
        return {};
    }
    TempDir dir;
    std::string path = dir.file("fernNest-29062023");
};

// One test for every place of the socket: they share the folder under /tmp.
TEST_F(SingleInstanceTest, SocketLivesInAPrivateFolder) {
    {
        ScopedEnv runtime("XDG_RUNTIME_DIR", dir.path());
        EXPECT_EQ(SingleInstance::SocketPlace("29062023").socketPath,
                  dir.path() + "/fernNest-29062023");
    }
    ::chmod(dir.path().c_str(), 0755);
    ScopedEnv runtime("XDG_RUNTIME_DIR", dir.path());
    const std::string tmpFolder = "/tmp/fernNest-" + std::to_string(::geteuid());
    const auto fallback = SingleInstance::SocketPlace("29062023");
    EXPECT_EQ(fallback.socketPath, tmpFolder + "/fernNest-29062023");
    EXPECT_TRUE(fallback.problem.empty());
    struct stat info { };
    ASSERT_EQ(::stat(tmpFolder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    if (::geteuid() != 0)
        return; // making a folder that belongs to another user needs root
    // Another user made the folder under /tmp first: reported, and the socket
    // goes to the user's own cache folder instead of nowhere.
    TempDir home;
    ScopedEnv homeEnv("HOME", home.path());
    std::filesystem::remove_all(tmpFolder);
    ASSERT_EQ(::mkdir(tmpFolder.c_str(), 0777), 0);
    ASSERT_EQ(::chown(tmpFolder.c_str(), 65534, 65534), 0);
    const auto place = SingleInstance::SocketPlace("29062023");
    std::filesystem::remove_all(tmpFolder);
    EXPECT_NE(place.problem.find(tmpFolder), std::string::npos);
    EXPECT_EQ(place.socketPath,
              home.path() + "/.cache/fernNest-" + std::to_string(::geteuid())
                  + "/fernNest-29062023");
}

TEST_F(SingleInstanceTest, NothingRunningNothingHandedOver) {
    EXPECT_EQ(SingleInstance::HandOver(path, {"a.fernNest"}), Result::NoInstance);
}

TEST_F(SingleInstanceTest, SecondStartHandsItsParametersOverAndGetsAReceipt) {
    SingleInstance running(path);
    ASSERT_TRUE(running.Listen());
    for (const StringList &parameters :
         {StringList {"/x/one.fernNest", "/y/two words.fernNest"}, StringList {}}) {
        auto handOver = start(parameters);
        const std::vector<StringList> received = pollUntil(running, handOver);
        EXPECT_EQ(handOver.get(), Result::Accepted);
        ASSERT_EQ(received.size(), 1u);
        EXPECT_EQ(received[0], parameters);
    }
    EXPECT_TRUE(running.Poll().empty());
}

TEST_F(SingleInstanceTest, AnInstanceThatDoesNotAnswerIsNoSuccess) {
    SingleInstance running(path);
    ASSERT_TRUE(running.Listen());
    // Never polled, as a hung instance would be.
    EXPECT_EQ(SingleInstance::HandOver(path, {"x"}, std::chrono::milliseconds(200)),
              Result::NotAccepted);
}

TEST_F(SingleInstanceTest, IdleConnectionsDoNotKeepARealStartOut) {
    SingleInstance running(path);
    ASSERT_TRUE(running.Listen());
    // More silent connections than the queue holds, as a local attacker might open.
    std::vector<int> idle;
    for (int i = 0; i < 40; ++i) {
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, path.c_str());
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
        idle.push_back(fd);
        running.Poll();
    }
    auto handOver = start({"/real.fernNest"});
    const std::vector<StringList> received = pollUntil(running, handOver);
    EXPECT_EQ(handOver.get(), Result::Accepted);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], StringList {"/real.fernNest"});
    for (const int fd : idle)
        ::close(fd);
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
    auto handOver = start({"x"});
    EXPECT_EQ(pollUntil(next, handOver).size(), 1u);
    EXPECT_EQ(handOver.get(), Result::Accepted);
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
