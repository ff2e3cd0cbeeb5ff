target_sources(tovalen_client PRIVATE ${CMAKE_CURRENT_LIST_DIR}/Window_Shop.cpp ${CMAKE_CURRENT_LIST_DIR}/Component_Shop.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ShopGoods.cpp)
