target_sources(tovalen_client PRIVATE ${CMAKE_CURRENT_LIST_DIR}/Window_StageTaskIntro.cpp ${CMAKE_CURRENT_LIST_DIR}/Component_StageTask.cpp)
