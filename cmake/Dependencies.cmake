# Debian packages the engine links against, gathered behind one interface target.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(ZLIB REQUIRED)

add_library(runner_deps INTERFACE)
target_link_libraries(runner_deps INTERFACE Threads::Threads ZLIB::ZLIB ${CMAKE_DL_LIBS})
