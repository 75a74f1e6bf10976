#pragma once
// An append-only run of bytes that may grow for hours (a run's recording, its
// spawn log): the newest stay in memory, and each time they pass a small
// amount they move to an unnamed scratch file, so memory stays flat however
// long the run. Read back whole, in order, when the run is done. Without
// scratch space everything simply stays in memory.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

namespace cumulo::replay {

class ScratchLog {
public:
    explicit ScratchLog(std::size_t memoryBytes = 64u << 10) : memoryBytes_(memoryBytes) {}
    ScratchLog(ScratchLog&&) noexcept = default;
    ScratchLog& operator=(ScratchLog&&) noexcept = default;

    void append(const void* bytes, std::size_t n);
    std::size_t size() const { return inFile_ + buffer_.size(); }
    bool empty() const { return size() == 0; }
    // Everything appended, in order; false when the scratch file failed to
    // give back what went into it.
    bool readAll(std::vector<std::uint8_t>& out) const;
    void clear() { *this = ScratchLog(memoryBytes_); }
    bool spilled() const { return inFile_ > 0; }

private:
    struct FileCloser {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::size_t memoryBytes_;
    std::vector<std::uint8_t> buffer_;
    std::unique_ptr<std::FILE, FileCloser> file_;
    std::size_t inFile_ = 0;
    bool fileFailed_ = false;
};

}  // namespace cumulo::replay
