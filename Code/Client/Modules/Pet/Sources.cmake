# The pet mode: the module, the dog, and the gameplay screen's pet side
# (kept beside the screen, listed here so the screen's own list stays as it is).
target_sources(tovalen_client PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ModPetLevel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../../../Game/PetController.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../../../UI/Windows/Window_Game/GameScreenPet.cpp)
