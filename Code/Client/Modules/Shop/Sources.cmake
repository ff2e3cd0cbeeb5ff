target_sources(tovalen_client PRIVATE ${CMAKE_CURRENT_LIST_DIR}/ModShop.cpp ${CMAKE_CURRENT_LIST_DIR}/ShopItemInfo.cpp)
