#pragma once

// Helpers shared by the unit tests: scratch folders, whole-file reads and writes,
// and scoped environment variables.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace fern::test {

// A fresh folder under the temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;

    const std::string &path() const { return m_path; }
    // path() + "/" + name
    std::string file(std::string_view name) const;

private:
    std::string m_path;
};

std::string ReadWholeFile(const std::string &path);
// Waits up to ten seconds for the file to satisfy the test (a save that runs on a
// thread of its own); whether it did.
bool WaitForFile(const std::string &path, const std::function<bool(const std::string &)> &test);
void WriteWholeFile(const std::string &path, std::string_view bytes);
bool PathExists(const std::string &path);
unsigned FileMode(const std::string &path);

// Sets (or with nullopt unsets) an environment variable for the scope.
class ScopedEnv {
public:
    ScopedEnv(const char *name, std::optional<std::string> value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv &) = delete;
    ScopedEnv &operator=(const ScopedEnv &) = delete;

private:
    std::string m_name;
    std::optional<std::string> m_old;
};

// Limits the size of files this process may write, as a full disk would, for
// the scope; a write beyond it fails with EFBIG instead of raising a signal.
class ScopedFileSizeLimit {
public:
    explicit ScopedFileSizeLimit(unsigned long bytes);
    ~ScopedFileSizeLimit();
    ScopedFileSizeLimit(const ScopedFileSizeLimit &) = delete;
    ScopedFileSizeLimit &operator=(const ScopedFileSizeLimit &) = delete;

private:
    unsigned long m_oldSoft;
    void (*m_oldHandler)(int);
};

} // namespace fern::test
