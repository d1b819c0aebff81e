# One interface target with the project's warnings; every target links it.
add_library(sonicle2_warnings INTERFACE)
target_compile_options(sonicle2_warnings INTERFACE -Wall -Wextra -Wpedantic)
if(SONICLE2_WERROR)
  target_compile_options(sonicle2_warnings INTERFACE -Werror)
endif()
