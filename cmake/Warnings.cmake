# Our own code builds warning-free with these.
function(rinkaden_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Werror=return-type)
endfunction()
