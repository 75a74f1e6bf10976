/*
 * Hands what the game asks of the machine first to the headless platform, which records it, and
 * then to the page through small JavaScript functions. Input has one source per call: the
 * console's queue while scripted, otherwise the window. The page's own hooks are looked for at
 * each call, and a page without them does nothing.
 */
#include "platform/web/web_platform.h"

#include <emscripten.h>

#include "engine/log.h"

// clang-format off
EM_JS(void, cumulo_js_open_url, (const char* url), {
    window.open(UTF8ToString(url), "_blank", "noopener,noreferrer");
});

EM_JS(void, cumulo_js_keep_screen_on, (int on), {
    if (window.cumulo && window.cumulo.keepScreenOn) window.cumulo.keepScreenOn(!!on);
});

EM_JS(void, cumulo_js_leave, (), {
    if (window.cumulo && window.cumulo.leave) window.cumulo.leave();
});

EM_JS(void, cumulo_js_flush_storage, (), {
    if (Module.cumuloFlush) Module.cumuloFlush();
});
// clang-format on

extern "C" void cumulo_js_link_sdl_helpers();

namespace plat {

void WebPlatform::pollInput(eng::InputState& in) {
    if (scripted) {
        HeadlessPlatform::pollInput(in);
        return;
    }
    window_.pollInput(in);
}

void WebPlatform::openUrl(const std::string& url) {
    HeadlessPlatform::openUrl(url);
    // By now the address is recorded, so a refused one is in the record too.
    if (!isWebAddress(url)) {
        eng::debugLog("openUrl: not a web address, not opened: " + url);
        return;
    }
    cumulo_js_open_url(url.c_str());
}

void WebPlatform::keepScreenOn(bool on) {
    HeadlessPlatform::keepScreenOn(on);
    cumulo_js_keep_screen_on(on ? 1 : 0);
}

void WebPlatform::quit() {
    HeadlessPlatform::quit();
    cumulo_js_leave();
}

void flushStorage() { cumulo_js_flush_storage(); }

WebPlatform::WebPlatform() { cumulo_js_link_sdl_helpers(); }

}  // namespace plat
