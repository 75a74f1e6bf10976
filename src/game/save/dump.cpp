#include "game/save/dump.h"

#include <nlohmann/json.hpp>

#include "game/save/codec.h"
#include "game/save/file_io.h"

namespace cumulo {

bool dumpSaveBytes(const std::vector<std::uint8_t>& bytes, std::string& json, std::string& why) {
    const nrbf::ReadResult r = nrbf::read(bytes, savedClasses());
    if (!r.ok()) {
        why = r.error;
        return false;
    }
    // The record's fields as its fields() lists them (the class layouts are
    // made from them), whichever record the file holds.
    nlohmann::ordered_json j;
    j["class"] = std::string(r.cls->name);
    for (std::size_t i = 0; i < r.values.size(); ++i) {
        const std::string name(r.cls->members[i].name);
        const nrbf::Value& v = r.values[i];
        if (auto* n = std::get_if<std::int32_t>(&v)) {
            j[name] = *n;
        } else if (auto* b = std::get_if<bool>(&v)) {
            j[name] = *b;
        } else {
            const auto& d = std::get<eng::DateTime>(v);
            nlohmann::ordered_json dj;
            dj["raw"] = d.raw();
            dj["ticks"] = d.ticks();
            dj["kind"] = d.kind();
            dj["local"] = d.toLocalString();
            j[name] = std::move(dj);
        }
    }
    json = j.dump();
    return true;
}

int dumpSaveFile(const std::string& path, std::ostream& out, std::ostream& err) {
    std::vector<std::uint8_t> bytes;
    std::string why;
    std::string json;
    switch (readSaveFile(path, bytes, why)) {
        case ReadStatus::Missing:
            why = "no such file";
            break;
        case ReadStatus::Failed:
            break;
        case ReadStatus::Ok:
            if (dumpSaveBytes(bytes, json, why)) {
                out << json << '\n';
                return 0;
            }
            break;
    }
    // The path goes through the JSON escaper so odd names stay on one line;
    // bytes that are not UTF-8 become U+FFFD instead of stopping the escaper.
    err << "dump-save: " << nlohmann::json(path).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)
        << ": " << why << '\n';
    return 1;
}

}  // namespace cumulo
