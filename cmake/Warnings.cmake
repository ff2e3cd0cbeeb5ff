# tovalen_warnings(target): the project's warning set, applied to our own
# targets only (never to third-party code).
function(tovalen_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual
    -Wcast-align -Wimplicit-fallthrough)
  if(TOVALEN_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
