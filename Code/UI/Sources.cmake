# The game's windows, shared components and screen views over the engine's
# window framework.
target_sources(tovalen_client PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/UILauncher.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Windows/GameWindow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScreenViews/ScreenView_Main.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Windows/Window_Start/Window_Start.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Windows/Window_Loading/Window_Loading.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Windows/Window_Game/Window_Game.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Windows/Window_Game/GameScreenHooks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Windows/Window_Game/GameScreenQueue.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Windows/Window_Game/GameScreenStar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Components/UIOverlay.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Components/Component_AlphaBG.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Components/Component_AwardItem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Components/Component_CommonTip.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Components/Component_Cursor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Components/Component_FadeBG.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Components/Component_InfoTip.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Components/Component_WaitTip.cpp
)
target_link_libraries(tovalen_client PUBLIC Tovalen::EngineUi)
