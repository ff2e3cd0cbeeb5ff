target_sources(tovalen_client PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/FpsDisplay.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ModSystem.cpp)
