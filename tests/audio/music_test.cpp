// The music controller: its check cadence, the four music states and the fades.
#include <gtest/gtest.h>

#include "audio_fixture.h"
#include "game/audio/control_music.h"
#include "game/game_state.h"

using cumulo::ControlMusic;
using cumulo::game;

namespace {

// Starts fades for the fade tests, away from any controller.
class Host : public eng::Cloneable<Host, eng::Behaviour> {};

// Runs the fade routines by hand on one looping track. The host sits on the same object and owns
// the routines, so its count of running routines tells when a fade has ended.
class FadeTest : public cumulo_test::AudioTest {
protected:
    void SetUp() override {
        AudioTest::SetUp();
        eng::GameObject* o = scene().create("Pista");
        track = o->add<eng::AudioSource>();
        track->clip = "music_run";
        track->loop = true;
        host = o->add<Host>();
        step();  // begin the scene; later fades see a full frame time
    }
    eng::AudioSource* track = nullptr;
    Host* host = nullptr;
};

TEST_F(FadeTest, FadeInRisesFromSilenceToHalfInTwoAndAHalfSeconds) {
    track->volume = 0.9f;  // a louder scene volume still ends at half
    // The second argument is the time a full rise from 0 to 1 would take. At 1/5 a second and 60
    // frames a second each frame adds 1/300, so half volume comes after 150 rises, or 2.5 seconds.
    host->startRoutine(ControlMusic::FadeIn(eng::CompRef<eng::AudioSource>(track), 5));
    EXPECT_TRUE(track->isPlaying());
    // The first rise happens in the starting frame.
    EXPECT_NEAR(track->volume, kDt / 5, 1e-6);
    // 144 frames on top of the rise made at the start give 145/300, about 0.483, just short of the
    // end.
    run(2.4);
    EXPECT_GT(track->volume, 0.47f);
    EXPECT_LT(track->volume, 0.5f);
    // Nine more frames pass the 150th rise. The exact comparison holds because the fade ends on
    // 0.5 itself and not on a sum of rounded steps.
    run(0.15);
    EXPECT_EQ(track->volume, 0.5f);
    run(3);
    EXPECT_EQ(track->volume, 0.5f);
    EXPECT_TRUE(track->isPlaying());
    EXPECT_EQ(host->runningRoutines(), 0u);
}

TEST_F(FadeTest, FadeOutLastsOneSecondFromAnyVolumeAndRestoresIt) {
    // The fall is a share of the starting volume, so a quiet track takes as long to go silent as a
    // loud one.
    for (float start : {0.5f, 0.25f, 1.0f, 0.01f}) {
        SCOPED_TRACE(start);
        track->volume = start;
        track->play();
        host->startRoutine(ControlMusic::FadeOut(eng::CompRef<eng::AudioSource>(track), 1));
        // 0.95 seconds round to 57 whole frames. With the drop made inside startRoutine that is 58
        // of the 60 drops, so a start of 0.5 has come down to about 0.017.
        run(0.95);
        EXPECT_TRUE(track->isPlaying());
        EXPECT_NEAR(track->volume, start * (1 - 58 * kDt), 1e-4);
        run(0.05 + 2 * kDt);
        EXPECT_FALSE(track->isPlaying());
        // The volume goes back to its old value once the track has stopped, so the next plain
        // play() is not silent.
        EXPECT_EQ(track->volume, start);
        EXPECT_EQ(host->runningRoutines(), 0u);
    }
}

TEST_F(FadeTest, FadeOutOfSilentTrackStopsAtOnce) {
    track->volume = 0;
    track->play();
    // No step follows: with nothing to lower, the routine reaches its end within the startRoutine
    // call.
    host->startRoutine(ControlMusic::FadeOut(eng::CompRef<eng::AudioSource>(track), 1));
    EXPECT_FALSE(track->isPlaying());
    EXPECT_EQ(track->volume, 0);
}

TEST_F(FadeTest, FadeOutOfStoppedTrackRunsItsCourseAndKeepsVolume) {
    track->volume = 0.5f;
    host->startRoutine(ControlMusic::FadeOut(eng::CompRef<eng::AudioSource>(track), 1));
    // 30 frames and the starting drop make 31 drops: 0.5 * (1 - 31/60) is about 0.242, hence the
    // tolerance of 0.01 around a quarter. The routine goes by the volume and does not look at
    // whether the track plays.
    run(0.5);
    EXPECT_EQ(host->runningRoutines(), 1u);
    EXPECT_NEAR(track->volume, 0.25f, 0.01f);
    run(0.6);
    EXPECT_EQ(host->runningRoutines(), 0u);
    EXPECT_FALSE(track->isPlaying());
    EXPECT_EQ(track->volume, 0.5f);
}

TEST_F(FadeTest, FadesStandStillWhilePaused) {
    track->volume = 0.5f;
    track->play();
    host->startRoutine(ControlMusic::FadeOut(eng::CompRef<eng::AudioSource>(track), 1));
    run(0.5);
    float v = track->volume;
    engine.time().timeScale = 0;
    // Five seconds' worth of frames, far more than the half second the fade still needs, so a fade
    // that counted real frames would have finished here.
    step(300);
    EXPECT_EQ(track->volume, v);
    EXPECT_TRUE(track->isPlaying());
    engine.time().timeScale = 1;
    run(0.6);
    EXPECT_FALSE(track->isPlaying());
}

TEST_F(FadeTest, TrackDestroyedMidFadeEndsTheRoutine) {
    eng::GameObject* other = scene().create("Otra");
    auto* a = other->add<eng::AudioSource>();
    a->volume = 0.5f;
    a->play();
    // The routine belongs to the host on another object, so destroying the track's object does not
    // take the routine with it. It has to notice the dead reference by itself and end.
    host->startRoutine(ControlMusic::FadeIn(eng::CompRef<eng::AudioSource>(a), 5));
    step();
    other->destroy();
    step(2);
    EXPECT_EQ(host->runningRoutines(), 0u);
}

// ---- the controller --------------------------------------------------------

class MusicTest : public cumulo_test::AudioTest {
protected:
    // No frame is stepped here, so each test decides what state the controller meets in its first
    // check.
    void SetUp() override {
        AudioTest::SetUp();
        eng::GameObject* root = scene().create("ControlMusica");
        menu = track(root, "MusicaMenu", "music_menu");
        jugar = track(root, "MusicaJugando", "music_run");
        jefe = track(root, "MusicaJefe", "music_boss");
        cm = root->addWith<ControlMusic>([&](ControlMusic& c) {
            c.audioMenu = eng::CompRef<eng::AudioSource>(menu);
            c.audioJugando = eng::CompRef<eng::AudioSource>(jugar);
            c.audioJefe = eng::CompRef<eng::AudioSource>(jefe);
        });
    }
    eng::AudioSource* track(eng::GameObject* root, const std::string& name, const std::string& clip) {
        auto* a = scene().create(name, root)->add<eng::AudioSource>();
        a->clip = clip;
        a->loop = true;
        // The same level a fade in ends at, so 0.5 later means either a finished rise or a volume
        // put back after a fade out.
        a->volume = 0.5f;
        return a;
    }
    // Past the first three seconds: from here on a check runs nearly every frame.
    void settle() { run(6); }

