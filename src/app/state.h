#pragma once
// The console's view of the game: one JSON object, and the fields that `set`
// may write. Sections are registered by name so new subsystems can add theirs.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace eng {
class Engine;
}

namespace app {

using json = nlohmann::ordered_json;

// A 32-bit float as JSON in its shortest form (1.9, not 1.8999999761581421).
json floatJson(float f);

struct Field {
    std::function<json()> get;
    // Writes the value; returns false if it has the wrong type.
    std::function<bool(const json&)> set;
};

class StateView {
public:
    explicit StateView(eng::Engine& e);
    // Adds a field under "section.name" (the section is built from its fields).
    void addField(const std::string& section, const std::string& name, Field f);
    // Adds a section computed as a whole.
    void addSection(const std::string& name, std::function<json()> fn);

    json snapshot();
    // Looks up "a.b.c" in a snapshot; null pointer if absent.
    static const json* lookup(const json& root, const std::string& path);
    // Writes a field; returns an error message or empty.
    std::string set(const std::string& path, const json& value);

private:
    eng::Engine& engine_;
    std::vector<std::string> order_;
    std::map<std::string, std::vector<std::pair<std::string, Field>>> fields_;
    std::map<std::string, std::function<json()>> sections_;
};

// The sections every build has: time, run, config, saved records, player,
// counts, active, texts, log.
void addCoreState(StateView& view, eng::Engine& e);
// The three music tracks.
void addAudioState(StateView& view, eng::Engine& e);
// `goals`: the open missions, the last run's finished ones.
void addGoalsState(StateView& view);

}  // namespace app
