# One warning set for every target of ours; CI turns warnings into errors.
add_library(palmora_warnings INTERFACE)
target_compile_options(palmora_warnings INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
    $<$<BOOL:${PALMORA_WERROR}>:-Werror>)

if(PALMORA_SANITIZE)
    target_compile_options(palmora_warnings INTERFACE
        -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(palmora_warnings INTERFACE -fsanitize=address,undefined)
endif()
