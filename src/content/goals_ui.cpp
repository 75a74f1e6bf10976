/*
 * Adds the goal screens around the main menu: cards for missions, achievements and statistics, a
 * mission banner on the game-over panel and two lines of stakes on the daily card. addMissions is
 * the entry point and runs the other builders. Each card is built under the canvas, gets a close
 * button, a back-key component and a component holding its labels, and is then hidden; a round
 * button on the main menu shows it again. Rows, counts and bars are created empty here, and
 * handles to them go to those components. The main menu must be built first, since its panel and
 * back sound are used unchecked.
 */
#include "content/goals_ui.h"

#include "game/goals/achievements.h"
#include "game/goals/goals_ui.h"
#include "game/i18n/load_palabra.h"
#include "game/menus/activar_desativar.h"

namespace cumulo::content {

namespace {

using eng::Vec2;

namespace misiones {
// Left of the character, clear of the rows the other menus use.
constexpr Vec2 kButton{105, 625}, kButtonSize{116, 116};
constexpr Vec2 kCaption{105, 705}, kCaptionBox{170, 34};
constexpr float kCaptionSize = 28;
constexpr Vec2 kCard{360, 640}, kCardSize{620, 800};
constexpr Vec2 kClose{612, 292}, kCloseSize{96, 96};
constexpr Vec2 kTitle{360, 340};
constexpr float kFirstRow = 480, kRowStep = 170;
// The bar runs from 100 to 500. The reward and count are centred 70 past its end, at 570, so the
// 130 wide count box starts at 505, just clear of it.
constexpr float kBarLeft = 100, kBarWidth = 400, kBarHeight = 26;
// The same navy as look::kInk, at 18% opacity, so the empty part of a bar stays faint.
const eng::Color kBarBack{0.137f, 0.224f, 0.357f, 0.18f};
}  // namespace misiones

namespace logros {
// Right of the character, mirroring the missions control.
constexpr Vec2 kButton{615, 625}, kButtonSize{116, 116};
constexpr Vec2 kCaption{615, 705}, kCaptionBox{170, 34};
constexpr Vec2 kCard{360, 640}, kCardSize{660, 1180};
constexpr Vec2 kClose{630, 110}, kCloseSize{90, 90};
constexpr Vec2 kTitle{360, 120};
// A step of 47 leaves 3 pixels between the 44 high row boxes. The card ends at 1230, so it holds
// 22 rows (the last centred at 1187); a longer list needs a smaller step.
constexpr float kFirstRow = 200, kRowStep = 47, kTextSize = 28;
}  // namespace logros

namespace historia {
// Right of the best distance, clear of it.
constexpr Vec2 kButton{640, 470}, kButtonSize{96, 96};
constexpr Vec2 kCard{360, 640}, kCardSize{660, 1180};
constexpr Vec2 kClose{630, 110}, kCloseSize{90, 90};
constexpr Vec2 kTitle{360, 120};
constexpr float kFirstLine = 215, kLineStep = 52, kLineSize = 32;
constexpr float kChartLeft = 90, kChartWidth = 540, kChartHeight = 200;
// Each base is the y where the bars stand. With bars up to 200 high, the daily chart reaches up to
// 560 and the runs chart to 880, both below their captions, which end at 522 and 842.
constexpr float kDailyCaption = 500, kDailyBase = 760;
constexpr float kRunsCaption = 820, kRunsBase = 1080;
const eng::Color kDailyBar{0.369f, 0.784f, 0.949f, 1};  // the sky blue of the icons
}  // namespace historia

namespace banner {
// Above the game-over card, where nothing else is drawn at the game over.
constexpr Vec2 kBox{360, 98}, kBoxSize{640, 176};
constexpr Vec2 kTitle{360, 40};
constexpr float kTitleSize = 36;
constexpr float kRow = 128;
constexpr float kBarLeft = 110, kBarWidth = 380;
}  // namespace banner

// A mission's row at height y: the text and the reward above, the bar and
// the count below.
MissionRow missionRow(const Maker& m, eng::GameObject* parent, const std::string& name, float y, float barLeft,
                      float barWidth) {
    using namespace misiones;
    MissionRow row;
    // The box is as wide as the bar and centred on it, so the left-aligned text starts exactly at
    // the bar's left edge.
    eng::GameObject* text = label(m, parent, name + "Texto", {barLeft + barWidth / 2, y - 28}, "",
                                  look::kSmallSize, {barWidth, 48}, look::kInk);
    text->get<eng::TextLabel>()->align = eng::TextAlign::Left;
    eng::GameObject* reward = label(m, parent, name + "Premio", {barLeft + barWidth + 70, y - 28}, "",
                                    look::kSmallSize, {120, 48}, look::kGold);
    image(m, parent, name + "Barra", {barLeft + barWidth / 2, y + 22}, {barWidth, kBarHeight}, "")
        ->get<eng::Sprite>()
        ->color = kBarBack;
    // Starts with no width, at the bar's left edge and one order above the track. Positions are
    // centres, so widening the fill also means moving it: half of a 400 wide bar from 100 is 200
    // wide, centred at 200. That is why the row also carries barLeft and barWidth.
    eng::GameObject* fill = image(m, parent, name + "Lleno", {barLeft, y + 22}, {0, kBarHeight}, "", 1);
    fill->get<eng::Sprite>()->color = look::kGold;
    eng::GameObject* count =
        label(m, parent, name + "Cuenta", {barLeft + barWidth + 70, y + 22}, "", 28, {130, 44}, look::kInk);
    row.text = eng::CompRef<eng::TextLabel>(text->get<eng::TextLabel>());
    row.reward = eng::CompRef<eng::TextLabel>(reward->get<eng::TextLabel>());
    row.count = eng::CompRef<eng::TextLabel>(count->get<eng::TextLabel>());
    row.fill = eng::ObjRef(fill);
    row.barLeft = barLeft;
    row.barWidth = barWidth;
    return row;
}

eng::GameObject* addAchievements(SceneParts& parts, const MainMenu& menu) {
    const Maker& m = parts.make;
    using namespace logros;
    eng::GameObject* b =
        button(m, menu.panel, "AchievementsButton", kButton, kButtonSize, "button_round", "", "icon_trophy");
    // The round button has no caption of its own, so this label hangs from the menu panel below
    // it: the button ends at 683 and the caption box starts at 688.
    bindText(label(m, menu.panel, "AchievementsButtonTexto", kCaption, "Achievements", misiones::kCaptionSize,
                   kCaptionBox),
             "achievements");
    // Keeps the default dimmer, which is what adds the eng::Panel that firstFocus is set on below;
    // without it that get would have nothing to return.
    eng::GameObject* lista = panel(m, parts.canvas, "AchievementsPanel", kCard, kCardSize);
    bindText(label(m, lista, "AchievementsTitle", kTitle, "Achievements", 54, {440, 80}, look::kInk),
             "achievements");
    // Filled in step, so index i in both lists is the same row.
    std::vector<eng::CompRef<eng::TextLabel>> names, counts;
    for (int i = 0; i < kAchievements; ++i) {
        const float y = kFirstRow + kRowStep * static_cast<float>(i);
        const std::string n = "Achievement" + std::to_string(i + 1);
        // The text box spans 80 to 520 and the count box 530 to 670, so a long name has 440 pixels
        // before it meets the count.
        eng::GameObject* t = label(m, lista, n + "Texto", {300, y}, "", kTextSize, {440, 44}, look::kInk);
        t->get<eng::TextLabel>()->align = eng::TextAlign::Left;
        eng::GameObject* k = label(m, lista, n + "Cuenta", {600, y}, "", kTextSize, {140, 44}, look::kInk);
        names.emplace_back(t->get<eng::TextLabel>());
        counts.emplace_back(k->get<eng::TextLabel>());
    }
    eng::GameObject* cerrarLista =
        button(m, lista, "AchievementsClose", kClose, kCloseSize, "button_round", "", "icon_close");
    cerrarLista->addWith<ActivarDesativar>([&](ActivarDesativar& a) { a.desativar = lista; });
    lista->get<eng::Panel>()->firstFocus = eng::ObjRef(cerrarLista);
    lista->addWith<AchievementsList>([&](AchievementsList& l) {
        l.names = names;
        l.counts = counts;
    });
    // The sound is borrowed from the menu's own object instead of the list, so hiding the list
    // does not hide its source.
    lista->addWith<MissionsBackKey>([&](MissionsBackKey& c) {
        c.audio = eng::CompRef<eng::AudioSource>(menu.backSound->get<eng::AudioSource>());
    });
    b->addWith<ActivarDesativar>([&](ActivarDesativar& a) { a.activar = lista; });
    lista->setActive(false);
    return lista;
}

}  // namespace

// Lays out count bars of equal width across the chart and returns their handles with the base and
// height needed to resize them.
static BarChart barChart(const Maker& m, eng::GameObject* parent, const std::string& name, int count, float base,
                         eng::Color color) {
    using namespace historia;
    BarChart chart;
    chart.baseY = base;
    chart.height = kChartHeight;
    // Each bar takes 70% of its slot and sits in the middle of it. Thirty bars give slots of 18,
    // with the first bar centred at 99 and 12.6 wide; fifty give slots of 10.8.
    const float step = kChartWidth / static_cast<float>(count);
    for (int i = 0; i < count; ++i) {
        const float x = kChartLeft + step * (static_cast<float>(i) + 0.5f);
        // With y down, a 4 high bar centred at base - 2 has its lower edge on the base, so a bar
        // not yet resized shows as a thin stub.
        eng::GameObject* b =
            image(m, parent, name + std::to_string(i + 1), {x, base - 2}, {step * 0.7f, 4}, "", 1);
        b->get<eng::Sprite>()->color = color;
        chart.bars.emplace_back(b);
    }
    // The ink line lies just under the bars, from base to base + 4, and sticks out 5 pixels on
    // each side.
    image(m, parent, name + "Base", {kChartLeft + kChartWidth / 2, base + 2}, {kChartWidth + 10, 4}, "")
        ->get<eng::Sprite>()
        ->color = look::kInk;
    return chart;
}

static eng::GameObject* addStats(SceneParts& parts, const MainMenu& menu) {
    const Maker& m = parts.make;
    using namespace historia;
    eng::GameObject* b =
        button(m, menu.panel, "StatsButton", kButton, kButtonSize, "button_round", "", "icon_chart");
    eng::GameObject* card = panel(m, parts.canvas, "StatsPanel", kCard, kCardSize);
    bindText(label(m, card, "StatsTitle", kTitle, "Your story", 54, {440, 80}, look::kInk), "stats");
    std::vector<eng::CompRef<eng::TextLabel>> lines;
    // Five lines from y 215 to 423; the last box ends at 447, above the first chart's caption at
    // 478.
    for (int i = 0; i < 5; ++i) {
        eng::GameObject* l =
            label(m, card, "StatsLine" + std::to_string(i + 1),
                  {360, kFirstLine + kLineStep * static_cast<float>(i)}, "", kLineSize, {540, 48}, look::kInk);
        l->get<eng::TextLabel>()->align = eng::TextAlign::Left;
        lines.emplace_back(l->get<eng::TextLabel>());
    }
    bindText(label(m, card, "StatsDailyCaption", {360, kDailyCaption}, "Daily bests, last 30 days", 30,
                   {560, 44}, look::kInk),
             "chartDaily");
    // The 30 here and the 50 below repeat the numbers in the captions, so change the bars and the
    // texts together.
    BarChart daily = barChart(m, card, "StatsDailyBar", 30, kDailyBase, kDailyBar);
    bindText(label(m, card, "StatsRunsCaption", {360, kRunsCaption}, "Last 50 runs", 30, {560, 44}, look::kInk),
             "chartRuns");
    BarChart runs = barChart(m, card, "StatsRunBar", 50, kRunsBase, look::kGold);
    eng::GameObject* cerrar =
        button(m, card, "StatsClose", kClose, kCloseSize, "button_round", "", "icon_close");
    cerrar->addWith<ActivarDesativar>([&](ActivarDesativar& a) { a.desativar = card; });
    card->get<eng::Panel>()->firstFocus = eng::ObjRef(cerrar);
    card->addWith<StatsView>([&](StatsView& v) {
        v.lines = lines;
        v.daily = daily;
        v.runs = runs;
    });
    card->addWith<MissionsBackKey>([&](MissionsBackKey& c) {
        c.audio = eng::CompRef<eng::AudioSource>(menu.backSound->get<eng::AudioSource>());
    });
    b->addWith<ActivarDesativar>([&](ActivarDesativar& a) { a.activar = card; });
    card->setActive(false);
    return card;
}

static void addDailyStakes(const Maker& m, eng::GameObject* dailyCard) {
    // Below the card, on the dimmer: the card's own layout stays as it is.
    eng::GameObject* premio =
        label(m, dailyCard, "DailyPrizeText", {360, 1070}, "", look::kSmallSize, {640, 50}, look::kGold);
    eng::GameObject* rachas =
        label(m, dailyCard, "DailyStreakPrizes", {360, 1125}, "", 30, {640, 46}, look::kWhite);
    // Both labels start empty; the component on the daily card holds them to fill in.
    dailyCard->addWith<DailyStakes>([&](DailyStakes& d) {
        d.prize = eng::CompRef<eng::TextLabel>(premio->get<eng::TextLabel>());
        d.streaks = eng::CompRef<eng::TextLabel>(rachas->get<eng::TextLabel>());
    });
}

// Both gameOver and dailyCard may be null: each only drops its own addition, and the three cards
// are still built and returned.
GoalsScreens addMissions(SceneParts& parts, const MainMenu& menu, eng::GameObject* gameOver,
                         eng::GameObject* dailyCard) {
    if (dailyCard) addDailyStakes(parts.make, dailyCard);
    eng::GameObject* achievementsPanel = nullptr;
    eng::GameObject* statsPanel = nullptr;
    const Maker& m = parts.make;
    {
        using namespace misiones;
        eng::GameObject* boton =
            button(m, menu.panel, "MissionsButton", kButton, kButtonSize, "button_round", "", "icon_star");
        bindText(label(m, menu.panel, "MissionsButtonTexto", kCaption, "Missions", kCaptionSize, kCaptionBox),
                 "missions");
        eng::GameObject* card = panel(m, parts.canvas, "MissionsPanel", kCard, kCardSize);
        bindText(label(m, card, "MissionsTitle", kTitle, "Missions", look::kTitleSize, {400, 90}, look::kInk),
                 "missions");
        std::array<MissionRow, kOpenMissions> rows;
        for (std::size_t i = 0; i < rows.size(); ++i)
            rows[i] = missionRow(m, card, "Mission" + std::to_string(i + 1),
                                 kFirstRow + kRowStep * static_cast<float>(i), kBarLeft, kBarWidth);
        eng::GameObject* cerrar =
            button(m, card, "MissionsClose", kClose, kCloseSize, "button_round", "", "icon_close");
        cerrar->addWith<ActivarDesativar>([&](ActivarDesativar& a) { a.desativar = card; });
        // A key or a pad starts on the close button, the one control this card has.
        card->get<eng::Panel>()->firstFocus = eng::ObjRef(cerrar);
        card->addWith<MissionsList>([&](MissionsList& l) { l.rows = rows; });
        card->addWith<MissionsBackKey>([&](MissionsBackKey& c) {
            c.audio = eng::CompRef<eng::AudioSource>(menu.backSound->get<eng::AudioSource>());
        });
        boton->addWith<ActivarDesativar>([&](ActivarDesativar& a) { a.activar = card; });
        card->setActive(false);
        // Built before the gameOver check, so the early return also hands back all three panels.
        achievementsPanel = addAchievements(parts, menu);
        statsPanel = addStats(parts, menu);
        if (!gameOver) return {card, achievementsPanel, statsPanel};

        // The banner takes no taps and is no panel: the card under it keeps
        // its controls and its focus.
        eng::GameObject* box =
            image(m, gameOver, "MissionBanner", banner::kBox, banner::kBoxSize, "panel_small", 5);
        eng::GameObject* titulo = label(m, box, "MissionBannerTitulo", banner::kTitle, "Mission complete!",
                                        banner::kTitleSize, {600, 44}, look::kGold);
        MissionRow row =
            missionRow(m, box, "MissionBannerFila", banner::kRow, banner::kBarLeft, banner::kBarWidth);
        // The sound hangs from the game-over panel and not from the banner box, which is hidden
        // below; hiding the box leaves the source alone.
        eng::GameObject* sonido = m("MissionBannerSonido", gameOver);
        sonido->add<eng::AudioSource>()->clip = "sfx_powerup";
        // The component sits on the game-over panel for the same reason: it must not live on the
        // box that it shows and hides.
        gameOver->addWith<MissionBanner>([&](MissionBanner& b) {
            b.banner = eng::ObjRef(box);
            b.title = eng::CompRef<eng::TextLabel>(titulo->get<eng::TextLabel>());
            b.row = row;
            b.sound = eng::CompRef<eng::AudioSource>(sonido->get<eng::AudioSource>());
        });
        box->setActive(false);
        return {card, achievementsPanel, statsPanel};
    }
}

}  // namespace cumulo::content
