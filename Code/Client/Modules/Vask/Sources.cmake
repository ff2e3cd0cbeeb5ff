target_sources(tovalen_client PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ModVask.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VaskBackClick.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VaskBridge.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VaskBridgeReceiver.cpp)
target_link_libraries(tovalen_client PUBLIC Tovalen::EngineNative)
