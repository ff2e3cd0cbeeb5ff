find_package(PkgConfig REQUIRED)
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
target_sources(test_client PRIVATE ${CMAKE_CURRENT_LIST_DIR}/ModArchiveTest.cpp)
# The cloud download is fetched from a loopback server.
target_link_libraries(test_client PRIVATE PkgConfig::HTTPLIB)
