#include "game/goals/goals_ui.h"

#include <algorithm>

#include "engine/engine.h"
#include "game/game_state.h"

namespace cumulo {

namespace {

struct KindText {
    std::string_view key;
    std::string_view english;  // when no language file could be read
};

// In the order of MissionKind.
constexpr std::array<KindText, kMissionKinds> kTexts{{
    {"missionCoinsInRun", "Collect {n} coins in one run"},
    {"missionDistanceInRun", "Fly {n} m in one run"},
    {"missionFirePowers", "Fire powers: {n}"},
    {"missionPassAliens", "Outlast aliens: {n}"},
    {"missionRevive", "Revive after a crash: {n}"},
    {"missionPlayDaily", "Play the daily run: {n}"},
    {"missionStillDistance", "Fly {n} m without moving"},
    {"missionRunsPlayed", "Finish runs: {n}"},
    {"missionCoinsTotal", "Collect {n} coins"},
}};

}  // namespace

std::string missionText(const Mission& m) {
    const KindText& t = kTexts[static_cast<std::size_t>(m.kind)];
    std::string text(t.english);
    if (const auto& idioma = game().config.idioma)
        if (const std::string* s = idioma->find(t.key)) text = *s;
    if (auto at = text.find("{n}"); at != std::string::npos) text.replace(at, 3, std::to_string(m.target()));
    return text;
}

void MissionRow::show(const Mission& m) const {
    if (eng::TextLabel* l = text.get()) l->text = missionText(m);
    if (eng::TextLabel* l = reward.get()) l->text = "+" + std::to_string(m.reward());
    const std::int32_t done = std::min(m.progress, m.target());
    if (eng::TextLabel* l = count.get()) l->text = std::to_string(done) + "/" + std::to_string(m.target());
    if (eng::GameObject* f = fill.get()) {
        const float part = m.target() > 0 ? static_cast<float>(done) / static_cast<float>(m.target()) : 0.0f;
        const float w = std::max(barWidth * part, 0.0f);
        f->setActive(w > 0);
        if (auto* s = f->get<eng::Sprite>()) s->size.x = w;
        eng::Vec3 p = f->position();
        f->setPosition({barLeft + w / 2, p.y, p.z});
    }
}

void MissionsList::onActivated() {
    const MissionsRecord& r = game().goals.missions();
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i].show(r.open[i]);
}

bool MissionsBackKey::onBack() {
    if (game().partidaActual.jugando) return false;
    if (eng::AudioSource* a = audio.get(); a && game().configEstatic.isSonido) a->play();
    gameObject()->setActive(false);
    return true;
}

void MissionBanner::onFrame() {
    Goals& goals = game().goals;
    if (goals.takeCelebration()) {
        next_ = 0;
        showing_ = false;
    }
    if (showing_) {
        shownFor_ += eng::time().unscaledDeltaTime;
        if (shownFor_ < kSeconds && !game().replay.playing()) return;
        showing_ = false;
    }
    const auto& finished = goals.lastFinished();
    while (next_ < finished.size() && !finished[next_]) ++next_;
    eng::GameObject* b = banner.get();
    if (next_ >= finished.size() || game().replay.playing() || game().partidaActual.jugando) {
        if (b) b->setActive(false);
        next_ = finished.size();
        return;
    }
    if (b) b->setActive(true);
    row.show(*finished[next_]);
    if (eng::AudioSource* a = sound.get(); a && game().configEstatic.isSonido) a->play();
    ++next_;
    shownFor_ = 0;
    showing_ = true;
}

}  // namespace cumulo
