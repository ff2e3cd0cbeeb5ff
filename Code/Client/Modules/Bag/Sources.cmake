target_sources(tovalen_client PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/BagItemInfo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ModBag.cpp)
