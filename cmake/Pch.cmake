# Precompiled headers. Most of a translation unit's parse time here is the
# standard library (and GoogleTest in tests); parsing it once per target,
# or once for all test programs, roughly halves a clean build.
set(TOVALEN_PCH_STD
  <algorithm> <array> <chrono> <cmath> <cstdint> <cstdio> <cstdlib> <cstring>
  <deque> <filesystem> <fstream> <functional> <limits> <map> <memory> <mutex>
  <optional> <random> <ranges> <set> <sstream> <string> <string_view> <thread>
  <unordered_map> <utility> <variant> <vector>)

option(TOVALEN_PCH "Precompile the standard and test headers" ON)

# tovalen_pch(target): the standard headers, precompiled for this target.
function(tovalen_pch target)
  if(TOVALEN_PCH)
    target_precompile_headers(${target} PRIVATE ${TOVALEN_PCH_STD})
  endif()
endfunction()
