# The shop, purchases and the piggy bank boot a real client over the shipped
# economy tables and the desktop SDK (store sheet, ledger, call log).
tovalen_test(test_shop
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ModShopTest.cpp ${CMAKE_CURRENT_LIST_DIR}/StoreTest.cpp
  LIBS Tovalen::Client Tovalen::Tables Tovalen::DesktopSdk)
target_compile_definitions(test_shop PRIVATE TOVALEN_DATA_DIR="${PROJECT_SOURCE_DIR}/data")
