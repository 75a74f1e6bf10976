// JavaScript the game's code links against.
mergeInto(LibraryManager.library, {
  // SDL's sound code (newer than this emscripten) calls these helpers, which
  // this emscripten links only when something depends on them.
  cumulo_js_link_sdl_helpers__deps: ["$autoResumeAudioContext", "$dynCall"],
  cumulo_js_link_sdl_helpers: function () {},
});
