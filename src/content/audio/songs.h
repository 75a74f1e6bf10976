// The three music tracks. Each renders one loop into a wrapping bus.
#pragma once

#include "content/audio/dsp.h"

namespace cumulo::synth::detail {

constexpr double kMenuBpm = 100, kRunBpm = 140, kBossBpm = 150;
constexpr int kMenuBars = 12, kRunBars = 16, kBossBars = 16;
constexpr double kMenuSeconds = kMenuBars * 4 * 60.0 / kMenuBpm;
constexpr double kRunSeconds = kRunBars * 4 * 60.0 / kRunBpm;
constexpr double kBossSeconds = kBossBars * 4 * 60.0 / kBossBpm;

void renderMenu(Bus& out);
void renderRun(Bus& out);
void renderBoss(Bus& out);

}  // namespace cumulo::synth::detail
