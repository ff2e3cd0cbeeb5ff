target_sources(tovalen_client PRIVATE ${CMAKE_CURRENT_LIST_DIR}/ModStarTournament.cpp ${CMAKE_CURRENT_LIST_DIR}/Nickname.cpp)
