target_sources(test_ads PRIVATE ${CMAKE_CURRENT_LIST_DIR}/ModPetLevelTest.cpp)
