# The economy (items, bag, icons) boots a real client over fixture tables
# built with the table tool, and loads the shipped icons through the SDL
# image decoder.
tovalen_test(test_economy
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/BagTest.cpp ${CMAKE_CURRENT_LIST_DIR}/ItemInfoTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IconTest.cpp
  LIBS Tovalen::Client Tovalen::Tables Tovalen::EngineBackendSdl)
target_compile_definitions(test_economy PRIVATE TOVALEN_DATA_DIR="${PROJECT_SOURCE_DIR}/data")
