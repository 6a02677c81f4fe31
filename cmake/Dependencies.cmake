# Debian packages the engine links against, gathered behind one interface target.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(ZLIB REQUIRED)
# Unicode case mapping of the string functions and the white space of number texts.
pkg_check_modules(UTF8PROC REQUIRED IMPORTED_TARGET libutf8proc)
# Shortest round-trip digits of the object layer's number-to-text conversion.
pkg_check_modules(DOUBLECONV REQUIRED IMPORTED_TARGET double-conversion)
# JSON parsing and trees of json_decode, json_encode and the secure map files.
pkg_check_modules(JSONC REQUIRED IMPORTED_TARGET json-c)
# Zip archives extracted by the instance commands.
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
# Window, OpenGL context, display queries, events, keyboard, mouse, game controllers and (later)
# audio device of the platform layer. OpenGL itself is not linked: its headers are used and every
# entry point is loaded at run time.
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
# Image decoding and PNG writing: libpng 1.6, libjpeg (62 API), giflib 5.
pkg_check_modules(LIBPNG REQUIRED IMPORTED_TARGET libpng)
find_package(JPEG REQUIRED)
find_package(GIF 5 REQUIRED)
# Run-time fonts from TrueType and OpenType files.
find_package(Freetype REQUIRED)
# HTTP client of the script requests and the development package download.
pkg_check_modules(LIBCURL REQUIRED IMPORTED_TARGET libcurl)
# Rigid-body physics of rooms with a physics world (only src/physics/box2d/ includes it).
find_package(box2d 2.4 REQUIRED)

# WAV images into the mixer's buffers: freealut's static archive, whose OpenAL calls bind to the
# engine's own mixer (the system's OpenAL library is never linked; its headers declare the calls).
find_path(OPENAL_HEADERS AL/al.h REQUIRED)
find_library(FREEALUT_ARCHIVE NAMES libalut.a REQUIRED)
add_library(freealut_static STATIC IMPORTED)
set_target_properties(freealut_static PROPERTIES IMPORTED_LOCATION ${FREEALUT_ARCHIVE}
  INTERFACE_INCLUDE_DIRECTORIES ${OPENAL_HEADERS})

# MD5 and SHA-1 digests (libcrypto's EVP interface).
find_package(OpenSSL 3.0 REQUIRED COMPONENTS Crypto)

# The legacy music player's MP3 decoder.
pkg_check_modules(MPG123 REQUIRED IMPORTED_TARGET libmpg123)

# Ogg Vorbis decoding of streamed and compressed sounds: the integer decoder (its headers under
# tremor/) over libogg.
pkg_check_modules(VORBISIDEC REQUIRED IMPORTED_TARGET vorbisidec ogg)

# Grouped by the layer that first needs them (see the top-level CMakeLists.txt); each layer's
# group includes the groups under it, and runner_deps is the whole engine's.
add_library(runner_core_deps INTERFACE)
target_link_libraries(runner_core_deps INTERFACE Threads::Threads ZLIB::ZLIB PkgConfig::UTF8PROC PkgConfig::DOUBLECONV
  OpenSSL::Crypto ${CMAKE_DL_LIBS} m)
add_library(runner_containers_deps INTERFACE)
target_link_libraries(runner_containers_deps INTERFACE runner_core_deps PkgConfig::JSONC)
add_library(runner_platform_deps INTERFACE)
target_link_libraries(runner_platform_deps INTERFACE runner_containers_deps PkgConfig::LIBZIP PkgConfig::SDL2
  PkgConfig::LIBPNG JPEG::JPEG GIF::GIF Freetype::Freetype PkgConfig::LIBCURL)
add_library(runner_deps INTERFACE)
target_link_libraries(runner_deps INTERFACE runner_platform_deps box2d::box2d PkgConfig::MPG123
  PkgConfig::VORBISIDEC freealut_static)
