target_sources(test_client PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/EffectManagerTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ItemCoinTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PoolTest.cpp)

# On real pixels: the software renderer in an off-screen window.
add_executable(effects_strip ${CMAKE_CURRENT_LIST_DIR}/EffectStrip.cpp)
target_link_libraries(effects_strip PRIVATE Tovalen::Client Tovalen::EngineBackendSdl)
target_include_directories(effects_strip PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
tovalen_warnings(effects_strip)
tovalen_test(test_effects_render
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/EffectRenderTest.cpp
          ${PROJECT_SOURCE_DIR}/tests/engine/backend/sdl/SdlLeakSuppressions.cpp
  LIBS Tovalen::Client Tovalen::EngineBackendSdl)
# The counter over the real bag, booted on fixture tables built by the table tool.
tovalen_test(test_effects_bag
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ItemCoinBagTest.cpp
  LIBS Tovalen::Client Tovalen::Tables)
