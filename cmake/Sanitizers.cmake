# One switch for the whole tree: ASan + UBSan, aborting on the first report so
# a finding can never pass as a green run.
if(TOVALEN_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    add_compile_options(-fsanitize=float-cast-overflow)
  endif()
endif()
