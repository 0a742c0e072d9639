# The web build (emscripten): the libraries the desktop takes from the system come from the prefix
# tools/web fills (SDL2 and Bullet built from Debian's sources), or header-only from /usr/include
# through links, so that no other system header leaks into the build.
set(INKBRAWL_WEB_PREFIX "" CACHE STRING "Prefixes of SDL2 and Bullet built for the web (tools/web sets them)")
option(INKBRAWL_WEB_TESTS "Build the unit tests as wasm for node" OFF)

set(ENV{PKG_CONFIG_LIBDIR} "")
foreach(prefix ${INKBRAWL_WEB_PREFIX})
  set(ENV{PKG_CONFIG_LIBDIR} "$ENV{PKG_CONFIG_LIBDIR}:${prefix}/lib/pkgconfig")
endforeach()
set(ENV{PKG_CONFIG_PATH} "")
# pkg-config's answers are cached: new prefixes (a library built again with other flags) ask again.
if(NOT INKBRAWL_WEB_PREFIX STREQUAL "${INKBRAWL_WEB_PREFIX_FOUND}")
  unset(__pkg_config_checked_BULLET CACHE)
  unset(__pkg_config_checked_SDL2 CACHE)
  set(INKBRAWL_WEB_PREFIX_FOUND "${INKBRAWL_WEB_PREFIX}" CACHE INTERNAL "")
endif()
find_package(PkgConfig REQUIRED)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
# The libraries are found by name in their prefixes.
set_property(TARGET PkgConfig::BULLET APPEND PROPERTY INTERFACE_LINK_DIRECTORIES ${BULLET_LIBRARY_DIRS})
set_property(TARGET PkgConfig::SDL2 APPEND PROPERTY INTERFACE_LINK_DIRECTORIES ${SDL2_LIBRARY_DIRS})

# Header-only libraries from the system, each through its own link.
set(WEB_HEADERS ${CMAKE_BINARY_DIR}/web-headers)
file(MAKE_DIRECTORY ${WEB_HEADERS})
foreach(dir nlohmann glm fmt stb)
  if(NOT EXISTS ${WEB_HEADERS}/${dir})
    file(CREATE_LINK /usr/include/${dir} ${WEB_HEADERS}/${dir} SYMBOLIC)
  endif()
endforeach()
add_library(web_headers INTERFACE)
target_include_directories(web_headers SYSTEM INTERFACE ${WEB_HEADERS} ${CMAKE_SOURCE_DIR}/web/include)
target_compile_definitions(web_headers INTERFACE FMT_HEADER_ONLY)

add_compile_options(-fexceptions -msimd128 -msse2 -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)

set(INKBRAWL_PLATFORM_LIBS PkgConfig::BULLET PkgConfig::SDL2 web_headers)

# The unit tests run under node with the real file system, so that they find the content and
# their temporary folders as on the desktop.
# -O1 at link: wasm-opt at full strength costs more time than the tests save.
set(INKBRAWL_WEB_TEST_LINK_OPTIONS -O1 -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1
  -sWASM_ASYNC_COMPILATION=0 -sENVIRONMENT=node)

if(INKBRAWL_WEB_TESTS)
  # Debian's googletest sources, built with the web toolchain.
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  # googletest names its targets GTest::... itself.
  foreach(t gtest gmock gtest_main)
    if(NOT TARGET GTest::${t})
      add_library(GTest::${t} ALIAS ${t})
    endif()
  endforeach()
endif()

# The game's page: our own index.html and the game's script, its wasm and its data.
function(inkbrawl_web_app target)
  set(fonts ${CMAKE_BINARY_DIR}/web-fonts)
  # Audio resumes on the first tap only with these in (their "$" names stay out of the shell).
  file(WRITE ${CMAKE_BINARY_DIR}/web-library-funcs.json "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
  set_target_properties(${target} PROPERTIES OUTPUT_NAME inkbrawl SUFFIX ".js")
  target_link_options(${target} PRIVATE
    -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sFULL_ES3=0
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
    # Function names stay in, so that a fault in the field reports a readable stack.
    --profiling-funcs
    -sENVIRONMENT=web -sEXPORTED_RUNTIME_METHODS=[ENV,FS,ccall]
    -sEXPORTED_FUNCTIONS=[_main,_ink_web_page_hidden,_ink_web_frame_work_ms,_ink_web_marked_frames,_ink_web_marked_frame_work_ms,_ink_web_marked_frame_work_mean_ms]
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/web-library-funcs.json
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content/data@/content/data"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content/gestures@/content/gestures"
    "SHELL:--preload-file ${fonts}@/usr/share/fonts/truetype/dejavu")
  # The two fonts, cut down to the letters the game can show.
  add_custom_command(OUTPUT ${fonts}/DejaVuSans.ttf ${fonts}/DejaVuSans-Bold.ttf
    COMMAND ${CMAKE_COMMAND} -E make_directory ${fonts}
    COMMAND ${CMAKE_SOURCE_DIR}/web/subset-fonts ${CMAKE_SOURCE_DIR} ${fonts}
    DEPENDS ${CMAKE_SOURCE_DIR}/web/subset-fonts
    COMMENT "Cutting the fonts down to the game's letters")
  add_custom_target(web_fonts DEPENDS ${fonts}/DejaVuSans.ttf ${fonts}/DejaVuSans-Bold.ttf)
  add_dependencies(${target} web_fonts)
  file(GLOB_RECURSE web_content CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/data/* ${CMAKE_SOURCE_DIR}/content/gestures/*)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${web_content})
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/index.html ${CMAKE_BINARY_DIR}/index.html)
endfunction()
