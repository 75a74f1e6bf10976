#include "game/replay/scratch_log.h"

namespace cumulo::replay {

void ScratchLog::append(const void* bytes, std::size_t n) {
    const auto* p = static_cast<const std::uint8_t*>(bytes);
    buffer_.insert(buffer_.end(), p, p + n);
    if (buffer_.size() < memoryBytes_ || fileFailed_) return;
    // tmpfile() creates its file exclusively and unlinks it at once: nothing
    // is left behind, whatever ends the process.
    if (!file_) file_.reset(std::tmpfile());
    if (file_ && std::fwrite(buffer_.data(), 1, buffer_.size(), file_.get()) == buffer_.size()) {
        inFile_ += buffer_.size();
        buffer_.clear();
    } else {
        // No scratch space: the rest stays in memory (what a short write left
        // in the file past inFile_ is never read).
        fileFailed_ = true;
    }
}

bool ScratchLog::readAll(std::vector<std::uint8_t>& out) const {
    out.clear();
    out.reserve(size());
    if (inFile_ > 0) {
        if (!file_ || std::fflush(file_.get()) != 0 || std::fseek(file_.get(), 0, SEEK_SET) != 0) return false;
        out.resize(inFile_);
        bool ok = std::fread(out.data(), 1, inFile_, file_.get()) == inFile_;
        // Back to the end, where the next append goes.
        ok = std::fseek(file_.get(), static_cast<long>(inFile_), SEEK_SET) == 0 && ok;
        if (!ok) return false;
    }
    out.insert(out.end(), buffer_.begin(), buffer_.end());
    return true;
}

}  // namespace cumulo::replay
