# The object pool lives in Code/Util but only the effects use it so far.
target_sources(tovalen_client PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/../Util/Pool.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AutoDespawn.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EffectManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ReplayBursts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RotateUI.cpp)
target_link_libraries(tovalen_client PUBLIC Tovalen::EngineAssets Tovalen::EngineScene Tovalen::EngineTween)
