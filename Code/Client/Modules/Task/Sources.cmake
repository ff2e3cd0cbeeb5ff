target_sources(tovalen_client PRIVATE ${CMAKE_CURRENT_LIST_DIR}/TaskChecker.cpp ${CMAKE_CURRENT_LIST_DIR}/TaskInfo.cpp ${CMAKE_CURRENT_LIST_DIR}/ModTask.cpp)
