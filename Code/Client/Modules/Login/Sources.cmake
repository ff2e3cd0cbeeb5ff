target_sources(tovalen_client PRIVATE ${CMAKE_CURRENT_LIST_DIR}/ModLogin.cpp)
target_link_libraries(tovalen_client PUBLIC Tovalen::Security)
