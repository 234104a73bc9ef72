# System libraries (Debian packages, installed by scripts/setup.sh), as imported targets.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules(ZLIB REQUIRED IMPORTED_TARGET zlib)
pkg_check_modules(JPEG REQUIRED IMPORTED_TARGET libjpeg)
pkg_check_modules(FFTW3F REQUIRED IMPORTED_TARGET fftw3f)
if(NOT WINELIB)
  pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
  # The editor's X11 window layer and its tests.
  pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
endif()
