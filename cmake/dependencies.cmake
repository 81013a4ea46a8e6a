# Every library comes from Debian. A missing one stops the configure step with the package to install.
find_package(PkgConfig QUIET)
if(NOT PkgConfig_FOUND)
  message(FATAL_ERROR "pkg-config is missing: install the Debian package 'pkg-config' (or run scripts/setup.sh)")
endif()

macro(kovrune_need var module debian_package)
  pkg_check_modules(${var} QUIET IMPORTED_TARGET ${module})
  if(NOT ${var}_FOUND)
    message(FATAL_ERROR "${module} is missing: install the Debian package '${debian_package}' (or run scripts/setup.sh)")
  endif()
endmacro()

kovrune_need(SDL2 sdl2 libsdl2-dev)
kovrune_need(SDL2_TTF SDL2_ttf libsdl2-ttf-dev)
kovrune_need(SDL2_MIXER SDL2_mixer libsdl2-mixer-dev)
kovrune_need(PNG libpng libpng-dev)
kovrune_need(ZLIB zlib zlib1g-dev)
kovrune_need(JPEG libjpeg libjpeg-dev)
kovrune_need(VORBISENC vorbisenc libvorbis-dev)
kovrune_need(VORBIS vorbis libvorbis-dev)
kovrune_need(OGG ogg libogg-dev)

# The tests and the benchmarks are left out, with a message, when their framework is missing:
# the game itself needs neither.
if(KOVRUNE_TESTS)
  find_package(GTest QUIET)
  if(NOT GTest_FOUND)
    message(WARNING "GoogleTest is missing, so the tests are not built: install the Debian packages "
                    "'libgtest-dev' and 'libgmock-dev' (or run scripts/setup.sh)")
    set(KOVRUNE_TESTS OFF)
  endif()
endif()
if(KOVRUNE_BENCH)
  find_package(benchmark QUIET)
  if(NOT benchmark_FOUND)
    message(WARNING "Google Benchmark is missing, so the benchmarks are not built: install the Debian "
                    "package 'libbenchmark-dev' (or run scripts/setup.sh)")
    set(KOVRUNE_BENCH OFF)
  endif()
endif()
