#pragma once
// The ghost switch: a small file of its own in the data folder, beside
// (never inside) the three saved records.
//
// "ghost.setting": "1\n" (the ghost flies) or "0\n". Any other content is
// ignored (logged) and rewritten at the next change.
#include <optional>

namespace cumulo {

class GhostSettings {
public:
    static constexpr const char* kFile = "/ghost.setting";
    // Read from the data folder when first asked for; on by default.
    bool enabled();
    void set(bool on);

private:
    std::optional<bool> on_;
};

}  // namespace cumulo
