/*
 * Writes the goals onto the screen: the panels for missions, achievements, statistics and daily
 * prizes, and the banner after a run. The panels read game().goals and rewrite their labels when
 * activated, so they do not follow changes while they stay open. The banner works frame by frame,
 * stepping through what the last run finished and unlocked. Widget references are looked up at the
 * moment of use, and an empty one is skipped. Wording comes from the language file where it has an
 * entry, with the English beside the key as fallback.
 */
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

// The number goes in after the translation is chosen, so a language may place "{n}" where it
// likes. Only the first "{n}" is replaced; a text without one ignores `n`, which is why such
// callers pass 0.
static std::string textOf(std::string_view key, std::string_view english, std::int32_t n) {
    std::string text(english);
    if (const auto& idioma = game().config.idioma)
        if (const std::string* s = idioma->find(key); s && !s->empty()) text = *s;
    if (auto at = text.find("{n}"); at != std::string::npos) text.replace(at, 3, std::to_string(n));
    return text;
}

std::string missionText(const Mission& m) {
    // Indexed by kind, so a new MissionKind needs its row at the same place in kTexts.
    const KindText& t = kTexts[static_cast<std::size_t>(m.kind)];
    return textOf(t.key, t.english, m.target());
}

std::string achievementText(int index) {
    const AchievementInfo& a = achievements()[static_cast<std::size_t>(index)];
    return textOf(a.key, a.english, a.goal);
}

void MissionRow::show(const Mission& m) const {
    show(missionText(m), m.progress, m.target());
    // Must follow the call above, which empties the reward label.
    if (eng::TextLabel* l = reward.get()) l->text = "+" + std::to_string(m.reward());
}

void MissionRow::show(const std::string& what, std::int32_t progress, std::int32_t goal) const {
    if (eng::TextLabel* l = text.get()) l->text = what;
    if (eng::TextLabel* l = reward.get()) l->text.clear();
    // Progress past the goal shows as just met: 130 of 100 reads "100/100" and the bar does not
    // outgrow its frame. std::clamp needs a goal of at least 0.
    const std::int32_t done = std::clamp(progress, 0, goal);
    if (eng::TextLabel* l = count.get()) l->text = std::to_string(done) + "/" + std::to_string(goal);
    if (eng::GameObject* f = fill.get()) {
        const float part = goal > 0 ? static_cast<float>(done) / static_cast<float>(goal) : 0.0f;
        const float w = std::max(barWidth * part, 0.0f);
        f->setActive(w > 0);
        if (auto* s = f->get<eng::Sprite>()) s->size.x = w;
        eng::Vec3 p = f->position();
        // The position is the middle of the bar, so it moves with the width to hold the left edge
        // still. With barLeft 40 and barWidth 200, 3 of 4 gives a width of 150 and x = 115.
        f->setPosition({barLeft + w / 2, p.y, p.z});
    }
}

void MissionsList::onActivated() {
    const MissionsRecord& r = game().goals.missions();
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i].show(r.open[i]);
}

void AchievementsList::onActivated() {
    const Lifetime& life = game().goals.lifetime();
    // `names` may be shorter than the table, but `counts` must be at least as long as `names`,
    // since the same index is used for both.
    for (int i = 0; i < kAchievements && static_cast<std::size_t>(i) < names.size(); ++i) {
        const AchievementInfo& a = achievements()[static_cast<std::size_t>(i)];
        // The colour follows the saved bit and not the count, so an achievement once unlocked
        // stays gold.
        const bool got = life.has(i);
        const eng::Color color = got ? eng::Color{1.0f, 0.82f, 0.25f, 1} : eng::Color{0.137f, 0.224f, 0.357f, 1};
        if (eng::TextLabel* l = names[static_cast<std::size_t>(i)].get()) {
            l->text = achievementText(i);
            l->color = color;
        }
        if (eng::TextLabel* l = counts[static_cast<std::size_t>(i)].get()) {
            l->text = std::to_string(std::min(life[a.metric], a.goal)) + "/" + std::to_string(a.goal);
            l->color = color;
        }
    }
}

void BarChart::show(const std::vector<std::int32_t>& values) const {
    // Starting at 1 keeps an empty or all-zero chart from dividing by zero.
    std::int32_t top = 1;
    for (std::int32_t v : values) top = std::max(top, v);
    for (std::size_t i = 0; i < bars.size(); ++i) {
        eng::GameObject* b = bars[i].get();
        if (!b) continue;
        const std::int32_t v = i < values.size() ? std::max(values[i], 0) : 0;
        const float h = height * static_cast<float>(v) / static_cast<float>(top);
        b->setActive(v > 0);
        if (auto* s = b->get<eng::Sprite>()) s->size.y = std::max(h, 4.0f);
        eng::Vec3 p = b->position();
        // Standing on the base line means a centre half a height above it, with y growing
        // downwards. The same minimum of 4 is used as for the size, or a very short bar would sink
        // below the line. With height 100, values of 50 and 200 give bars 25 and 100 tall.
        b->setPosition({p.x, baseY - std::max(h, 4.0f) / 2, p.z});
    }
}

