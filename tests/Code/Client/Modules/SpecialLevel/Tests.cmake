target_sources(test_client PRIVATE ${CMAKE_CURRENT_LIST_DIR}/ModSpecialLevelTest.cpp)
