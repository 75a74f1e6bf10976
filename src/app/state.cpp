/*
 * Builds a JSON picture of the running game on demand and writes single values back into it by
 * dotted path. addCoreState fills a StateView with two kinds of section: some made of fields,
 * which are getter and setter pairs, and some computed whole by one function. snapshot runs them
 * in registration order, lookup walks the resulting JSON, and set goes straight to a field's
 * setter without taking a snapshot. Callbacks keep a reference to the engine and reach game data
 * through game() when they run, so the engine must outlive the view and the game state must exist
 * by then.
 */
#include "app/state.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/utf8.h"
#include "game/game_state.h"
#include "game/run/partida_actual.h"
#include "game/save/config_estatic.h"
#include "game/save/save_load.h"

namespace app {

// The float is printed as short decimal text and the text is read as a double, since widening the
// float directly would carry its binary error into the JSON number. Infinity and NaN pass through
// too; the JSON library writes them as null.
json floatJson(float f) {
    char buf[64];
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    // Without a format argument to_chars picks the shortest text that reads back as the same
    // float. It writes no terminator, so the zero strtod needs goes at r.ptr.
    auto r = std::to_chars(buf, buf + sizeof buf, f);
    *r.ptr = '\0';
#else
    // No floating-point to_chars (the WebAssembly toolchain's library): the
    // fewest significant digits that read back as the same float are the
    // same shortest form, correctly rounded by printf.
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(f));
        // For 0.1f the first pass already matches. Nine digits are enough for every finite float;
        // NaN equals nothing, so it runs all the passes and keeps the last text.
        if (std::strtof(buf, nullptr) == f) break;
    }
#endif
    return json(std::strtod(buf, nullptr));
}

StateView::StateView(eng::Engine& e) : engine_(e) {}

void StateView::addField(const std::string& section, const std::string& name, Field f) {
    // Must run before the next line, whose fields_[section] creates the entry this test looks for.
    // The first registration in either map fixes the section's place in the snapshot.
    if (!fields_.count(section) && !sections_.count(section)) order_.push_back(section);
    fields_[section].emplace_back(name, std::move(f));
}

// Registering a name again replaces the function but keeps its place in the order.
void StateView::addSection(const std::string& name, std::function<json()> fn) {
    if (!fields_.count(name) && !sections_.count(name)) order_.push_back(name);
    sections_[name] = std::move(fn);
}

json StateView::snapshot() {
    json out = json::object();
    for (auto& name : order_) {
        // A computed section wins over fields of the same name; those fields stay reachable
        // through set.
        if (auto it = sections_.find(name); it != sections_.end()) {
            out[name] = it->second();
            continue;
        }
        json sec = json::object();
        for (auto& [fname, f] : fields_[name]) sec[fname] = f.get();
        out[name] = sec;
    }
    return out;
}

