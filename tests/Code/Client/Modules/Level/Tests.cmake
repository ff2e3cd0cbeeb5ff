target_sources(test_client PRIVATE ${CMAKE_CURRENT_LIST_DIR}/ModLevelTest.cpp ${CMAKE_CURRENT_LIST_DIR}/PlayThroughTest.cpp)
target_include_directories(test_client PRIVATE ${CMAKE_CURRENT_LIST_DIR})
