target_sources(tovalen_client PRIVATE ${CMAKE_CURRENT_LIST_DIR}/ModSpecialLevel.cpp)