// Takes one part per pass: "run.coins" finds "run", moves start to 4, then finds "coins" and
// stops. Parts are object keys only, so an array cannot be indexed. The result points into root
// and lives no longer than it.
const json* StateView::lookup(const json& root, const std::string& path) {
    const json* cur = &root;
    std::size_t start = 0;
    // With <= a path ending in a dot still looks up an empty last part, instead of returning the
    // section itself.
    while (start <= path.size()) {
        std::size_t dot = path.find('.', start);
        std::string part = path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        if (!cur->is_object()) return nullptr;
        auto it = cur->find(part);
        if (it == cur->end()) return nullptr;
        cur = &*it;
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return cur;
}

// Splits at the first dot only, so later dots belong to the field name. Only sections in fields_
// can be written: "time.scale" is answered with "no settable section".
std::string StateView::set(const std::string& path, const json& value) {
    auto dot = path.find('.');
    if (dot == std::string::npos) return "set needs SECTION.FIELD, not '" + eng::quoteForMessage(path) + "'";
    std::string sec = path.substr(0, dot), name = path.substr(dot + 1);
    auto it = fields_.find(sec);
    if (it == fields_.end()) return "no settable section '" + eng::quoteForMessage(sec) + "'";
    for (auto& [fname, f] : it->second) {
        if (fname != name) continue;
        if (!f.set) return "'" + eng::quoteForMessage(path) + "' cannot be set";
        // A setter's false also covers an integer out of range or a date text that does not parse,
        // so those give this message too.
        if (!f.set(value)) return "wrong type of value for '" + eng::quoteForMessage(path) + "'";
        return {};
    }
    return "no field '" + eng::quoteForMessage(path) + "'";
}

namespace {
// The game state is replaced by a reset, and saved records by loads: every
// field reaches its value through `g` each time, never through a reference
// kept from when the view was made.
template <class Get>
Field intField(Get g) {
    return {[g] { return json(g()); },
            [g](const json& v) {
                // A number written with a fraction, such as 3.0, is a float to the JSON library
                // and is refused here.
                if (!v.is_number_integer()) return false;
                long long n = v.get<long long>();
                // Compared in 64 bits before narrowing, so 2147483648 is refused rather than
                // turned into a negative number.
                if (n < INT32_MIN || n > INT32_MAX) return false;
                g() = static_cast<std::int32_t>(n);
                return true;
            }};
}
template <class Get>
Field floatField(Get g) {
    return {[g] { return floatJson(g()); },
            [g](const json& v) {
                // Integers are accepted as well: 2 is stored as 2.0f.
                if (!v.is_number()) return false;
                g() = v.get<float>();
                return true;
            }};
}
template <class Get>
Field boolField(Get g) {
    return {[g] { return json(g()); },
            [g](const json& v) {
                if (!v.is_boolean()) return false;
                g() = v.get<bool>();
                return true;
            }};
}
template <class Get>
Field dateField(Get g) {
    return {[g] { return json(g().raw()); },
            [g](const json& v) {
                // Parsed non-negative integers are unsigned, but JSON built in code from a signed
                // int is not, hence the second test. Negatives are refused because the conversion
                // to uint64 would wrap them.
                if (v.is_number_unsigned() || (v.is_number_integer() && v.get<long long>() >= 0)) {
                    g() = eng::DateTime::fromRaw(v.get<std::uint64_t>());
                    return true;
                }
                if (v.is_string()) {
                    auto d = eng::DateTime::parseLocal(v.get<std::string>());
                    if (!d) return false;
                    g() = *d;
                    return true;
                }
                return false;
            }};
}
template <class Get, class R>
Field recField(Get held, std::int32_t R::*m) {
    // The member pointer's type picks the overload and with it the type check. The explicit
    // reference return is needed: a lambda returning a copy would give the setter nothing to
    // assign to.
    return intField([held, m]() -> std::int32_t& { return held().*m; });
}
template <class Get, class R>
Field recField(Get held, bool R::*m) {
    return boolField([held, m]() -> bool& { return held().*m; });
}
template <class Get, class R>
Field recField(Get held, eng::DateTime R::*m) {
    return dateField([held, m]() -> eng::DateTime& { return held().*m; });
}
// Every field of a saved record, as its fields() lists them.
template <class Get>
void addRecordFields(StateView& view, const std::string& section, Get held) {
    using R = std::remove_reference_t<decltype(held())>;
    // held is only named inside decltype and copied here, never called, so registering needs no
    // record to exist yet. The visit must compile for each member type the list can hold, so a new
    // type needs its own recField overload.
    for (const auto& f : R::fields())
        view.addField(section, std::string(f.name),
                      std::visit([&](auto m) { return recField(held, m); }, f.member));
}
}  // namespace

void addCoreState(StateView& view, eng::Engine& e) {
    using cumulo::game;
    view.addSection("time", [&e] {
        return json{{"scale", floatJson(e.time().timeScale)},
                    {"real", e.time().realtime},
                    {"game", e.time().time},
                    {"frame", e.time().frameCount}};
    });
    // Setters assign straight to the member: nothing else in the run is recomputed or told about
    // the change.
    view.addField("run", "velocidadVuelo",
                  floatField([]() -> float& { return game().partidaActual.velocidadVuelo; }));
    view.addField("run", "velocidadHorizontal",
                  intField([]() -> std::int32_t& { return game().partidaActual.velocidadHorizontal; }));
    view.addField("run", "left", boolField([]() -> bool& { return game().partidaActual.left; }));
    view.addField("run", "coins", intField([]() -> std::int32_t& { return game().partidaActual.coins; }));
    view.addField("run", "timeItemBadMin",
                  floatField([]() -> float& { return game().partidaActual.timeItemBadMin; }));
    view.addField("run", "timeItemBadMax",
                  floatField([]() -> float& { return game().partidaActual.timeItemBadMax; }));
    view.addField("run", "poderActivo", boolField([]() -> bool& { return game().partidaActual.poderActivo; }));
    view.addField("run", "recorridoActual",
                  intField([]() -> std::int32_t& { return game().partidaActual.recorridoActual; }));
    view.addField("run", "velocidadPoder",
                  floatField([]() -> float& { return game().partidaActual.velocidadPoder; }));
    view.addField("run", "velocidadPoderH",
                  intField([]() -> std::int32_t& { return game().partidaActual.velocidadPoderH; }));
    view.addField("run", "conVida", boolField([]() -> bool& { return game().partidaActual.conVida; }));
    view.addField("run", "jugando", boolField([]() -> bool& { return game().partidaActual.jugando; }));
    view.addField("run", "isNoche", boolField([]() -> bool& { return game().partidaActual.isNoche; }));
    view.addField("run", "enVideo", boolField([]() -> bool& { return game().partidaActual.enVideo; }));
    view.addField("run", "isJefe", boolField([]() -> bool& { return game().partidaActual.isJefe; }));

    // The record pointers are followed at each access, so saveLoad must hold its records before
    // the first snapshot or set.
    addRecordFields(view, "datos", []() -> cumulo::Datos& { return *game().saveLoad.datos; });
    addRecordFields(view, "evaluador", []() -> cumulo::Evaluador& { return *game().saveLoad.evaluador; });
    addRecordFields(view, "fechas",
                    []() -> cumulo::FechasActividad& { return *game().saveLoad.fechasActividad; });

    view.addField("config", "accionesEvaluar",
                  intField([]() -> std::int32_t& { return game().configEstatic.accionesEvaluar; }));
    view.addField("config", "accionesMostrarAds",
                  intField([]() -> std::int32_t& { return game().configEstatic.accionesMostrarAds; }));
    view.addField("config", "isSonido", boolField([]() -> bool& { return game().configEstatic.isSonido; }));
    view.addField("config", "ismusica", boolField([]() -> bool& { return game().configEstatic.ismusica; }));

    view.addSection("player", [&e] {
        eng::GameObject* p = e.scene().findAnyByName("PlayerJugador1");
        // The keys stay the same without a player, so a lookup of "player.x" finds a JSON null
        // instead of a missing path.
        if (!p) return json{{"x", nullptr}, {"y", nullptr}, {"active", false}};
        eng::Vec3 pos = p->position();
        return json{{"x", floatJson(pos.x)}, {"y", floatJson(pos.y)}, {"active", p->activeInHierarchy()}};
    });
    view.addSection("counts", [&e] {
        json c = json::object();
        // A sorted map, so tags come out in alphabetical order whatever order the scene is walked
        // in.
        std::map<std::string, int> by;
        int total = 0;
        e.scene().forEach([&](eng::GameObject& o) {
            ++total;
            // Tag counts take active objects only, while the total takes each object visited:
            // three active and one inactive with the same tag, plus one untagged, give 3 for the
            // tag and 5 objects.
            if (o.activeInHierarchy() && !o.tag.empty()) by[o.tag]++;
            return true;
        });
        for (auto& [k, v] : by) c[k] = v;
        c["objects"] = total;
        return c;
    });
    view.addSection("active", [&e] {
        json a = json::array();
        e.scene().forEach([&](eng::GameObject& o) {
            if (!o.activeInHierarchy() || o.hidden || !o.isUi()) return true;
            // Panels and controls: anything but a bare label or picture.
            bool bare = o.children().empty() && !o.get<eng::Control>();
            // Names are added as met, so two panels with one name give two entries.
            if (!bare) a.push_back(o.name);
            return true;
        });
        return a;
    });
    view.addSection("texts", [&e] {
        json t = json::object();
        e.scene().forEach([&](eng::GameObject& o) {
            if (!o.activeInHierarchy()) return true;
            // The first active label with a given name wins; later ones with that name are left
            // out.
            if (auto* l = o.get<eng::TextLabel>(); l && !t.contains(o.name)) t[o.name] = l->text;
            return true;
        });
        return t;
    });
    // snapshot has no way to build one section alone, so drain() is called even when the caller
    // wants another section.
    view.addSection("log", [] {
        json l = json::array();
        for (auto& line : eng::Log::drain()) l.push_back(line);
        return l;
    });
}

}  // namespace app
