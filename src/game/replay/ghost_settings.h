#pragma once
// The ghost switch: a small file of its own in the data folder, beside
// (never inside) the three saved records. The reduced-motion switch is
// another of the kind.
//
// "ghost.setting": "1\n" (the ghost flies) or "0\n"; "motion.setting": "1\n"
// (less motion: no shake, no flourish, no vibration) or "0\n". Any other
// content is ignored (logged) and rewritten at the next change.
#include <optional>

namespace cumulo {

class GhostSettings {
public:
    static constexpr const char* kFile = "/ghost.setting";
    static constexpr const char* kMotionFile = "/motion.setting";
    explicit GhostSettings(const char* file = kFile, bool byDefault = true)
        : file_(file), byDefault_(byDefault) {}
    // Read from the data folder when first asked for; the default before.
    bool enabled();
    void set(bool on);

private:
    const char* file_;
    bool byDefault_;
    std::optional<bool> on_;
};

}  // namespace cumulo
