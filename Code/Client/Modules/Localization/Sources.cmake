# The localisation module, the game's Kit_Local and the label component that
# uses it.
target_sources(tovalen_client PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ModLocalization.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../../../Util/KitLocal.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../../../UI/Components/UITextToLocal.cpp
)
target_link_libraries(tovalen_client PUBLIC Tovalen::EngineScene)
