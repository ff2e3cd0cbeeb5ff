target_sources(tovalen_client PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Fluid.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FluidDraw.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FluidFlow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Tube.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BottleLayoutManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BoardArea.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Eff_BottleComplete.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../UI/Components/Component_Block.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../UI/Components/Component_Guide.cpp)
target_link_libraries(tovalen_client PUBLIC Tovalen::EngineScene Tovalen::EngineAssets Tovalen::EngineTween)
