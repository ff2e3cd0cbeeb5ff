target_sources(test_client PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/EffectManagerTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ItemCoinTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PoolTest.cpp)
