# The browser build: the same engine, game and app, compiled by Emscripten against the libraries that
# scripts/web-libs.sh built into SHADOWSTEP_WEB_PREFIX, and linked into a page (html, js, wasm, data).
if(NOT SHADOWSTEP_WEB_PREFIX)
  message(FATAL_ERROR "set SHADOWSTEP_WEB_PREFIX to the prefix scripts/web-libs.sh prints (make web does)")
endif()
set(prefix "${SHADOWSTEP_WEB_PREFIX}")

# Exceptions are caught (a bad saved value, a failed job), so they must be on everywhere. The page is
# built without threads, so any static host serves it: shared memory would need the two cross-origin
# isolation headers. The platform's workers run on the main thread there (WorkMode::MainThread).
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine "SHELL:-include ${CMAKE_SOURCE_DIR}/engine/core/StdCompat.h")
add_link_options(-fexceptions)

# Header-only libraries come from the host's packages; a folder of links keeps the rest of the host's
# include tree out of the cross build.
set(host_headers "${CMAKE_BINARY_DIR}/host-headers")
file(MAKE_DIRECTORY "${host_headers}/GL")
foreach(link glm nlohmann KHR)
  file(CREATE_LINK "/usr/include/${link}" "${host_headers}/${link}" SYMBOLIC)
endforeach()
file(CREATE_LINK "/usr/include/GL/glcorearb.h" "${host_headers}/GL/glcorearb.h" SYMBOLIC)

function(web_library target)
  cmake_parse_arguments(L "" "" "INCLUDES;LIBS;LINK" ${ARGN})
  add_library(${target} INTERFACE IMPORTED)
  set(libs)
  foreach(lib ${L_LIBS})
    list(APPEND libs "${prefix}/lib/lib${lib}.a")
  endforeach()
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${L_INCLUDES}"
                                             INTERFACE_LINK_LIBRARIES "${libs};${L_LINK}")
endfunction()

web_library(glm::glm INCLUDES "${host_headers}")
web_library(nlohmann_json::nlohmann_json INCLUDES "${host_headers}")
web_library(Threads::Threads)
web_library(SDL2::SDL2 INCLUDES "${prefix}/include;${prefix}/include/SDL2" LIBS SDL2)
web_library(PkgConfig::SDL2X INCLUDES "${prefix}/include;${prefix}/include/SDL2"
            LIBS SDL2_mixer SDL2_image SDL2_ttf freetype png16 z)
web_library(OpenGL::GL INCLUDES "${host_headers}" LINK "-sMIN_WEBGL_VERSION=2;-sMAX_WEBGL_VERSION=2")
web_library(SQLite::SQLite3 INCLUDES "${prefix}/include" LIBS sqlite3)
web_library(PkgConfig::BULLET INCLUDES "${prefix}/include/bullet" LIBS BulletCollision LinearMath)
# The desktop's libnotify has a browser counterpart in a Web*.cpp file; FFmpeg's decoders are linked in,
# since the page loads no modules, and its HTTP goes through the browser's fetch.
web_library(PkgConfig::FFMPEG INCLUDES "${prefix}/include" LIBS avformat avcodec swscale avutil)
web_library(PkgConfig::LIBNOTIFY)
list(APPEND CMAKE_FIND_ROOT_PATH "${prefix}")
set(ENV{PKG_CONFIG_LIBDIR} "${prefix}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
find_package(PkgConfig REQUIRED)
set(RECAST_LIB "${prefix}/lib/libRecast.a")
set(DETOUR_LIB "${prefix}/lib/libDetour.a")
set(RECAST_INCLUDE "${prefix}/include/recastnavigation")

# The layer check reads the host's package lists; the native build runs it on the same sources.
function(shadowstep_check_layers target)
endfunction()

set(SHADOWSTEP_ASSETS_DIR "/assets")
add_subdirectory(engine)
add_subdirectory(game)
add_subdirectory(app)

set(page_dir "${CMAKE_SOURCE_DIR}/web")
set_target_properties(shadowstep PROPERTIES OUTPUT_NAME index SUFFIX ".html"
                                            RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}")
set_property(TARGET shadowstep APPEND PROPERTY LINK_DEPENDS "${page_dir}/shell.html;${page_dir}/page.js;${page_dir}/library.js;${page_dir}/platform.js")
target_link_options(shadowstep PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sFETCH=1 -lidbfs.js -sEXIT_RUNTIME=0 -sMINIFY_HTML=0
  "--js-library=${page_dir}/library.js" "--js-library=${page_dir}/platform.js"
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=shadowstep_sdl_helpers
  -sEXPORTED_RUNTIME_METHODS=FS,IDBFS,ENV,UTF8ToString,addRunDependency,removeRunDependency
  -sENVIRONMENT=web --shell-file "${page_dir}/shell.html" --pre-js "${page_dir}/page.js"
  "--preload-file=${CMAKE_SOURCE_DIR}/assets@/assets"
  "--preload-file=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf@/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
  "--preload-file=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf@/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf")
# The HTTP client's fetch helpers. Each --js-library is one word ("--js-library=FILE"): CMake drops a
# repeated option, even inside "SHELL:", which would leave the file alone on the linker's command line.
target_link_options(shadowstep PRIVATE "--js-library=${page_dir}/fetch.js")
