target_sources(test_client PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/EffectManagerTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ItemCoinTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PoolTest.cpp)

# On real pixels: the software renderer in an off-screen window.
add_executable(effects_strip ${CMAKE_CURRENT_LIST_DIR}/EffectStrip.cpp)
target_link_libraries(effects_strip PRIVATE Tovalen::Client Tovalen::EngineBackendSdl)
target_include_directories(effects_strip PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
tovalen_warnings(effects_strip)
