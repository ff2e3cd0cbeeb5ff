target_sources(tovalen_client PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ItemEnum.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ItemInfo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ModItem.cpp)
target_link_libraries(tovalen_client PUBLIC Tovalen::EngineScene Tovalen::EngineAssets)
