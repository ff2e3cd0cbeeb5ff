# The level-complete windows, the restart confirmations and the award and tip
# windows, with the steps they share.
target_sources(tovalen_client PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/FlowKit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FlowLinks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LevelComplete.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RestartWindow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../Window_GameWin/Window_GameWin.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../Window_Reward/Window_Reward.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../Window_CoinClaim/Window_CoinClaim.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../Window_StarRewardBox/Window_StarRewardBox.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../Window_AwardShow/Window_AwardShow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../Window_CommonTip/Window_CommonTip.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../Window_NetTip/Window_NetTip.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../Window_NoAvailableMoves/Window_NoAvailableMoves.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../Window_WinStreakConfirm/Window_WinStreakConfirm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../Window_WinStreakConfirm2/Window_WinStreakConfirm2.cpp
)
