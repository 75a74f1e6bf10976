# The browser build (emcmake). CUMULO_WEB_PREFIX holds SDL2, its image, mixer
# and font libraries, FreeType, and nlohmann/json's headers, as scripts/web
# prepares them.
set(CUMULO_WEB_PREFIX "" CACHE PATH "Prefix of the web libraries (scripts/web makes it)")
if(NOT EXISTS "${CUMULO_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "CUMULO_WEB_PREFIX does not hold the web libraries; build through scripts/web --build")
endif()
set(CUMULO_TESTS OFF CACHE BOOL "" FORCE)
set(CUMULO_BENCH OFF CACHE BOOL "" FORCE)
set(CUMULO_FUZZ OFF CACHE BOOL "" FORCE)

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE "${CUMULO_WEB_PREFIX}/include")

add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_include_directories(PkgConfig::SDL2 INTERFACE "${CUMULO_WEB_PREFIX}/include/SDL2")
set(_l "${CUMULO_WEB_PREFIX}/lib")
target_link_libraries(PkgConfig::SDL2 INTERFACE "${_l}/libSDL2_ttf.a" "${_l}/libfreetype.a" "${_l}/libSDL2_image.a"
  "${_l}/libSDL2.a")

# Script errors travel as C++ exceptions.
add_compile_options(-fexceptions)
# Its libc++ has only <experimental/coroutine> (see src/engine/coroutine.h); clang 14 warns it is going away.
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)

function(cumulo_web_page)
  set(web ${CMAKE_SOURCE_DIR}/src/platform/web)
  add_executable(cumulo src/app/web_main.cpp)
  target_compile_options(cumulo PRIVATE ${CUMULO_WARNINGS})
  target_link_libraries(cumulo PRIVATE cumulo_app)
  # The game's files sit where the desktop build finds them: the sprites and
  # texts at /assets, the fonts at Debian's DejaVu folder.
  set(fonts ${CMAKE_BINARY_DIR}/web-fonts)
  file(MAKE_DIRECTORY ${fonts})
  foreach(f DejaVuSans.ttf DejaVuSans-Bold.ttf)
    configure_file(/usr/share/fonts/truetype/dejavu/${f} ${fonts}/${f} COPYONLY)
  endforeach()
  target_link_options(cumulo PRIVATE
    -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
    -sEXPORTED_FUNCTIONS=_main,_cumulo_command,_cumulo_back,_cumulo_pump,_cumulo_page_hidden,_cumulo_text,_cumulo_cover,_cumulo_sound_allowed,_malloc,_free
    -sEXPORTED_RUNTIME_METHODS=ccall,FS -sFORCE_FILESYSTEM=1 -lidbfs.js
    "SHELL:--js-library ${web}/library.js"
    "SHELL:--pre-js ${web}/pre.js"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
    "SHELL:--preload-file ${fonts}@/usr/share/fonts/truetype/dejavu")
  set_target_properties(cumulo PROPERTIES SUFFIX ".js"
    LINK_DEPENDS "${web}/pre.js;${web}/library.js")
endfunction()
