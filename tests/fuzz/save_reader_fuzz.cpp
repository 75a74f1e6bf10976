// Fuzz target for the save-file reader: any bytes must be refused or read,
// never crash; whatever is read must write back and read again unchanged.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "game/save/codec.h"
#include "game/save/dump.h"
#include "game/save/nrbf.h"

using namespace cumulo;

namespace {

template <class R>
void readAs(std::span<const std::uint8_t> bytes, bool expectOk) {
    R record{};
    const R before = record;
    std::string why;
    const bool ok = decode(bytes, record, why);
    if (ok != expectOk) __builtin_trap();
    if (!ok && (why.empty() || !(record == before))) __builtin_trap();
    if (ok) {
        R again{};
        std::string why2;
        if (!decode(encode(record), again, why2) || !(again == record)) __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const nrbf::ReadResult any = nrbf::read(bytes, savedClasses());
    if (any.ok() != (any.cls != nullptr)) __builtin_trap();
    if (any.ok() && any.values.size() != any.cls->members.size()) __builtin_trap();
    // File text in a refusal is quoted byte by byte: the message is short
    // printable ASCII, whatever the file holds.
    if (any.error.size() > 400) __builtin_trap();
    for (const char c : any.error)
        if (c < 0x20 || c > 0x7E) __builtin_trap();

    readAs<Datos>(bytes, any.ok() && any.cls == &classLayoutDatos());
    readAs<FechasActividad>(bytes, any.ok() && any.cls == &classLayoutFechas());
    readAs<Evaluador>(bytes, any.ok() && any.cls == &classLayoutEvaluador());

    std::string json, why;
    if (dumpSaveBytes(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), json, why) != any.ok())
        __builtin_trap();
    if (any.ok() && json.find('\n') != std::string::npos) __builtin_trap();
    return 0;
}
