# The time service is a cpp-httplib server on 127.0.0.1 (test-only package).
find_package(PkgConfig REQUIRED)
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
target_sources(test_client PRIVATE ${CMAKE_CURRENT_LIST_DIR}/ModSystemTest.cpp)
target_link_libraries(test_client PRIVATE PkgConfig::HTTPLIB)
