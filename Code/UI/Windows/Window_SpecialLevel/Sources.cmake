target_sources(tovalen_client PRIVATE ${CMAKE_CURRENT_LIST_DIR}/Window_SpecialLevel.cpp)
