#pragma once
#include <string>

namespace cumulo {

// True for an http or https address with nothing that could be read as a
// second argument or a control sequence (no spaces or control characters).
bool esDireccionWeb(const std::string& url);

// Opens a web address in the system's browser or store app through the
// platform. Anything but an http or https address is logged and skipped, the
// same in the window and the headless build. True when it was handed on.
bool AbrirDireccion(const std::string& url);

}  // namespace cumulo
