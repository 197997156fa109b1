#pragma once

#include "util/unique_fd.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace fern {

// The whole content of a file, read-only. Mapped from the page cache rather than
// copied: faulting in fresh memory costs far more than mapping pages already
// cached. The mapping lives as long as this object: the INI store's, which the
// library keeps between saves. This program replaces files by rename, but another may cut
// one short in place while it is mapped: reading past the new end would raise
// SIGBUS. A handler maps zeros over such a page instead and marks the mapping
// damaged; whoever read it asks Damaged() before trusting what it read.
class MappedFile {
public:
    // Nothing when the file does not exist; IoError when it exists but cannot be
    // read, is a folder or is not a regular file, or is 4 GB or larger.
    [[nodiscard]] static std::optional<MappedFile> Open(const std::string &fileName);
    // A copy of bytes held in memory.
    static MappedFile FromBytes(std::string_view bytes);

    MappedFile() = default;
    ~MappedFile();
    MappedFile(MappedFile &&other) noexcept;
    MappedFile &operator=(MappedFile &&other) noexcept;

    std::string_view Bytes() const { return {m_data, m_size}; }
    // Whether the file was cut short under the mapping: some bytes read as zeros.
    bool Damaged() const;
    // Gives back the memory of the bytes before the offset; read again, they come
    // from the file once more. For a reader that has passed them.
    void ReleaseBefore(size_t offset) const;
    // The mapped file, kept open so that its bytes can be copied inside the
    // system without passing through this program; -1 for bytes not mapped.
    int Descriptor() const { return m_fd.get(); }

private:
    void release();

    const char *m_data = nullptr;
    size_t m_size = 0;
    void *m_map = nullptr;
    std::unique_ptr<char[]> m_heap;
    int m_slot = -1; // in the table of guarded mappings
    UniqueFd m_fd;
};

} // namespace fern
