#include "game/game_state.h"

#include <cstdio>
#include <cstdlib>

namespace cumulo {

namespace {
GameState* g_current = nullptr;
}  // namespace

GameState::GameState() : previous_(g_current) { g_current = this; }

GameState::~GameState() {
    // Unlink from the chain of nested states, whatever the order they go in.
    if (g_current == this) {
        g_current = previous_;
        return;
    }
    for (GameState* s = g_current; s; s = s->previous_)
        if (s->previous_ == this) {
            s->previous_ = previous_;
            return;
        }
}

GameState* GameState::current() { return g_current; }

GameState& game() {
    if (!g_current) {
        std::fputs("cumulo: the game state is used with no GameState alive\n", stderr);
        std::abort();
    }
    return *g_current;
}

}  // namespace cumulo
