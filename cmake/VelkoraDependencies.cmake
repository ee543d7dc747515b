# The libraries libvelkora is built on, found as imported targets. Shared by
# the build and the installed package (a static libvelkora needs them at the
# host's link).
find_package(PkgConfig REQUIRED)
pkg_check_modules(VELKORA_DEPS REQUIRED IMPORTED_TARGET
  zlib freetype2 fontconfig harfbuzz fribidi sqlite3 cairo libpng osmesa glu)
find_package(JPEG REQUIRED)
find_package(GIF REQUIRED)
find_package(Threads REQUIRED)
set(VELKORA_DEPENDENCY_TARGETS PkgConfig::VELKORA_DEPS JPEG::JPEG GIF::GIF Threads::Threads ${CMAKE_DL_LIBS})
