target_sources(test_ads PRIVATE ${CMAKE_CURRENT_LIST_DIR}/TaskTest.cpp ${CMAKE_CURRENT_LIST_DIR}/StageTaskTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AchieveTest.cpp)
target_sources(test_client PRIVATE ${CMAKE_CURRENT_LIST_DIR}/ShippedTaskTablesTest.cpp)