void StatsView::onActivated() {
    const Lifetime& life = game().goals.lifetime();
    DailyHistory& h = game().replay.dailyHistory;
    // The daily bests by day, today last; a day not played stays empty.
    const std::int64_t today = eng::DateTime::Now().localDay();
    std::vector<std::int32_t> byDay(DailyHistory::kDays, 0);
    std::int32_t bestDaily = 0;
    for (const DailyHistory::Day& d : h.days()) {
        // Taken over the whole history, even days the chart leaves out below.
        bestDaily = std::max(bestDaily, d.best);
        // Today gives 0 and the last slot, yesterday 1 and the slot before it. A day later than
        // today, as after the clock is set back, gives a negative number and is left out.
        const std::int64_t back = today - d.dayNumber;
        if (back >= 0 && back < static_cast<std::int64_t>(byDay.size()))
            byDay[byDay.size() - 1 - static_cast<std::size_t>(back)] = d.best;
    }
    const std::int32_t powers[] = {life[Metric::Rockets], life[Metric::Bubbles], life[Metric::MiniRockets]};
    // On a tie max_element returns the first, so the rocket wins over the bubble. With no power
    // fired it also points at the rocket, hence the test for "none yet" below.
    const std::size_t fav =
        static_cast<std::size_t>(std::max_element(std::begin(powers), std::end(powers)) - powers);
    // Same order as `powers`, as `fav` indexes both.
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 3> kPowers{
        {{"powerRocket", "Rocket"}, {"powerBubble", "Bubble"}, {"powerMini", "Mini rockets"}}};
    const std::string power = powers[fav] > 0 ? textOf(kPowers[fav].first, kPowers[fav].second, 0)
                                              : textOf("statsNone", "none yet", 0);
    const std::string texts[] = {
        textOf("statsRuns", "Runs: {n}", life[Metric::Runs]),
        textOf("statsDistance", "Distance flown: {n} m", life[Metric::Distance]),
        textOf("statsCoins", "Coins collected: {n}", life[Metric::Coins]),
        textOf("statsBestDaily", "Best daily run: {n} m", bestDaily),
        textOf("statsPower", "Favourite power:", 0) + " " + power,
    };
    for (std::size_t i = 0; i < lines.size() && i < std::size(texts); ++i)
        if (eng::TextLabel* l = lines[i].get()) l->text = texts[i];
    daily.show(byDay);
    runs.show(life.recent);
}

void DailyStakes::onActivated() {
    Goals& goals = game().goals;
    if (eng::TextLabel* l = prize.get())
        l->text = goals.dailyPrizeOpen()
                      ? textOf("dailyPrize", "Today's first daily run: +{n}", goals.dailyPrizeToday())
                      : textOf("dailyPrizeWon", "Today's prize is won: come back tomorrow", 0);
    if (eng::TextLabel* l = streaks.get()) {
        std::string s = textOf("racha", "Days in a row", 0);
        // A colon after the title, then a dot between one prize and the next.
        const char* sep = ": ";
        for (const StreakPrize& p : kStreakPrizes) {
            s += sep + std::to_string(p.days) + " \u2192 +" + std::to_string(p.coins);
            sep = " \u00b7 ";
        }
        l->text = s;
    }
}

bool MissionsBackKey::onBack() {
    // Returning false leaves the key unhandled here while a run is being played.
    if (game().partidaActual.jugando) return false;
    if (eng::AudioSource* a = audio.get(); a && game().configEstatic.isSonido) a->play();
    gameObject()->setActive(false);
    return true;
}

// `next_` is the item to look at next, and `showing_` says one is up. A frame either keeps the
// current item, moves to the next one present, or hides the banner.
void MissionBanner::onFrame() {
    Goals& goals = game().goals;
    // Starts again from the first slot, even if items of an earlier run were still waiting. Taking
    // the cue clears it, so this happens once per run.
    if (goals.takeCelebration()) {
        next_ = 0;
        showing_ = false;
    }
    if (showing_) {
        // Unscaled time, so a slowed or stopped game clock does not hold the banner up.
        shownFor_ += eng::time().unscaledDeltaTime;
        if (shownFor_ < kSeconds && !game().replay.playing()) return;
        showing_ = false;
    }
    // The finished missions first (slots 0..2), then the achievements.
    const auto& finished = goals.lastFinished();
    const std::size_t items = finished.size() + kAchievements;
    // Items 0 to 2 are mission slots and 3 to 23 achievements, so item 3 tests bit 0 of the mask.
    auto present = [&](std::size_t i) {
        return i < finished.size() ? finished[i].has_value()
                                   : ((goals.lastUnlocked() >> (i - finished.size())) & 1u) != 0;
    };
    while (next_ < items && !present(next_)) ++next_;
    eng::GameObject* b = banner.get();
    if (next_ >= items || game().replay.playing() || game().partidaActual.jugando) {
        if (b) b->setActive(false);
        // Drops what was still waiting, so it does not reappear when the run or replay ends.
        next_ = items;
        return;
    }
    if (b) b->setActive(true);
    if (next_ < finished.size()) {
        row.show(*finished[next_]);
        if (eng::TextLabel* t = title.get()) t->text = textOf("missionDone", "Mission complete!", 0);
    } else {
        const int a = static_cast<int>(next_ - finished.size());
        const AchievementInfo& info = achievements()[static_cast<std::size_t>(a)];
        // The goal passed as its own progress draws a full bar, and this form of show() leaves the
        // reward empty.
        row.show(achievementText(a), info.goal, info.goal);
        if (eng::TextLabel* t = title.get()) t->text = textOf("achUnlocked", "Achievement unlocked!", 0);
    }
    if (eng::AudioSource* a = sound.get(); a && game().configEstatic.isSonido) a->play();
    // Moved on already, so the search resumes after this item once its time is up. The sound plays
    // once per item because frames that keep it return earlier.
    ++next_;
    shownFor_ = 0;
    showing_ = true;
}

}  // namespace cumulo
