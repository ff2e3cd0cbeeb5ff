# The settings window and the windows it leads to: the restart of the
# levels, the rating prompt and the feedback form.
target_sources(tovalen_client PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Window_Setting.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Component_Achieve.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../Window_Reset/Window_Reset.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../Window_Praise/Window_Praise.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../Window_Feedback/Window_Feedback.cpp
)
