# Every external library, found once; modules link only the targets they use.
find_package(PkgConfig REQUIRED)

function(qk_pkg name)
  pkg_check_modules(${name} REQUIRED IMPORTED_TARGET GLOBAL ${ARGN})
endfunction()

qk_pkg(avformat libavformat)
qk_pkg(avcodec libavcodec)
qk_pkg(avutil libavutil)
qk_pkg(avfilter libavfilter)
qk_pkg(swscale libswscale)
qk_pkg(swresample libswresample)
qk_pkg(sdl sdl)
qk_pkg(plist libplist-2.0)
qk_pkg(uchardet uchardet)
qk_pkg(fontconfig fontconfig)
qk_pkg(ebur128 libebur128)
qk_pkg(udev libudev)
qk_pkg(xcb xcb xcb-keysyms)

find_package(Threads REQUIRED)
find_package(spdlog REQUIRED)
find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets OpenGL OpenGLWidgets Concurrent Network)
find_package(Qt6 QUIET COMPONENTS Multimedia MultimediaWidgets)
# QTest for the window tests.
find_package(Qt6 REQUIRED COMPONENTS Test)

# SimpleIni is header-only.
find_path(SIMPLEINI_INCLUDE_DIR SimpleIni.h REQUIRED)
add_library(simpleini INTERFACE IMPORTED GLOBAL)
target_include_directories(simpleini INTERFACE ${SIMPLEINI_INCLUDE_DIR})

find_program(QK_FFMPEG_PROGRAM ffmpeg REQUIRED)
find_program(QK_FFPROBE_PROGRAM ffprobe REQUIRED)
