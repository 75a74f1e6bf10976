// JavaScript the game's code links against.
mergeInto(LibraryManager.library, {
  // SDL's sound code (newer than this emscripten) calls these helpers, which
  // this emscripten links only when something depends on them.
  cumulo_js_link_sdl_helpers__deps: ["$autoResumeAudioContext", "$dynCall"],
  cumulo_js_link_sdl_helpers: function () {},
  // The pixel ratio SDL sizes the canvas by: the device's, or less on a
  // device that cannot keep up (the page's render scale, see loader.js).
  emscripten_get_device_pixel_ratio: function () {
    if (Module.cumuloPixelRatio) return Module.cumuloPixelRatio();
    return window.devicePixelRatio || 1.0;
  },
});
