#pragma once
// Draws a draw list into an SDL_Renderer: each item becomes one SDL call.
#include <cstdint>
#include <vector>

#include "platform/render/draw_list.h"

#include <SDL_rect.h>

struct SDL_Renderer;
struct SDL_Texture;

namespace plat {

// One drawing call as SDL is asked for it, so that the same frame can be
// replayed through bare SDL calls for comparison.
struct DrawCall {
    SDL_Texture* tex = nullptr;  // null: a filled rectangle in the colour
    bool hasSrc = false;
    SDL_Rect src{};
    SDL_FRect dst{};
    double angle = 0;
    bool ex = false;  // drawn with SDL_RenderCopyExF
    bool hasCenter = false;
    SDL_FPoint center{};
    int flip = 0;
    int blend = 0;  // SDL_BlendMode
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
};

class SdlDrawer final : public DrawSink {
public:
    explicit SdlDrawer(SDL_Renderer* r) : r_(r) {}
    ~SdlDrawer() override;
    SdlDrawer(const SdlDrawer&) = delete;
    SdlDrawer& operator=(const SdlDrawer&) = delete;

    // A frame's items, drawn as they come: begin(), then add() for each.
    // Picture and Text items carry SDL_Texture handles.
    void begin() { counts_ = Counts{}; }
    void add(const DrawItem& d) override;
    void draw(const std::vector<DrawItem>& list) {
        begin();
        for (const DrawItem& d : list) add(d);
    }

    struct Counts {
        int spritesDrawn = 0;
        int labelsDrawn = 0;
        int placeholders = 0;
    };
    // Of the frame since begin().
    const Counts& counts() const { return counts_; }

    // While set, every call of draw() is appended here too (nullptr: off).
    void recordInto(std::vector<DrawCall>* list) { record_ = list; }
    // One call through plain SDL functions: what draw() does for each item.
    static void issue(SDL_Renderer* r, const DrawCall& c);

private:
    SDL_Texture* placeholderTexture();

    SDL_Renderer* r_;
    SDL_Texture* placeholder_ = nullptr;
    std::vector<DrawCall>* record_ = nullptr;
    Counts counts_;
};

}  // namespace plat
