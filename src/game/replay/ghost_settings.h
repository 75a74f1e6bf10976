#pragma once
// The ghost switch: a small file of its own in the data folder, beside
// (never inside) the three saved records.
//
// "ghost.setting": "1\n" (the ghost flies) or "0\n". Any other content is
// ignored (logged) and rewritten at the next change.

namespace cumulo {

class GhostSettings {
public:
    static constexpr const char* kArchivo = "/ghost.setting";
    static bool activo();
    static void Cambiar(bool on);
    static void RestoreInitial();
};

}  // namespace cumulo
