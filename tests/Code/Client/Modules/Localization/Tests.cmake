# The localisation module, the label component and the shipped text table.
tovalen_test(test_localization
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ModLocalizationTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/LocalizationTableTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/../../../UI/Components/UITextToLocalTest.cpp
  LIBS Tovalen::Client Tovalen::Tables)
target_include_directories(test_localization PRIVATE ${CMAKE_CURRENT_LIST_DIR})
target_compile_definitions(test_localization PRIVATE TOVALEN_DATA_DIR="${PROJECT_SOURCE_DIR}/data")
