target_sources(test_ads PRIVATE ${CMAKE_CURRENT_LIST_DIR}/ModStarTournamentTest.cpp ${CMAKE_CURRENT_LIST_DIR}/ModCDKeyTest.cpp)
