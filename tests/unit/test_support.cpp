/*
 * Implements the shared test helpers. Scratch folders are made with mkdtemp and removed with their
 * contents. Whole files are read and written as bytes, throwing on failure, and a file's content
 * can be polled for. Scoped guards restore an environment variable, or the soft file-size limit
 * and the SIGXFSZ handler, when they leave scope.
 */
#include "test_support.h"

#include <chrono>
#include <thread>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fern::test {

TempDir::TempDir() {
    // mkdtemp replaces the six X's in place, which is why the pattern is a writable std::string.
    std::string pattern
        = (std::filesystem::temp_directory_path() / "fernnest-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    m_path = pattern;
}

TempDir::~TempDir() {
    std::error_code error;
    // The error_code form keeps the destructor from throwing when removal fails.
    std::filesystem::remove_all(m_path, error);
}

std::string TempDir::file(std::string_view name) const {
    return m_path + "/" + std::string(name);
}

bool WaitForFile(const std::string &path, const std::function<bool(const std::string &)> &test) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // A missing file is passed to the test as empty text, and the test runs at least once before
    // the deadline is checked.
    while (!test(PathExists(path) ? ReadWholeFile(path) : std::string())) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

std::string ReadWholeFile(const std::string &path) {
    // Binary mode keeps CRLF and any other bytes exactly as stored.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteWholeFile(const std::string &path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // One check after the write catches both a file that could not be opened and a failed write.
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

bool PathExists(const std::string &path) {
    std::error_code error;
    // Any error in checking counts as absent instead of throwing.
    return std::filesystem::exists(path, error);
}

unsigned FileMode(const std::string &path) {
    struct stat info { };
    if (::stat(path.c_str(), &info) != 0)
        throw std::runtime_error("cannot stat " + path);
    // Keeps the permission bits together with the setuid, setgid and sticky bits, and drops the
    // file type.
    return info.st_mode & 07777;
}

ScopedEnv::ScopedEnv(const char *name, std::optional<std::string> value)
    : m_name(name) {
    // The old value is saved before the change so the destructor can restore it, or unset the
    // variable if it was absent.
    if (const char *old = std::getenv(name))
        m_old = old;
    if (value)
        ::setenv(name, value->c_str(), 1);
    else
        ::unsetenv(name);
}

ScopedEnv::~ScopedEnv() {
    if (m_old)
        ::setenv(m_name.c_str(), m_old->c_str(), 1);
    else
        ::unsetenv(m_name.c_str());
}

ScopedFileSizeLimit::ScopedFileSizeLimit(unsigned long bytes) {
    rlimit limit {};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    // Only the soft limit is lowered; the hard limit is left as it was, so the destructor can
    // raise the soft limit back.
    m_oldSoft = limit.rlim_cur;
    m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    limit.rlim_cur = bytes;
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
        throw std::runtime_error("setrlimit failed");
}

ScopedFileSizeLimit::~ScopedFileSizeLimit() {
    // The limit is read again so that setrlimit gets the current hard limit together with the
    // restored soft value.
    rlimit limit {};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = m_oldSoft;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    // The handler is put back after the limit, so no write in between can raise the signal while
    // the default handler is set.
    std::signal(SIGXFSZ, m_oldHandler);
}

} // namespace fern::test