    eng::AudioSource *menu = nullptr, *jugar = nullptr, *jefe = nullptr;
    ControlMusic* cm = nullptr;
};

TEST_F(MusicTest, MenuTrackFadesInOnTheFirstFrame) {
    step();
    EXPECT_TRUE(menu->isPlaying());
    EXPECT_NEAR(menu->volume, kDt / 5, 1e-6);
    EXPECT_FALSE(jugar->isPlaying());
    EXPECT_FALSE(jefe->isPlaying());
    // 152 frames, two more than the 150 rises the fade needs.
    run(2.5 + 2 * kDt);
    EXPECT_EQ(menu->volume, 0.5f);
    // The other two were faded out without playing: untouched volumes, silent.
    EXPECT_FALSE(jugar->isPlaying());
    EXPECT_FALSE(jefe->isPlaying());
    EXPECT_EQ(jugar->volume, 0.5f);
    EXPECT_EQ(jefe->volume, 0.5f);
}

TEST_F(MusicTest, NoCheckRunsForThreeSecondsAfterTheFirstFrame) {
    step();
    game().configEstatic.ismusica = false;
    // Each frame books its check three seconds ahead, so after the first frame's own check nothing
    // reads the setting until those bookings fall due. 2.9 seconds is just before that, and the
    // 0.2 that follow carry it past.
    run(2.9);
    EXPECT_TRUE(menu->isPlaying());
    run(0.2);
    EXPECT_FALSE(menu->isPlaying());
    // From now on the checks come every frame.
    game().configEstatic.ismusica = true;
    step(2);
    EXPECT_TRUE(menu->isPlaying());
}

TEST_F(MusicTest, MenuToRunSwapsTracks) {
    settle();
    game().partidaActual.jugando = true;
    // Two frames leave room for one check and the fades it starts. The new track has then risen at
    // most 2/300, under the 0.01 tested below.
    step(2);
    EXPECT_TRUE(jugar->isPlaying());
    EXPECT_LT(jugar->volume, 0.01f);
    EXPECT_TRUE(menu->isPlaying());  // fading out
    run(1.0 + 2 * kDt);
    EXPECT_FALSE(menu->isPlaying());
    EXPECT_EQ(menu->volume, 0.5f);
    // With the 64 frames already run this makes 154, past the 150 of the rise.
    run(1.5);
    EXPECT_EQ(jugar->volume, 0.5f);
    EXPECT_FALSE(jefe->isPlaying());
}

TEST_F(MusicTest, BossComesAndGoes) {
    game().partidaActual.jugando = true;
    settle();
    // Both must hold before the boss arrives, or the fade out checked below would start from a
    // half-risen track.
    ASSERT_TRUE(jugar->isPlaying());
    ASSERT_EQ(jugar->volume, 0.5f);

    game().partidaActual.isJefe = true;
    step(2);
    EXPECT_TRUE(jefe->isPlaying());
    run(1.0 + 2 * kDt);
    EXPECT_FALSE(jugar->isPlaying());
    // Checks keep coming in nearly every frame of this stretch; none of them may start the run
    // track again or restart the boss fade.
    run(3);
    // A boss present keeps the run track silent.
    EXPECT_FALSE(jugar->isPlaying());
    EXPECT_EQ(jefe->volume, 0.5f);

    game().partidaActual.isJefe = false;
    step(2);
    EXPECT_TRUE(jugar->isPlaying());
    run(1.0 + 2 * kDt);
    EXPECT_FALSE(jefe->isPlaying());
    run(2);
    EXPECT_EQ(jugar->volume, 0.5f);
    EXPECT_FALSE(menu->isPlaying());
}

TEST_F(MusicTest, LeavingTheRunBringsBackTheMenuTrack) {
    game().partidaActual.jugando = true;
    game().partidaActual.isJefe = true;
    settle();
    ASSERT_TRUE(jefe->isPlaying());
    // Both flags drop in the same frame, so the controller goes from boss straight to menu and the
    // run track must not start on the way.
    game().partidaActual.jugando = false;
    game().partidaActual.isJefe = false;
    step(2);
    EXPECT_TRUE(menu->isPlaying());
    run(1.0 + 2 * kDt);
    EXPECT_FALSE(jugar->isPlaying());
    EXPECT_FALSE(jefe->isPlaying());
    run(2);
    EXPECT_EQ(menu->volume, 0.5f);
}

TEST_F(MusicTest, MusicOffStopsWithoutFadeAndOnFadesInFromSilence) {
    settle();
    game().configEstatic.ismusica = false;
    step(2);
    EXPECT_FALSE(menu->isPlaying());
    // A fade would already show: two drops from 0.5 would leave about 0.483.
    EXPECT_EQ(menu->volume, 0.5f);  // stopped at once, not faded
    run(2);
    EXPECT_FALSE(menu->isPlaying());
    game().configEstatic.ismusica = true;
    step(2);
    EXPECT_TRUE(menu->isPlaying());
    EXPECT_LT(menu->volume, 0.01f);
}

TEST_F(MusicTest, MusicOffDuringBossLeavesTheBossTrack) {
    // A boss counts only as part of a run here, so both flags are set before the first check.
    game().partidaActual.jugando = true;
    game().partidaActual.isJefe = true;
    settle();
    ASSERT_TRUE(jefe->isPlaying());
    game().configEstatic.ismusica = false;
    step(2);
    EXPECT_TRUE(jefe->isPlaying());
    EXPECT_FALSE(jugar->isPlaying());
    EXPECT_FALSE(menu->isPlaying());
}

TEST_F(MusicTest, BossDuringRunFadeInMovesRunVolumeByBothFades) {
    settle();
    game().partidaActual.jugando = true;
    // Still rising, and past the second in which the menu and boss tracks fade out.
    run(1.5);
    // About 90 rises of 1/300, so close to 0.3. It must be above 0.2, because the fall takes this
    // much a second while the rise still adds 0.2; at or below that the track would never reach
    // silence.
    float start = jugar->volume;
    ASSERT_GT(start, 0.25f);
    ASSERT_LT(start, 0.35f);
    game().partidaActual.isJefe = true;
    step();  // this frame's check starts the boss fade in and the run fade out
    EXPECT_TRUE(jefe->isPlaying());
    float v0 = jugar->volume;
    // Measured over a frame in which both fades run. The tight tolerance also fixes the order: the
    // fall takes its starting volume before that frame's rise, since one rise more would shift the
    // result by about 0.00006.
    step();
    // Each frame: +1/5 of a frame from the rise, -start of a frame from the fall.
    EXPECT_NEAR(jugar->volume - v0, kDt * (0.2f - start), 1e-6f);
    // The fall wins: about start / (start - 0.2) seconds to silence.
    run(2.5);
    EXPECT_TRUE(jugar->isPlaying());
    run(1.0);
    EXPECT_FALSE(jugar->isPlaying());
    run(3);
    EXPECT_FALSE(jugar->isPlaying());  // the boss is present: the run track stays silent
    EXPECT_EQ(jefe->volume, 0.5f);
}

TEST_F(MusicTest, PauseRunsNoCheckAndQueuesNothing) {
    settle();
    engine.time().timeScale = 0;
    step();
    // Counted when the game already stands still, so any check booked or run during the pause
    // would change the number.
    std::size_t pending = engine.invocations().size();
    game().configEstatic.ismusica = false;
    // Twenty seconds of frames, well over the three-second delay of a check.
    step(1200);
    EXPECT_TRUE(menu->isPlaying());
    EXPECT_EQ(menu->volume, 0.5f);
    EXPECT_EQ(engine.invocations().size(), pending);
    engine.time().timeScale = 1;
    // Checks booked before the pause fall due again at once, and the changed setting is seen
    // within these frames.
    step(3);
    EXPECT_FALSE(menu->isPlaying());
}

TEST_F(MusicTest, SteadyPlayKeepsAFewSecondsOfChecksQueued) {
    settle();
    // One re-check per frame of the last three seconds, no more.
    EXPECT_LE(engine.invocations().size(), 3u * 60u + 2u);
    // One check is booked and one falls due per frame, so the queue levels off near 3 * 60 = 180.
    // A lower count would mean that frames go by without booking one.
    EXPECT_GE(engine.invocations().size(), 3u * 60u - 2u);
}

TEST_F(MusicTest, MissingTracksAreSkipped) {
    // Cleared before the first frame, so even the first check meets the empty references. The test
    // then goes through menu, run with boss, and music off, each of which would touch a missing
    // track.
    cm->audioJefe = nullptr;
    cm->audioJugando = nullptr;
    step();
    game().partidaActual.jugando = true;
    game().partidaActual.isJefe = true;
    settle();
    game().configEstatic.ismusica = false;
    step(2);
    EXPECT_FALSE(menu->isPlaying());
}

}  // namespace
