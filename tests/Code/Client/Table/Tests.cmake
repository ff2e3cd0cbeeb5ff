target_sources(test_client PRIVATE ${CMAKE_CURRENT_LIST_DIR}/LevelRecordsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LevelRowCheckTest.cpp ${CMAKE_CURRENT_LIST_DIR}/SavedValueTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TournamentTablesTest.cpp)
# The shipped tables, for the test that no shipped level row is refused.
target_compile_definitions(test_client PRIVATE TOVALEN_SHIPPED_DB="${PROJECT_BINARY_DIR}/game.db")
if(TARGET game_db)
  add_dependencies(test_client game_db)
endif()
