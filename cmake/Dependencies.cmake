# Debian packages the engine links against, gathered behind one interface target.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(ZLIB REQUIRED)
# Unicode case mapping of the string functions.
pkg_check_modules(UTF8PROC REQUIRED IMPORTED_TARGET libutf8proc)
# JSON parsing and trees of json_decode, json_encode and the secure map files.
pkg_check_modules(JSONC REQUIRED IMPORTED_TARGET json-c)

add_library(runner_deps INTERFACE)
target_link_libraries(runner_deps INTERFACE Threads::Threads ZLIB::ZLIB PkgConfig::UTF8PROC PkgConfig::JSONC ${CMAKE_DL_LIBS})
