# Debian packages the engine links against, gathered behind one interface target.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(ZLIB REQUIRED)
# Unicode case mapping of the string functions.
pkg_check_modules(UTF8PROC REQUIRED IMPORTED_TARGET libutf8proc)

add_library(runner_deps INTERFACE)
target_link_libraries(runner_deps INTERFACE Threads::Threads ZLIB::ZLIB PkgConfig::UTF8PROC ${CMAKE_DL_LIBS})
